// The texts of one device as a row shows them: the device list page and the
// monitor window list the same devices in the same words, and take their
// columns' first widths from the same typical devices.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/SettingsImage.h"

namespace qv {

// The texts of one row, by column: hidden record index, number, name,
// port / station / address, mode, data.
struct DeviceRowText {
    std::wstring index, number, name, address, mode, data;
};
// Row texts of device `number` whose record is `index` in the table, -1 for
// a number without a device. The address is worded as the report words it.
DeviceRowText FormatDeviceRow(const DeviceTable& devices, int index, int number,
                              const UnitBlock& unit, uint32_t codePage);

// Devices 1 to kTypicalDevices of log file 1 as a user usually sets them up
// (registers and contacts of a station on either serial port and of the unit
// itself, with their units), in records 0 onwards: the lists that show
// devices take their columns' first widths from them.
constexpr int kTypicalDevices = 5;
std::unique_ptr<DeviceTable> TypicalDeviceTable(const UnitBlock& unit);
// Their rows.
std::vector<DeviceRowText> TypicalDeviceRows(const UnitBlock& unit, uint32_t codePage);

} // namespace qv
