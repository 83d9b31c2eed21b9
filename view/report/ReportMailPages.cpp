// The pages of the mail sendings in use, one row per sending.
#include "document/CodePageText.h"
#include "document/ListFillers.h"
#include "document/StringTable.h"
#include "document/TriggerText.h"
#include "view/report/ReportSections.h"
#include "view/report/ReportTableText.h"

namespace qv::report {

using namespace tables;

namespace {

// Resource string numbers of the title and of the heading row's first string.
constexpr unsigned kStrTitle = 9700, kStrHeadingFirst = 9701;

// Five edges, so four columns.
const Columns kColumns = {0, 300, 3300, 6500, 10400};

} // namespace

TableSection MailSection(const ImageBlocks& image, uint32_t codePage) {
    return {ResString(kStrTitle), kColumns, kStrHeadingFirst, MailSendsInUse(image),
            [&image, codePage](ReportPage& page, int line, int index) {
                // `index` is the sending's place in image.mailSends, and its number is index + 1
                // whatever sendings are unused. The lambda holds `image` by reference.
                const MailSendRecord& m = image.mailSends[static_cast<size_t>(index)];
                const int trigger = m.U8(msend::kTrigger);
                PrintRowCell(page, line, kColumns, 0, NumberColumn(index + 1), Align::Centre);
                PrintRowCell(page, line, kColumns, 1,
                             L" " + TriggerRefText(image.triggers, trigger, codePage,
                                                   kReportTriggerCount, TriggerRefLook::Spaced));
                // Recipients are read from a 16-bit field and named from image.users.
                PrintRowCell(page, line, kColumns, 2,
                             L" " +
                                 RecipientNames(image.users, m.U16(msend::kRecipients), codePage));
                PrintRowCell(
                    page, line, kColumns, 3,
                    L" " + ReadTextField(m.data() + msend::kText, msend::kTextWidth, codePage));
            }};
}

void PrintMailPage(const ReportSource& source, ReportPage& page) {
    const PageLayout& layout = source.layout;
    const int p = page.Number();
    // Mail pages come last, after the data-set pages. BuildPage sends every later page here, so
    // pages past the mail run return without printing.
    const int firstPage = 5 + layout.triggerPages + layout.devicePages + layout.dataSetPages;
    if (p < firstPage || p >= firstPage + layout.mailPages)
        return;
    PrintTablePage(page, layout, layout.mailStarts, p - firstPage,
                   MailSection(source.image, source.codePage));
}

} // namespace qv::report
