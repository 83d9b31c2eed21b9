#include "document/PlaceText.h"

#include "document/AddressText.h"
#include "document/CodeText.h"
#include "document/StringTable.h"
#include "document/TextFormat.h"

namespace qv {

namespace {

constexpr unsigned kStrStation = 4059;

// Only the serial ports have stations.
std::wstring StationText(int port, int station) {
    if (port != kPortSerial1 && port != kPortSerial2)
        return {};
    return L" " + ResString(kStrStation) + Printf("%02u", static_cast<unsigned>(station));
}

} // namespace

std::wstring PlaceText(int port, int station, int area, uint32_t address, bool contact,
                       const UnitBlock& unit, CodeNaming naming) {
    std::wstring where;
    if (PortUsesFuncCodes(port, unit)) {
        if (naming != CodeNaming::DigitsOnly)
            where = GetFuncCodeName(area) + (naming == CodeNaming::NameApart ? L" " : L"");
        // Codes and addresses in upper-case hexadecimal: the code in two
        // digits, the address in at least four.
        where += HexText(static_cast<uint32_t>(area), 2) + HexText(address, 4);
    } else {
        where = GetAreaName(area) + (contact ? FormatBitAddress(address) : Printf("%u", address));
    }
    return GetPortName(port) + StationText(port, station) + L" " + where;
}

} // namespace qv
