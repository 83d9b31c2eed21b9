/*
 * Converts the time-synchronization settings between the raw time block and an editable form, and
 * checks a form before it is written back. LoadConfigTime reads the block and turns any
 * out-of-range byte into a neutral default, so every form it returns has a known mode, port 1 or
 * 2, and a station the port's protocol allows. CheckConfigTime refuses a server mode whose name or
 * address cannot be used, and any active mode without a trigger. StoreConfigTime writes the form
 * back and expects a form CheckConfigTime accepted: for a server given by address it reads the
 * address without testing it.
 */
#include "editors/config/ConfigTimeModel.h"

#include <cstring>

#include "document/CodePageText.h"
#include "document/TextChecks.h"

namespace qv {

namespace {
constexpr size_t kDeviceStation = 2; // within a port's four device bytes

// Start offset of the chosen port's four device bytes; any port other than serial 1 maps to port
// 2's bytes.
size_t DeviceBytes(int port) {
    return port == kPortSerial1 ? timeblk::kSourcePort1 : timeblk::kSourcePort2;
}
} // namespace

// `port` is 1-based and the port records are 0-based. A protocol byte of 0 allows stations up to
// 99; any other protocol allows up to 247.
int HighestStation(const UnitBlock& unit, int port) {
    const size_t record = unit::PortRecordOffset(port - 1);
    return unit.U8(record + portrec::kProtocol) == 0 ? 99 : 247;
}

// Out-of-range stations fall back to 1. Example: 150 on a port whose protocol byte is 0 gives 1,
// but stays 150 on any other protocol; 0 always gives 1.
int StationForPort(int station, const UnitBlock& unit, int port) {
    return station >= 1 && station <= HighestStation(unit, port) ? station : 1;
}

ConfigTimeForm LoadConfigTime(const TimeBlock& time, const UnitBlock& unit, uint32_t codePage) {
    ConfigTimeForm form;
    const int mode = time.U8(timeblk::kMode);
    // Any mode byte other than server or device reads as no synchronization.
    form.mode = mode == kSyncServer || mode == kSyncDevice ? mode : kSyncNone;
    // This flag is read in every mode, so a stored address comes back even when the mode is none
    // or device.
    form.byAddress = time.U8(timeblk::kServerIsIp) != 0;
    if (form.byAddress) {
        std::array<uint8_t, 4> octets{};
        std::memcpy(octets.data(), time.data() + timeblk::kServer, octets.size());
        form.address = octets;
    } else if (form.mode == kSyncServer) {
        form.host = ReadTextField(time.data() + timeblk::kServer, kTimeServerChars, codePage);
    }
    // Port 1 needs device mode and a source byte of exactly 1; every other case, including server
    // and none, gives port 2.
    form.port = form.mode == kSyncDevice && time.U8(timeblk::kSourcePort) == 1 ? 1 : 2;
    form.station =
        StationForPort(time.U8(DeviceBytes(form.port) + kDeviceStation), unit, form.port);
    // A stored number beyond the table names no trigger.
    const int trigger = time.U16(timeblk::kTrigger);
    // With no synchronization the trigger is dropped to 0, whatever the block holds.
    form.trigger = form.mode != kSyncNone && trigger <= kTriggerCount ? trigger : 0;
    // The zone byte is signed. The form keeps it as a position counted from kTimeZoneMin, so
    // kTimeZoneMin gives 0. A byte outside the range gives -1, and StoreConfigTime then leaves the
    // stored byte as it was.
    const int zone = static_cast<int8_t>(time.U8(timeblk::kTimeZone));
    form.zone = zone >= kTimeZoneMin && zone <= kTimeZoneMax ? zone - kTimeZoneMin : -1;
    return form;
}

Refusal CheckConfigTime(const ConfigTimeForm& form) {
    if (form.mode == kSyncServer) {
        if (!form.byAddress) {
            if (form.host.empty())
                return Refuse(kMsgNoTimeServerName, kTimeFieldHost);
            if (!IsHostNameText(form.host, form.host.size()) || form.host.size() > kTimeServerChars)
                return Refuse(kMsgTimeServerNameChars, kTimeFieldHost);
        } else {
            const int first = form.address ? (*form.address)[0] : 0;
            if (first < 1 || first > 223 || first == 127)
                return Refuse(kMsgTimeServerAddress, kTimeFieldAddress);
        }
    }
    // Server and device modes both need a trigger from 1 to kTriggerCount.
    if (form.mode != kSyncNone && (form.trigger < 1 || form.trigger > kTriggerCount))
        return Refuse(kMsgNoSyncTrigger, kTimeFieldTrigger);
    return {};
}

void StoreConfigTime(const ConfigTimeForm& form, uint32_t codePage, TimeBlock& time) {
    // The old name bytes are kept before the field is zeroed, because the conversion below takes
    // them along with the shown text.
    const std::string stored = FieldBytes(time.data() + timeblk::kServer, kTimeServerChars);
    // The field is zeroed in every mode, so device and none modes leave no server name or address
    // behind.
    std::memset(time.data() + timeblk::kServer, 0, kTimeServerChars);
    time.SetU8(timeblk::kMode, static_cast<uint8_t>(form.mode));
    if (form.mode == kSyncServer) {
        time.SetU8(timeblk::kServerIsIp, form.byAddress ? 1 : 0);
        if (form.byAddress) {
            std::memcpy(time.data() + timeblk::kServer, form.address->data(), 4);
        } else {
            // Letters, digits and "_.-@" only: one byte each in either code page.
            const std::optional<std::string> bytes = ShownTextToMulti(stored, form.host, codePage);
            // When the conversion fails, the server field stays all zero.
            if (bytes)
                WriteMultiField(time.data() + timeblk::kServer, kTimeServerChars, *bytes, codePage);
        }
        time.SetU8(timeblk::kSourcePort, 0);
    } else if (form.mode == kSyncDevice) {
        time.SetU8(timeblk::kSourcePort, static_cast<uint8_t>(form.port));
        // Only the chosen port's device bytes are written; the other port keeps its values.
        const size_t device = DeviceBytes(form.port);
        time.SetU8(device, 1);
        time.SetU8(device + 1, 2);
        time.SetU8(device + kDeviceStation, static_cast<uint8_t>(form.station));
    }
    // No synchronization stores trigger 0, matching what LoadConfigTime makes of it.
    time.SetU16(timeblk::kTrigger,
                static_cast<uint16_t>(form.mode == kSyncNone ? 0 : form.trigger));
    // A zone of -1 (unreadable at load) keeps the block's byte. ZoneOffset turns the position back
    // into the signed offset that is stored.
    if (form.zone >= 0 && form.zone < kTimeZoneCount)
        time.SetU8(timeblk::kTimeZone,
                   static_cast<uint8_t>(static_cast<int8_t>(ZoneOffset(form.zone))));
}

} // namespace qv
