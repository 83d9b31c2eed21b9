// Page 4: the log files and the two history files.
#include <algorithm>

#include "document/CodePageText.h"
#include "document/StringTable.h"
#include "document/TriggerText.h"
#include "view/report/ReportSections.h"
#include "view/report/ReportTableText.h"

namespace qv::report {

using namespace tables;

namespace {

// Resource string numbers of the titles, the heading row, the history rows' number text and the
// no-trigger text.
constexpr unsigned kStrLogTitle = 9300, kStrHeadingFirst = 9301, kStrSystemTitle = 9306,
                   kStrHistoryNumber = 9307, kStrNoTrigger = 9311, kStrTriggerTitle = 9321;
// Labels of the last column; the file's selector picks which one is shown.
constexpr unsigned kStrCount = 3058, kStrOnTrigger = 3059;
constexpr int kFilePage = 4;
// Line positions of the page.
constexpr int kLogTitle = 0, kLogRows = 2, kSystemTitle = 19, kSystemRow = 21, kTriggerTitle = 23,
              kTriggerRow = 25, kPageLines = 26;

const Columns kColumns = {0, 300, 2950, 5400, 6650, 10400};

// Which file a row shows; it decides the number column and how the trigger is written.
enum class Row { Log, SystemHistory, TriggerHistory };

// The trigger number is read as 16 bits, and 0 prints the no-trigger text. The system history row
// uses the spaced look with no leading space; the other rows get a plain reference after a space.
std::wstring TriggerText(const ImageBlocks& image, const FileRecord& r, Row row,
                         uint32_t codePage) {
    const int number = r.U16(file::kTrigger);
    if (number == 0)
        return L" " + ResString(kStrNoTrigger);
    if (row == Row::SystemHistory)
        return TriggerRefText(image.triggers, number, codePage, kReportTriggerCount,
                              TriggerRefLook::Spaced);
    return L" " + TriggerRefText(image.triggers, number, codePage, kReportTriggerCount);
}

std::wstring LastColumn(const ImageBlocks& image, const FileRecord& r, uint32_t codePage) {
    // Selector 0 prints the count label and the file's 32-bit number; any other value names the
    // trigger in the 8-bit second trigger field.
    if (r.U8(file::kSelector) == 0)
        return L" " + ResString(kStrCount) + L": " + std::to_wstring(r.U32(file::kNumber));
    // Trigger number 0 names no record: its name stays empty.
    return L" " + ResString(kStrOnTrigger) + L": " +
           TriggerRefText(image.triggers, r.U8(file::kTrigger2), codePage, kReportTriggerCount);
}

void PrintFileRow(const ReportSource& source, ReportPage& page, int line, size_t index, Row row) {
    const ImageBlocks& image = source.image;
    const FileRecord& r = image.files[index];
    // Log rows are numbered from their index, so index 0 shows 1; the two history rows show a
    // fixed string instead.
    const std::wstring number = row == Row::Log ? NumberColumn(static_cast<long long>(index) + 1)
                                                : ResString(kStrHistoryNumber);
    PrintRowCell(page, line, kColumns, 0, number, Align::Centre);
    PrintRowCell(page, line, kColumns, 1,
                 L" " + ReadTextField(r.data() + file::kName, kNameWidth, source.codePage));
    PrintRowCell(page, line, kColumns, 2, TriggerText(image, r, row, source.codePage));
    PrintRowCell(page, line, kColumns, 3, std::to_wstring(r.U8(file::kNumber2)), Align::Centre);
    PrintRowCell(page, line, kColumns, 4, LastColumn(image, r, source.codePage));
}

} // namespace

void PrintFileSettingsPage(const ReportSource& source, ReportPage& page) {
    if (page.Number() != kFilePage)
        return;
    const int first = source.layout.FirstLine(kFilePage);
    // Lines beyond the page are left out, never spilled onto the next page.
    const int lines = std::min(kPageLines, source.layout.linesPerPage);
    // k runs over the page's line positions. Each title has its heading row on the next line, and
    // any position that no case and no log row claims stays empty.
    for (int k = 0; k < lines; ++k) {
        const int line = first + k;
        switch (k) {
        case kLogTitle:
            page.PrintText(line, ResString(kStrLogTitle), kWhite, kBlack, 0);
            break;
        case kSystemTitle:
            page.PrintText(line, ResString(kStrSystemTitle), kWhite, kBlack, 0);
            break;
        case kTriggerTitle:
            page.PrintText(line, ResString(kStrTriggerTitle), kWhite, kBlack, 0);
            break;
        // The heading rows sit one line below each title, at positions 1, 20 and 24.
        case kLogTitle + 1:
        case kSystemTitle + 1:
        case kTriggerTitle + 1:
            PrintHeadingRow(page, line, kColumns, kStrHeadingFirst);
            break;
        case kSystemRow:
            PrintFileRow(source, page, line, file::kSystemHistoryIndex, Row::SystemHistory);
            break;
        case kTriggerRow:
            PrintFileRow(source, page, line, file::kTriggerHistoryIndex, Row::TriggerHistory);
            break;
        default:
            // From kLogRows on, the log files follow in order, with position 2 showing file 0; a
            // page cut short by linesPerPage loses the later ones.
            if (k >= kLogRows && k < kLogRows + static_cast<int>(file::kLogFileCount))
                PrintFileRow(source, page, line, static_cast<size_t>(k - kLogRows), Row::Log);
            break;
        }
    }
    page.FlowLines();
}

} // namespace qv::report
