// The pages of the triggers in use, one row per trigger.
#include "document/CodePageText.h"
#include "document/CodeText.h"
#include "document/StringTable.h"
#include "document/TriggerText.h"
#include "view/report/ReportSections.h"
#include "view/report/ReportTableText.h"

namespace qv::report {

using namespace tables;

namespace {

// Resource string IDs for the title, the first column heading, and the flag column's two values.
constexpr unsigned kStrTitle = 9400, kStrHeadingFirst = 9401, kStrFlagOff = 9408, kStrFlagOn = 9409;
// Page number of the first trigger page; with three trigger pages, pages 5, 6 and 7 print and
// others return early.
constexpr int kFirstPage = 5;

// Six edges bound the five cells, indexed 0 to 4 below.
const Columns kColumns = {0, 300, 2950, 4200, 9050, 10400};

} // namespace

// The row printer captures image by reference, so image must outlive the returned section;
// codePage is copied.
TableSection TriggerSection(const ImageBlocks& image, uint32_t codePage) {
    return {ResString(kStrTitle), kColumns, kStrHeadingFirst, TriggersInUse(image),
            [&image, codePage](ReportPage& page, int line, int index) {
                const TriggerRecord& t = image.triggers[static_cast<size_t>(index)];
                // The number column is one-based: index 0 prints 1.
                PrintRowCell(page, line, kColumns, 0, NumberColumn(index + 1), Align::Centre);
                PrintRowCell(page, line, kColumns, 1, L" " + TriggerNameText(t, codePage));
                // Kind 0 never comes here; an unknown kind leaves its columns blank.
                PrintRowCell(page, line, kColumns, 2, L" " + GetTriggerKindName(t.U8(trig::kKind)));
                PrintRowCell(page, line, kColumns, 3,
                             L" " + TriggerConditionText(image.triggers, index, image.unit,
                                                         codePage, kTriggerReportStyle));
                // Any nonzero flag byte prints the on string.
                PrintRowCell(page, line, kColumns, 4,
                             L" " + ResString(t.U8(trig::kFlag) == 0 ? kStrFlagOff : kStrFlagOn));
            }};
}

void PrintTriggerPage(const ReportSource& source, ReportPage& page) {
    const PageLayout& layout = source.layout;
    const int p = page.Number();
    if (p < kFirstPage || p >= kFirstPage + layout.triggerPages)
        return;
    // The page's offset into the section picks its rows, so page 6 passes 1 with
    // layout.triggerStarts.
    PrintTablePage(page, layout, layout.triggerStarts, p - kFirstPage,
                   TriggerSection(source.image, source.codePage));
}

} // namespace qv::report
