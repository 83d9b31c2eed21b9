/*
 * Builds the lists a port offers (station count, area or function codes) and maps stored bytes to
 * box entries and back. Port 0 is the unit itself, and ports 1 and 2 are the serial ports.
 */
#include "editors/shared/PortChoicesModel.h"

namespace qv {

namespace {
constexpr int kAreaStations = 99;
constexpr int kFuncCodeStations = 247;
} // namespace

PortChoices ChoicesForPort(int port, int itemKind, const UnitBlock& unit) {
    PortChoices c;
    // Port 0 never uses function codes and its station box is disabled.
    c.funcCodes = port != 0 && PortUsesFuncCodes(port, unit);
    c.stationEnabled = port != 0;
    c.stationCount = c.funcCodes ? kFuncCodeStations : kAreaStations;
    // Items are read until GetReadAreaItem returns a negative code, which ends the list.
    for (int i = 0;; ++i) {
        AreaItem item = GetReadAreaItem(port, itemKind, i, unit);
        if (item.code < 0)
            break;
        c.codes.push_back(std::move(item));
    }
    return c;
}

bool PortServesTriggers(int port, const UnitBlock& unit) {
    // Port 0 always serves triggers; any port outside 0 to 2 never does.
    if (port < 1 || port > 2)
        return port == 0;
    // Serial port n reads its role byte from port record n - 1.
    return unit.U8(unit::PortRecordOffset(port - 1) + portrec::kRole) != 1;
}

int IndexOfCode(const std::vector<AreaItem>& codes, int code) {
    // Returns the first matching entry when a code appears more than once.
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i].code == code)
            return static_cast<int>(i);
    return -1;
}

int StationIndex(int storedStation, int stationCount) {
    // A stored 0 selects the first entry, the same as station 1; with 99 stations a stored 5 gives
    // 4 and a stored 120 gives -1.
    if (storedStation == 0)
        return 0;
    return storedStation <= stationCount ? storedStation - 1 : -1;
}

int CodeAt(const PortChoices& choices, int index) {
    if (index < 0 || index >= static_cast<int>(choices.codes.size()))
        return -1;
    return choices.codes[static_cast<size_t>(index)].code;
}

std::wstring CodeLabelText(const PortChoices& choices, int codeIndex) {
    const int code = CodeAt(choices, codeIndex);
    if (!choices.funcCodes || code < 0)
        return {};
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    // Only the low byte is shown, as two uppercase hex digits: code 0x2B gives "2B".
    return {kHex[(code >> 4) & 0xF], kHex[code & 0xF]};
}

} // namespace qv
