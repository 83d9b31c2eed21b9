/*
 * Turns a device record into the texts of one list row, and builds the typical devices the lists
 * size their columns from. FormatDeviceRow reads the name and unit text through the code page,
 * words the place with PlaceText, and builds the data column from data type, scale, unit text and
 * the extra count. TypicalDeviceTable fills records 0 onward, and TypicalDeviceRows formats them
 * through FormatDeviceRow, so typical rows are worded exactly as real rows.
 */
#include "document/DeviceRowText.h"

#include <cstring>
#include <iterator>

#include "document/CodePageText.h"
#include "document/CodeText.h"
#include "document/PlaceText.h"
#include "document/Refusal.h"
#include "document/ResText.h"
#include "document/ValueText.h"

namespace qv {

namespace {

constexpr unsigned kStrDifference = 4300;
constexpr unsigned kStrScale = 4301;
constexpr int kSlots = static_cast<int>(dev::kUsedCount);

// The scale field holds the raw bits of a float; memcpy reinterprets them without breaking
// aliasing rules.
float ScaleOf(const DeviceRecord& r) {
    const uint32_t bits = r.U32(dev::kScale);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace

DeviceRowText FormatDeviceRow(const DeviceTable& devices, int index, int number,
                              const UnitBlock& unit, uint32_t codePage) {
    DeviceRowText t;
    t.number = std::to_wstring(number);
    // An index outside the table yields a row with only its number and the index "-1", the form of
    // a number without a device.
    if (index < 0 || index >= kSlots) {
        t.index = L"-1";
        return t;
    }
    const DeviceRecord& r = devices[static_cast<size_t>(index)];
    t.index = std::to_wstring(index);
    t.name = ReadTextField(r.data() + dev::kName, kNameWidth, codePage);
    // A zero in kIsRegister marks a contact, which gets the contact mode name and no data type
    // text.
    const bool contact = r.U8(dev::kIsRegister) == 0;
    t.address = PlaceText(r.U8(dev::kPort), r.U8(dev::kStation), r.U8(dev::kArea),
                          r.U32(dev::kAddress), contact, unit);
    const int mode = r.U8(dev::kMode);
    t.mode = contact ? GetContactModeName(mode) : GetRegisterModeName(mode);
    if (!contact)
        t.data = GetDataTypeName(r.U8(dev::kDataType));
    // Only a scale flag of exactly 1 adds the scale text.
    if (r.U8(dev::kScaleOn) == 1)
        t.data += FormatResText(kStrScale, {FormatFloatText(ScaleOf(r))});
    const std::wstring unitText =
        ReadTextField(r.data() + dev::kUnitText, dev::kUnitTextWidth, codePage);
    // The unit text follows a space even when it is empty, so a contact with no unit has a data
    // column of one space.
    t.data += L" " + unitText;
    if (r.U8(dev::kExtra) > 0)
        t.data += FormatResText(kStrDifference, {std::to_wstring(r.U8(dev::kExtra))});
    return t;
}

std::unique_ptr<DeviceTable> TypicalDeviceTable(const UnitBlock& unit) {
    // Ports that use function codes take holding registers (3) or coils (1); the other ports take
    // area 15 for a register or area 2 for a contact.
    constexpr int kAreaDt = 15, kAreaR = 2, kFuncHoldingRegisters = 3, kFuncCoils = 1;
    struct Typical {
        const char* name;
        int port, station, register_, address;
        int type; // data type or contact mode
        const char* unitText;
    };
    const Typical typical[kTypicalDevices] = {
        {"Flow rate 1", kPortSerial1, 12, 1, 12345, kTypeU32, "m3/h"},
        {"Pump running", kPortSerial2, 247, 0, 0x100F, 0, ""},
        {"Energy", kPortSerial1, 99, 1, 65535, kTypeS64, "kWh"},
        {"Batch counter", kPortUnit, 0, 1, 9000, kTypeU16, "pcs"},
        {"Alarm", kPortUnit, 0, 0, 0x10F, 1, ""},
    };
    auto devices = std::make_unique<DeviceTable>();
    for (size_t i = 0; i < std::size(typical); ++i) {
        const Typical& t = typical[i];
        DeviceRecord& r = (*devices)[i];
        r.SetAscii(dev::kName, kNameWidth, t.name);
        r.SetU16(dev::kNumber, static_cast<uint16_t>(i + 1));
        r.SetU8(dev::kFile, 1);
        r.SetU8(dev::kPort, static_cast<uint8_t>(t.port));
        r.SetU8(dev::kStation, static_cast<uint8_t>(t.station));
        r.SetU8(dev::kIsRegister, static_cast<uint8_t>(t.register_));
        const bool funcCodes = PortUsesFuncCodes(t.port, unit);
        r.SetU8(dev::kArea,
                static_cast<uint8_t>(funcCodes ? (t.register_ ? kFuncHoldingRegisters : kFuncCoils)
                                               : (t.register_ ? kAreaDt : kAreaR)));
        r.SetU32(dev::kAddress, static_cast<uint32_t>(t.address));
        // One value serves as the data type of a register and the mode of a contact, matching the
        // field FormatDeviceRow reads back for each.
        r.SetU8(t.register_ ? dev::kDataType : dev::kMode, static_cast<uint8_t>(t.type));
        r.SetAscii(dev::kUnitText, dev::kUnitTextWidth, t.unitText);
    }
    return devices;
}

std::vector<DeviceRowText> TypicalDeviceRows(const UnitBlock& unit, uint32_t codePage) {
    const std::unique_ptr<DeviceTable> devices = TypicalDeviceTable(unit);
    std::vector<DeviceRowText> rows;
    // Typical device i is record i and gets number i + 1, the same number its record stores.
    for (int i = 0; i < kTypicalDevices; ++i)
        rows.push_back(FormatDeviceRow(*devices, i, i + 1, unit, codePage));
    return rows;
}

} // namespace qv
