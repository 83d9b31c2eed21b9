/*
 * Builds and paginates one print job. ComputePrintLayout measures the page starts of each table
 * section in report order and prints each of the four fixed pages to see how many sheets it takes.
 * Report copies the document, places it on a sheet and keeps that layout. BuildPage turns a sheet
 * number into a fixed page or a section page, prints that page whole and takes the lines of the
 * sheet under a heading. StartOf and PageOf turn a sheet into a place in the report and back, so
 * PageHolding can find the same place in a layout for another sheet.
 */
#include "view/report/ReportLayout.h"

#include <algorithm>
#include <cmath>

#include "view/report/ReportSections.h"
#include "view/report/ReportTableText.h"
#include "view/report/ReportText.h"

namespace qv::report {

namespace {

constexpr int kHeadingPageX = 9500;
constexpr unsigned kStrPageOf = 46520; // %d of %d pages

} // namespace

// 2540 hundredths of a millimetre make an inch of 1440 twips. The product is taken in long long
// and truncated, so 2000 (20 mm) gives 2880000 / 2540 = 1133.
int HundredthsMmToTwips(int hundredths) {
    return static_cast<int>(static_cast<long long>(hundredths) * 1440 / 2540);
}

// For text of zero or more twips this is text / kLineHeight rounded down, less one. With the
// default margins on A4 the text is 16838 - 1133 - 1133 = 14572 twips.
int LinesFor(int paperHeight, const Margins& margins) {
    const int text =
        paperHeight - HundredthsMmToTwips(margins.top) - HundredthsMmToTwips(margins.bottom);
    return (text + kLineHeight) / kLineHeight - 2;
}

// Checks run in order and return the first failure: negative fields, then too few lines on A4,
// then a report pushed past the right edge.
Refusal CheckMargins(const Margins& m) {
    const int fields[] = {m.left, m.top, m.right, m.bottom};
    // kMarginLeft + i focuses the failing field, since these fields and MarginField both run left,
    // top, right, bottom.
    for (int i = 0; i < 4; ++i)
        if (fields[i] < 0)
            return Refuse(kMsgMarginNegative, kMarginLeft + i);
    const int lines = LinesFor(kPaperHeight, m);
    // The focus goes to the larger of top and bottom (top on a tie), and the reported line count
    // is never below 0.
    if (lines < kMinLinesPerPage)
        return Refuse(kMsgMarginsTooFewLines, m.top >= m.bottom ? kMarginTop : kMarginBottom,
                      {std::max(lines, 0)});
    if (HundredthsMmToTwips(m.left) + kReportWidth > kPaperWidth) {
        // 1440 twips make 25.4 mm, so twips × 254 / 14400 gives whole millimetres, truncated.
        const long long maxMm = (kPaperWidth - kReportWidth) * 254LL / 14400;
        return Refuse(kMsgMarginsTooWide, kMarginLeft, {maxMm});
    }
    return {};
}

// A negative right margin counts as 0. The scale is 1 wherever the room is at least kReportWidth,
// and never below 0.25.
double ColumnScale(const Margins& margins) {
    const int room = kPaperWidth - HundredthsMmToTwips(margins.left) -
                     HundredthsMmToTwips(std::max(margins.right, 0));
    return std::max(0.25, std::min(1.0, room / static_cast<double>(kReportWidth)));
}

// The pages take the rows the sections print, so a page never comes out
// empty or one short.
PageLayout ComputePrintLayout(const ImageBlocks& image, int linesPerPage, uint32_t codePage,
                              double xScale, const TextSizes& sizes, int fixedLines) {
    PageLayout layout;
    // The margins dialog refuses fewer; a paper that still leaves too few
    // lines prints with three rather than divide by nothing.
    layout.linesPerPage = std::max(linesPerPage, kMinLinesPerPage);
    // A fixedLines of 0, or any count below the page's, lays the fixed pages out in the page's own
    // lines.
    layout.fixedLines = std::max(fixedLines, layout.linesPerPage);
    layout.xScale = xScale;
    layout.sizes = sizes;
    // Each start returned is one page; the lambda reads layout.linesPerPage, so that value is
    // clamped first.
    const auto starts = [&](const tables::TableSection& section) {
        return tables::TablePageStarts(tables::RowSpans(section, xScale, sizes),
                                       layout.linesPerPage,
                                       tables::HeadingRows(section, xScale, sizes));
    };
    // Measured in report order: triggers, device files 1 to 16, data sets, then mail; devicePages
    // sums the file runs.
    layout.triggerStarts = starts(TriggerSection(image, codePage));
    layout.triggerPages = static_cast<int>(layout.triggerStarts.size());
    for (int f = 1; f <= 16; ++f) {
        const size_t i = static_cast<size_t>(f - 1);
        layout.fileStarts[i] = starts(DeviceSection(image, codePage, f));
        layout.filePages[i] = static_cast<int>(layout.fileStarts[i].size());
        layout.devicePages += layout.filePages[i];
    }
    layout.dataSetStarts = starts(DataSetSection(image, codePage));
    layout.dataSetPages = static_cast<int>(layout.dataSetStarts.size());
    layout.mailStarts = starts(MailSection(image, codePage));
    layout.mailPages = static_cast<int>(layout.mailStarts.size());
    // The pages of fixed lines, as their texts make them grow, on as many
    // sheets as they need.
    const PageLayout fixed = layout.OfFixedPages();
    const ReportSource source{image, codePage, fixed};
    // Each fixed page is printed whole and cut into sheets. Only a page that needs more than one
    // sheet keeps its starts, so an empty entry means a page on one sheet.
    for (int p = 1; p <= 4; ++p) {
        ReportPage page(p, xScale, sizes);
        PrintFixedPage(source, page);
        std::vector<int> sheets = page.SheetStarts(fixed.FirstLine(p), layout.linesPerPage);
        if (sheets.size() > 1)
            layout.fixedStarts[static_cast<size_t>(p - 1)] = std::move(sheets);
    }
    return layout;
}

// The report owns its own copy of the document, so the job prints what the document held when it
// began.
Report::Report(const ImageBlocks& document, uint32_t codePage, std::wstring title,
               const Margins& margins, const Sheet& sheet)
    : image_(std::make_unique<ImageBlocks>(document)), codePage_(codePage),
      title_(std::move(title)), margins_(margins), sheet_(sheet) {
    // The write stamp is no part of the report.
    image_->writeStamp.Clear();
    const SheetPlace place = PlaceOnSheet(sheet_, margins_);
    // The pages of fixed lines hold what they hold on A4 on every sheet.
    layout_ = ComputePrintLayout(*image_, place.lines, codePage_, ColumnScale(margins_),
                                 SizesOnSheet(place.scale), LinesFor(kPaperHeight, margins_));
}

std::shared_ptr<const Report> Report::OnSheet(const Sheet& sheet) const {
    return std::make_shared<const Report>(*image_, codePage_, title_, margins_, sheet);
}

void PrintFixedPage(const ReportSource& source, ReportPage& page) {
    switch (page.Number()) {
    case 1:
        PrintSettingsPage1(source, page);
        break;
    case 2:
        PrintSettingsPage2(source, page);
        break;
    case 3:
        PrintSettingsPage3(source, page);
        break;
    default:
        PrintFileSettingsPage(source, page);
        break;
    }
}

ReportPage Report::FixedPage(int own) const {
    const PageLayout fixed = layout_.OfFixedPages();
    ReportPage whole(own, layout_.xScale, layout_.sizes);
    PrintFixedPage({*image_, codePage_, fixed}, whole);
    return whole;
}

ReportPage Report::BuildPage(int p) const {
    ReportPage page(p, layout_.xScale, layout_.sizes);
    // The page's number at its place, or further left where the sheet's
    // larger font would not hold it whole there.
    const std::wstring number = ResFormat(kStrPageOf, {p, TotalPages()});
    // The number's width is measured in the sheet's sizes and divided by xScale into report units.
    // numberX stays at kHeadingPageX unless the number would then run past kReportWidth.
    const double wide = layout_.sizes.Width(TextCells(number), 0) + kFitSlack;
    const int numberX = std::min(
        kHeadingPageX, kReportWidth - static_cast<int>(std::ceil(wide / layout_.xScale)) - 1);
    page.AddHeading(title_, 0, 0, numberX);
    page.AddHeading(number, numberX, 0);
    page.AddRule(0, kReportWidth, -(HeadingHeight(layout_.sizes) - kLineHeight / 2));

    // The sections fill the report's own pages; a page of fixed lines may
    // take more than one sheet, which moves the pages after it.
    const ReportSource source{*image_, codePage_, layout_};
    // Subtracts each fixed page's sheets until p falls inside one. If pages 1 to 4 take 1, 2, 1
    // and 1 sheets, p 3 is page 2's second sheet, and p 6 leaves with own 5 and sheet 1, which is
    // report page 5.
    int sheet = p, own = 1;
    for (; own <= 4 && sheet > layout_.FixedSheets(own); ++own)
        sheet -= layout_.FixedSheets(own);
    if (own <= 4) {
        const std::vector<int>& starts = layout_.fixedStarts[static_cast<size_t>(own - 1)];
        // An uncut page starts at its fixed first line and takes everything (end 1 << 30). A cut
        // page runs from its sheet's start to the next start, or takes linesPerPage lines on its
        // last sheet.
        const int first =
            starts.empty() ? layout_.OfFixedPages().FirstLine(own) : starts[sheet - 1];
        const int end = static_cast<size_t>(sheet) < starts.size() ? starts[sheet]
                        : starts.empty()                           ? 1 << 30
                                                                   : first + layout_.linesPerPage;
        // The offset moves the taken lines from the whole page's positions onto page p's first
        // line.
        page.Take(FixedPage(own), first, end, layout_.FirstLine(p) - first);
        // A page a few lines longer than its sheet keeps the bottom margin:
        // its rows come closer together.
        if (starts.empty())
            page.SetLinePitch(page.RowPitch(layout_.FirstLine(p), layout_.linesPerPage));
        return page;
    }
    const int q = 4 + sheet; // the report's own page
    ReportPage section(q, layout_.xScale, layout_.sizes);
    const int t = layout_.triggerPages, d = layout_.devicePages, s = layout_.dataSetPages;
    // Section pages run triggers, devices, data sets, then mail; each printer also checks its own
    // range.
    if (q < 5 + t)
        PrintTriggerPage(source, section);
    else if (q < 5 + t + d)
        PrintRegisterPage(source, section);
    else if (q < 5 + t + d + s)
        PrintEntryPage(source, section);
    else
        PrintMailPage(source, section);
    page.Take(section, 0, 1 << 30, layout_.FirstLine(p) - layout_.FirstLine(q));
    return page;
}

namespace {

// The table sections' page starts, in the report's order.
std::vector<const std::vector<int>*> SectionStarts(const PageLayout& layout) {
    std::vector<const std::vector<int>*> parts{&layout.triggerStarts};
    for (const std::vector<int>& file : layout.fileStarts)
        parts.push_back(&file);
    parts.push_back(&layout.dataSetStarts);
    parts.push_back(&layout.mailStarts);
    return parts;
}

// The lines of a page's rows, top to bottom.
std::vector<int> RowLines(const ReportPage& page) {
    // Only text and cell records count, and each line appears once however many cells it holds.
    std::vector<int> lines;
    for (const PrintRecord& r : page.Records())
        if (r.kind == PrintRecord::Kind::Text || r.kind == PrintRecord::Kind::Cell)
            lines.push_back(r.line);
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

constexpr int kFirstTablePart = 5;

} // namespace

Report::PageStart Report::StartOf(int p) const {
    int sheet = p, own = 1;
    for (; own <= 4 && sheet > layout_.FixedSheets(own); ++own)
        sheet -= layout_.FixedSheets(own);
    if (own <= 4) {
        const std::vector<int>& starts = layout_.fixedStarts[static_cast<size_t>(own - 1)];
        // A first sheet or an uncut page starts at row 0. A later sheet is given as the number of
        // rows above its start line, not as a line.
        if (sheet <= 1 || starts.empty())
            return {own, 0};
        const std::vector<int> lines = RowLines(FixedPage(own));
        return {own, static_cast<int>(std::lower_bound(lines.begin(), lines.end(),
                                                       starts[static_cast<size_t>(sheet - 1)]) -
                                      lines.begin())};
    }
    // The section sheets index the parts' starts laid end to end. With 2 trigger pages, index 2 is
    // file 1's first page (part 6) when file 1 has pages.
    size_t index = static_cast<size_t>(sheet - 1);
    const auto parts = SectionStarts(layout_);
    for (size_t s = 0; s < parts.size(); ++s) {
        if (index < parts[s]->size())
            return {kFirstTablePart + static_cast<int>(s), (*parts[s])[index]};
        index -= parts[s]->size();
    }
    return {kFirstTablePart + static_cast<int>(parts.size()), 0};
}

int Report::PageOf(const PageStart& start) const {
    int page = 1;
    // Every fixed page before the part adds its sheets, so a table part adds all four.
    for (int own = 1; own <= 4 && own < start.part; ++own)
        page += layout_.FixedSheets(own);
    // The last sheet that begins at or before the place.
    const auto sheetOf = [](const std::vector<int>& starts, int at) {
        return std::max<int>(
            0,
            static_cast<int>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) -
                1);
    };
    if (start.part <= 4) {
        const std::vector<int>& starts = layout_.fixedStarts[static_cast<size_t>(start.part - 1)];
        if (starts.empty() || start.at <= 0)
            return page;
        const std::vector<int> lines = RowLines(FixedPage(start.part));
        // The row count is clamped to the last row, and that row's line picks the sheet.
        const int line = lines.empty()
                             ? starts.front()
                             : lines[std::min(static_cast<size_t>(start.at), lines.size() - 1)];
        return page + sheetOf(starts, line);
    }
    const auto parts = SectionStarts(layout_);
    for (size_t s = 0; s < parts.size(); ++s) {
        if (static_cast<int>(s) + kFirstTablePart == start.part)
            return std::min(page + sheetOf(*parts[s], start.at), TotalPages());
        page += static_cast<int>(parts[s]->size());
    }
    return TotalPages();
}

// Takes where the other layout's page begins, turns it into this layout's page, and keeps the
// result within 1 to TotalPages.
int Report::PageHolding(const Report& other, int page) const {
    return std::clamp(PageOf(other.StartOf(page)), 1, TotalPages());
}

} // namespace qv::report
