// Page 3: port numbers, clock synchronisation and the recipients.
#include <algorithm>

#include "document/CodePageText.h"
#include "document/StringTable.h"
#include "document/TriggerText.h"
#include "resources/SystemSettingsTexts.h"
#include "view/report/ReportRecipients.h"
#include "view/report/ReportSections.h"
#include "view/report/ReportText.h"

namespace qv::report {

namespace {

constexpr Columns kValue{750, 2500, 2750};
constexpr int kLastIndex = 37;

// The trigger a setting names: string 9280 for none, else its number and name.
std::wstring TriggerText(const ReportSource& s, int number) {
    if (number == 0)
        return ResString(9280);
    // Only triggers 1 to 128 have a name here; any other number prints none.
    return TriggerRefText(s.image.triggers, number, s.codePage, kReportTriggerCount,
                          TriggerRefLook::Spaced);
}

} // namespace

void PrintSettingsPage3(const ReportSource& s, ReportPage& page) {
    const int first = 2 * s.layout.linesPerPage;
    const int last = std::min(kLastIndex, s.layout.linesPerPage - 1);
    // Value lines here are separated by string 9269 rather than a colon.
    const std::wstring separator = ResString(9269);
    const auto text = [&](int k, const std::wstring& t, int x, int right = kReportWidth) {
        if (k <= last)
            PrintBlack(page, first + k, t, x, right);
    };
    const auto value = [&](int k, unsigned label, const std::wstring& v) {
        if (k <= last)
            PrintValueLine(page, first + k, kValue, ResString(label), separator, v);
    };

    const PortNumberBlock& ports = s.image.portNumbers;
    text(0, ResString(systemtext::kCaption), 0);
    text(1, ResString(9264), 250);
    text(2, ResString(9265), 450);
    // Each pair is a label id and a byte offset into the port block, printed at indices 3 to 9 in
    // this array's order rather than by offset.
    const std::pair<unsigned, size_t> portLines[] = {{9266, 0}, {9267, 2}, {9270, 10}, {9271, 12},
                                                     {9272, 6}, {9273, 8}, {9274, 14}};
    int k = 3;
    for (const auto& [label, offset] : portLines)
        value(k++, label, FormatText(L"%4d", {ports.U16(offset)}));

    using namespace timeblk;
    const TimeBlock& t = s.image.time;
    const int mode = t.U8(kMode);
    const int trigger = t.U16(kTrigger);
    text(12, ResString(9275), 250);
    text(13, ResString(9276), 450);
    constexpr int kModeX = 1000;
    // Mode 0 prints only the mode text at kModeX; any other mode puts 9283 before it, between 750
    // and kModeX.
    if (mode != 0)
        text(14, ResString(9283), 750, kModeX);
    text(14, ResString(mode == 2 ? 9292 : 9277), kModeX);
    if (mode == 1) {
        value(15, 9278, HostText(t.data() + kServer, 64, t.U8(kServerIsIp) != 0, s.codePage));
        value(16, 9279, TriggerText(s, trigger));
        // The zone byte is signed, so 0xF7 reads as -9 and prints GMT-9:00.
        value(17, 9281, FormatText(L"GMT%+d:00", {static_cast<int8_t>(t.U8(kTimeZone))}));
    } else if (mode == 2) {
        const int port = t.U8(kSourcePort);
        std::wstring portText, station;
        // Any other source port leaves both values empty, though their label lines are still
        // passed.
        if (port == kPortSerial1 || port == kPortSerial2) {
            portText = ResString(port == kPortSerial1 ? 9295 : 9296);
            const size_t entry = port == kPortSerial1 ? kSourcePort1 : kSourcePort2;
            // The station byte sits two bytes into the chosen port's entry.
            station = FormatText(L"%d", {t.U8(entry + 2)});
        }
        value(15, 9293, portText);
        value(16, 9294, station);
        value(17, 9279, TriggerText(s, trigger));
    }

    text(20, ResString(9282), 250);
    // Recipients start at index 21, under the title at 20, and are bounded by last.
    PrintRecipientTable(s, page, {-1, 650, 950, 2950, 7950}, first + 21, first + last, 0);
    // The page is flowed only once every line has been printed, so grown rows push later ones down
    // together.
    page.FlowLines();
}

} // namespace qv::report
