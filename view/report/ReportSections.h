// The section printers of the report: each fills one page (its Number() says
// which) from the snapshot.
#pragma once
#include "view/report/ReportPage.h"
#include "view/report/ReportTableText.h"

namespace qv::report {

void PrintSettingsPage1(const ReportSource& source, ReportPage& page);
void PrintSettingsPage2(const ReportSource& source, ReportPage& page);
void PrintSettingsPage3(const ReportSource& source, ReportPage& page);
void PrintFileSettingsPage(const ReportSource& source, ReportPage& page);
// One of the four pages above, by the page's Number().
void PrintFixedPage(const ReportSource& source, ReportPage& page);
void PrintTriggerPage(const ReportSource& source, ReportPage& page);
void PrintRegisterPage(const ReportSource& source, ReportPage& page);
void PrintEntryPage(const ReportSource& source, ReportPage& page);
void PrintMailPage(const ReportSource& source, ReportPage& page);

// The table sections' entries and rows, for the pages and their count.
tables::TableSection TriggerSection(const ImageBlocks& image, uint32_t codePage);
tables::TableSection DeviceSection(const ImageBlocks& image, uint32_t codePage, int fileNo);
tables::TableSection DataSetSection(const ImageBlocks& image, uint32_t codePage);
tables::TableSection MailSection(const ImageBlocks& image, uint32_t codePage);

} // namespace qv::report
