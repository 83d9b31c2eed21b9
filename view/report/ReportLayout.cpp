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
                              double xScale) {
    PageLayout layout;
    // The margins dialog refuses fewer; a paper that still leaves too few
    // lines prints with three rather than divide by nothing.
    layout.linesPerPage = std::max(linesPerPage, kMinLinesPerPage);
    layout.xScale = xScale;
    const auto starts = [&](const tables::TableSection& section) {
        return tables::TablePageStarts(tables::RowSpans(section, xScale), layout.linesPerPage);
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
    return layout;
}

Report::Report(const ImageBlocks& document, uint32_t codePage, std::wstring title,
               const Margins& margins, const Sheet& sheet)
    : image_(std::make_unique<ImageBlocks>(document)), codePage_(codePage),
      title_(std::move(title)), margins_(margins), sheet_(sheet) {
    // The write stamp is no part of the report.
    image_->writeStamp.Clear();
    layout_ = ComputePrintLayout(*image_, PlaceOnSheet(sheet_, margins_).lines, codePage_,
                                 ColumnScale(margins_));
}

std::shared_ptr<const Report> Report::OnSheet(const Sheet& sheet) const {
    return std::make_shared<const Report>(*image_, codePage_, title_, margins_, sheet);
}

ReportPage Report::BuildPage(int p) const {
    ReportPage page(p, layout_.xScale);
    page.AddHeading(title_, 0, 0, kHeadingPageX);
    page.AddHeading(ResFormat(kStrPageOf, {p, TotalPages()}), kHeadingPageX, 0);
    page.AddRule(0, kReportWidth, -(3 * kLineHeight) / 2);

    const ReportSource source{*image_, codePage_, layout_};
    const int t = layout_.triggerPages, d = layout_.devicePages, s = layout_.dataSetPages;
    if (p == 1)
        PrintSettingsPage1(source, page);
    else if (p == 2)
        PrintSettingsPage2(source, page);
    else if (p == 3)
        PrintSettingsPage3(source, page);
    else if (p == 4)
        PrintFileSettingsPage(source, page);
    else if (p < 5 + t)
        PrintTriggerPage(source, page);
    else if (p < 5 + t + d)
        PrintRegisterPage(source, page);
    else if (p < 5 + t + d + s)
        PrintEntryPage(source, page);
    else
        PrintMailPage(source, page);
    return page;
}

} // namespace qv::report
