// The pages of the data sets in use, one row per data set.
#include "document/CodePageText.h"
#include "document/DataSetTargetText.h"
#include "document/StringTable.h"
#include "document/TriggerText.h"
#include "view/report/ReportSections.h"
#include "view/report/ReportTableText.h"

namespace qv::report {

using namespace tables;

namespace {

// Resource string numbers: the section title, the first string of its heading row, and the text
// for trigger number 0.
constexpr unsigned kStrTitle = 9600, kStrHeadingFirst = 9601, kStrNoTrigger = 9606;

const Columns kColumns = {0, 300, 2950, 4500, 8500, 10400};

// Trigger number 0 means no trigger and prints its own string; any other number is named through
// the trigger records, within the report's trigger count.
std::wstring TriggerText(const ImageBlocks& image, int number, uint32_t codePage) {
    return number == 0 ? ResString(kStrNoTrigger)
                       : TriggerRefText(image.triggers, number, codePage, kReportTriggerCount);
}

} // namespace

// The lambda holds `image` by reference, so the section has to be used while the image lives.
TableSection DataSetSection(const ImageBlocks& image, uint32_t codePage) {
    return {ResString(kStrTitle), kColumns, kStrHeadingFirst, DataSetsInUse(image),
            [&image, codePage](ReportPage& page, int line, int index) {
                // `index` is the data set's place in image.dataSets, so the numbers keep gaps:
                // with data sets 0 and 3 in use, the rows read 1 and 4.
                const DataSetRecord& d = image.dataSets[static_cast<size_t>(index)];
                PrintRowCell(page, line, kColumns, 0, NumberColumn(index + 1), Align::Centre);
                PrintRowCell(page, line, kColumns, 1,
                             L" " + ReadTextField(d.data() + dset::kName, kNameWidth, codePage));
                PrintRowCell(page, line, kColumns, 2,
                             L" " + TriggerText(image, d.U8(dset::kTrigger), codePage));
                PrintRowCell(page, line, kColumns, 3, L" " + DataSetTargetText(d, image.unit));
                PrintRowCell(page, line, kColumns, 4,
                             L" " + TriggerText(image, d.U8(dset::kTrigger2), codePage));
            }};
}

void PrintEntryPage(const ReportSource& source, ReportPage& page) {
    const PageLayout& layout = source.layout;
    const int p = page.Number();
    // Data-set pages follow the fixed, trigger and device pages: with 2 trigger and 3 device pages
    // they begin at page 10, and other pages print nothing.
    const int firstPage = 5 + layout.triggerPages + layout.devicePages;
    if (p < firstPage || p >= firstPage + layout.dataSetPages)
        return;
    PrintTablePage(page, layout, layout.dataSetStarts, p - firstPage,
                   DataSetSection(source.image, source.codePage));
}

} // namespace qv::report
