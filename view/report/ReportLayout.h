// The report as a whole: the snapshot it prints from, the page arithmetic of
// the sheet with the user's margins, and every page's records with their
// heading. Preview, print and export all paginate from here, so they agree
// at any printer resolution.
#pragma once
#include <memory>
#include <string>

#include "document/Refusal.h"
#include "view/report/ReportPage.h"
#include "view/report/ReportSheet.h"

namespace qv::report {

// A4 portrait in twips, whatever the printer offers.
constexpr int kPaperWidth = 11906;
constexpr int kPaperHeight = 16838;
constexpr int kMinLinesPerPage = 3;

// Hundredths of a millimetre, as the page set-up shows them.
struct Margins {
    int left = 2000;
    int top = 2000;
    int right = 2000;
    int bottom = 2000;
    bool operator==(const Margins& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// Margin fields of the page set-up, for the refusal's focus.
enum MarginField { kMarginLeft = 1, kMarginTop, kMarginRight, kMarginBottom };

constexpr unsigned kMsgMarginsTooFewLines = 46500; // %d: the lines that would be left
constexpr unsigned kMsgMarginsTooWide = 46501;     // %d: the largest left margin in mm
constexpr unsigned kMsgMarginNegative = 46502;

int HundredthsMmToTwips(int hundredths);
// Lines of text on a page of the given height; below kMinLinesPerPage when
// the margins leave too little room (possibly 0 or negative).
int LinesFor(int paperHeight, const Margins& margins);
// Refuses margins that leave fewer than three lines or push the report off
// the right edge of an A4 sheet.
Refusal CheckMargins(const Margins& margins);

// How much the side margins narrow the report's columns: the report is
// kReportWidth wide where the sheet leaves room for it, narrower where not.
double ColumnScale(const Margins& margins);

// The pages for a layout with this many lines, their rows as tall as their
// texts need in `codePage`'s characters; the pages of fixed lines are laid
// out in `fixedLines` (none: as many as a page has) and take as many sheets
// as they need.
PageLayout ComputePrintLayout(const ImageBlocks& image, int linesPerPage, uint32_t codePage,
                              double xScale = 1, const TextSizes& sizes = TextSizes(),
                              int fixedLines = 0);

// One print job: the snapshot taken when it begins and every page of it.
class Report {
public:
    Report(const ImageBlocks& document, uint32_t codePage, std::wstring title,
           const Margins& margins = Margins(), const Sheet& sheet = Sheet());
    // The same snapshot laid out on another sheet.
    std::shared_ptr<const Report> OnSheet(const Sheet& sheet) const;

    const PageLayout& Layout() const { return layout_; }
    int TotalPages() const { return layout_.TotalPages(); }
    const Margins& PageMargins() const { return margins_; }
    const Sheet& PageSheet() const { return sheet_; }
    // Page p (1-based): heading, rule and its section's records.
    ReportPage BuildPage(int page) const;
    // The page of this layout that holds the first row page `page` of
    // `other` (the same snapshot on another sheet) shows.
    int PageHolding(const Report& other, int page) const;

private:
    // Where a page begins in the report, whatever the sheet: a page of fixed
    // lines (`part` 1 to 4) and the rows of it before, or a table section
    // (`part` 5 the triggers, 6 to 21 the devices of files 1 to 16, 22 the
    // data sets, 23 the mail sendings) and its first entry there.
    struct PageStart {
        int part = 1;
        int at = 0;
    };
    PageStart StartOf(int page) const;
    int PageOf(const PageStart& start) const;
    // Page `own` (1 to 4) of fixed lines whole, before it is cut into sheets.
    ReportPage FixedPage(int own) const;

    std::unique_ptr<ImageBlocks> image_;
    uint32_t codePage_;
    std::wstring title_;
    Margins margins_;
    Sheet sheet_;
    PageLayout layout_;
};

} // namespace qv::report
