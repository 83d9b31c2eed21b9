#include "view/report/ReportLayout.h"

#include <algorithm>

#include "view/report/ReportSections.h"
#include "view/report/ReportTableText.h"
#include "view/report/ReportText.h"

namespace qv::report {

namespace {

constexpr int kHeadingPageX = 9500;
constexpr unsigned kStrPageOf = 46520; // %d of %d pages

} // namespace

int HundredthsMmToTwips(int hundredths) {
    return static_cast<int>(static_cast<long long>(hundredths) * 1440 / 2540);
}

int LinesFor(int paperHeight, const Margins& margins) {
    const int text =
        paperHeight - HundredthsMmToTwips(margins.top) - HundredthsMmToTwips(margins.bottom);
    return (text + kLineHeight) / kLineHeight - 2;
}

Refusal CheckMargins(const Margins& m) {
    const int fields[] = {m.left, m.top, m.right, m.bottom};
    for (int i = 0; i < 4; ++i)
        if (fields[i] < 0)
            return Refuse(kMsgMarginNegative, kMarginLeft + i);
    const int lines = LinesFor(kPaperHeight, m);
    if (lines < kMinLinesPerPage)
        return Refuse(kMsgMarginsTooFewLines, m.top >= m.bottom ? kMarginTop : kMarginBottom,
                      {std::max(lines, 0)});
    if (HundredthsMmToTwips(m.left) + kReportWidth > kPaperWidth) {
        const long long maxMm = (kPaperWidth - kReportWidth) * 254LL / 14400;
        return Refuse(kMsgMarginsTooWide, kMarginLeft, {maxMm});
    }
    return {};
}

double ColumnScale(const Margins& margins) {
    const int room = kPaperWidth - HundredthsMmToTwips(margins.left) -
                     HundredthsMmToTwips(std::max(margins.right, 0));
    return std::max(0.25, std::min(1.0, room / static_cast<double>(kReportWidth)));
}

// The pages take the rows the sections print, so a page never comes out
// empty or one short.
PageLayout ComputePrintLayout(const ImageBlocks& image, int linesPerPage, uint32_t codePage,
                              double xScale, const TextSizes& sizes) {
    PageLayout layout;
    // The margins dialog refuses fewer; a paper that still leaves too few
    // lines prints with three rather than divide by nothing.
    layout.linesPerPage = std::max(linesPerPage, kMinLinesPerPage);
    layout.xScale = xScale;
    layout.sizes = sizes;
    const auto starts = [&](const tables::TableSection& section) {
        return tables::TablePageStarts(tables::RowSpans(section, xScale, sizes),
                                       layout.linesPerPage,
                                       tables::HeadingRows(section, xScale, sizes));
    };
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
    // The pages of fixed lines, as their texts make them grow.
    const ReportSource source{image, codePage, layout};
    for (int p = 1; p <= 4; ++p) {
        ReportPage page(p, xScale, sizes);
        PrintFixedPage(source, page);
        std::vector<int> sheets =
            page.SheetStarts(layout.FirstLine(p), layout.linesPerPage + kMarginLines);
        if (sheets.size() > 1)
            layout.fixedStarts[static_cast<size_t>(p - 1)] = std::move(sheets);
    }
    return layout;
}

Report::Report(const ImageBlocks& document, uint32_t codePage, std::wstring title,
               const Margins& margins, const Sheet& sheet)
    : image_(std::make_unique<ImageBlocks>(document)), codePage_(codePage),
      title_(std::move(title)), margins_(margins), sheet_(sheet) {
    // The write stamp is no part of the report.
    image_->writeStamp.Clear();
    const SheetPlace place = PlaceOnSheet(sheet_, margins_);
    layout_ = ComputePrintLayout(*image_, place.lines, codePage_, ColumnScale(margins_),
                                 SizesOnSheet(place.scale));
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

ReportPage Report::BuildPage(int p) const {
    ReportPage page(p, layout_.xScale, layout_.sizes);
    page.AddHeading(title_, 0, 0, kHeadingPageX);
    page.AddHeading(ResFormat(kStrPageOf, {p, TotalPages()}), kHeadingPageX, 0);
    page.AddRule(0, kReportWidth, -(3 * kLineHeight) / 2);

    // The sections fill the report's own pages; a page of fixed lines may
    // take more than one sheet, which moves the pages after it.
    const ReportSource source{*image_, codePage_, layout_};
    int sheet = p, own = 1;
    for (; own <= 4 && sheet > layout_.FixedSheets(own); ++own)
        sheet -= layout_.FixedSheets(own);
    if (own <= 4) {
        ReportPage whole(own, layout_.xScale, layout_.sizes);
        PrintFixedPage(source, whole);
        const std::vector<int>& starts = layout_.fixedStarts[static_cast<size_t>(own - 1)];
        const int first = starts.empty() ? layout_.FirstLine(own) : starts[sheet - 1];
        const int end = static_cast<size_t>(sheet) < starts.size() ? starts[sheet] : 1 << 30;
        page.Take(whole, first, end, layout_.FirstLine(p) - first);
        return page;
    }
    const int q = 4 + sheet; // the report's own page
    ReportPage section(q, layout_.xScale, layout_.sizes);
    const int t = layout_.triggerPages, d = layout_.devicePages, s = layout_.dataSetPages;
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

} // namespace qv::report
