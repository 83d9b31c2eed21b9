// What a data set writes where, worded once for the data-set list and the
// printed report: the place as PlaceText words it, "=", the value, and the
// name of the data set's flag ("Serial port 1 St.03 DT100=1500 Type A").
#pragma once
#include <string>

#include "document/PlaceText.h"
#include "document/SettingsImage.h"

namespace qv {

// The value is ON or OFF for a contact, the register's value by its data
// type for a register, and empty for any other target kind. The list names
// a function code before its digits (CodeNaming::NameApart); the report
// shows the digits only.
std::wstring DataSetTargetText(const DataSetRecord& record, const UnitBlock& unit,
                               CodeNaming naming = CodeNaming::DigitsOnly);

} // namespace qv
