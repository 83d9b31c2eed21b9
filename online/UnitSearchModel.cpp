/*
 * Turns search results into list rows, gives sample rows of the widest texts for sizing the
 * columns, writes a chosen unit into the profile's link settings, and decides whether a search
 * result is a failure to report.
 */
#include "online/UnitSearchModel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "document/CodePageText.h"
#include "document/StringTable.h"
#include "link/CommSettings.h"

namespace qv {

std::vector<UnitRow> UnitRows(const std::vector<UnitData>& units, int count, uint32_t codePage) {
    std::vector<UnitRow> rows;
    // A negative count gives no rows, and a count past the vector is clipped. Example: 3 units
    // with count 5 give 3 rows; count -1 gives none.
    const size_t n = std::min(units.size(), static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < n; ++i) {
        const UnitData& u = units[i];
        char version[8];
        // Major in hex, minor as two hex digits: major 1, minor 0x0A shows "1.0A".
        std::snprintf(version, sizeof version, "%X.%02X", u.VersionMajor, u.VersionMinor);
        auto text = [&](const char* bytes, size_t size) {
            return MultiToWide(bytes, size, codePage);
        };
        rows.push_back({text(u.Name, sizeof u.Name), text(u.IPAddress, sizeof u.IPAddress),
                        u.OnOffFlag ? L"ON" : L"OFF", text(u.MacAddress, sizeof u.MacAddress),
                        text(version, sizeof version), u.RunFlag ? L"RUN" : L"STOP"});
    }
    return rows;
}

std::vector<UnitRow> WidestUnitRows() {
    // The name is empty in both rows, so only answering units size the name column.
    return {{L"", L"255.255.255.255", L"OFF", L"DD:DD:DD:DD:DD:DD", L"FF.FF", L"STOP"},
            {L"", L"888.888.888.888", L"ON", L"00:00:00:00:00:00", L"88.88", L"RUN"}};
}

void TakeUnit(ProfileStore& profile, uint32_t codePage, const UnitData& unit, UnitPick pick) {
    CommSettings settings;
    LoadCommSettings(profile, codePage, settings);
    // Zeroing first and copying at most kAddressField - 1 bytes leaves the address NUL-terminated,
    // whatever the record holds.
    std::memset(settings.TcpIPAddr, 0, sizeof settings.TcpIPAddr);
    std::memcpy(settings.TcpIPAddr, unit.IPAddress,
                std::min(strnlen(unit.IPAddress, sizeof unit.IPAddress), kAddressField - 1));
    // Only Ok copies the unit's port; DoubleClick keeps the stored one.
    if (pick == UnitPick::Ok)
        settings.TcpPort = unit.TcpPort;
    SaveCommSettings(profile, codePage, settings);
}

std::optional<std::wstring> SearchFailureText(LinkResult result, uint32_t lastError) {
    using namespace link_result;
    // A unit's status byte can hold any of these numbers too; only a failing
    // socket call leaves its reason behind.
    static const LinkResult kSocketFailures[] = {kSocketStartup, kUdpNoSocket, kUdpNonBlocking,
                                                 kUdpBroadcast,  kSocketBind,  kUdpSend,
                                                 kUdpRecv};
    // A result that is not in the table, or a zero lastError, is taken as a search that ran.
    if (lastError == 0 || std::find(std::begin(kSocketFailures), std::end(kSocketFailures),
                                    result) == std::end(kSocketFailures))
        return std::nullopt;
    // The general message, a blank line, then the socket error's own text.
    return ResString(kMsgSearchFailed) + L"\n\n" + GetCommErrorText(result, lastError);
}

} // namespace qv
