// The printed report on paper: the print command's job on GTK's print
// operation, its dialog answered as a user answers it, prints through GTK's
// file printer into a PDF file, read back with poppler's tools. Each page of
// the file holds the texts the preview draws on that page, in the order
// drawn; the pages are those asked for in the dialog; a shaded cell is
// shaded on paper; a landscape sheet has the report in its middle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/geometry.h>
#include <wx/statusbr.h>

#include "app/core/LanguageProfile.h"
#include "document/QuorvelDoc.h"
#include "document/StringTable.h"
#include "tests/core/DocFixtures.h"
#include "tests/core/ReportFixtures.h"
#include "tests/core/ReportTableRichImage.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PaperPrint.h"
#include "tests/gui/PumpUntil.h"
#include "ui/Messages.h"
#include "view/ReportPainter.h"
#include "view/report/ReportText.h"

namespace qv {
namespace {

using report::PrintRecord;
using test::PaperRequest;
using test::Squeezed;

// The texts the painter draws on the page, as the preview draws them.
std::vector<PrintRecord> DrawnRecords(const report::Report& report, int page) {
    wxBitmap scratch(8, 8, 24);
    wxMemoryDC dc(scratch);
    const double k = 150 / 1440.0;
    ReportPainter painter(dc, k, wxPoint(), report.Layout().linesPerPage,
                          ReportFont(k, dc.GetPPI().y));
    std::vector<PrintRecord> drawn;
    painter.OnTextDrawn([&](const PrintRecord& r, const DrawnText&) { drawn.push_back(r); });
    painter.Paint(report.BuildPage(page));
    return drawn;
}

// Every text of the page, in the order drawn, without blanks.
std::wstring PageText(const report::Report& report, int page) {
    std::wstring all;
    for (const PrintRecord& r : DrawnRecords(report, page))
        all += Squeezed(r.text);
    return all;
}

std::shared_ptr<const report::Report> RichReport(uint32_t codePage) {
    CQuorvelDoc doc(codePage);
    // Every kind of page: pages 1 to 3 filled, and each table section.
    test::FillSettingsPages(doc.Blocks());
    test::tablepages::FillRichReport(doc.Blocks());
    return std::make_shared<const report::Report>(doc.Blocks(), codePage, L"Settings.qv");
}

// The first page with a cell that shows this text, or 0.
int PageWithCell(const report::Report& report, const std::wstring& text, PrintRecord* cell) {
    for (int p = 1; p <= report.TotalPages(); ++p) {
        const report::ReportPage page = report.BuildPage(p);
        for (const PrintRecord& r : page.Records())
            if (r.kind == PrintRecord::Kind::Cell && r.text.find(text) != std::wstring::npos) {
                *cell = r;
                return p;
            }
    }
    return 0;
}

class ReportPaperTest : public ::testing::TestWithParam<int> {
protected:
    test::ScopedGuiLanguage language{GetParam()};
};

TEST_P(ReportPaperTest, EveryPageOnPaperHoldsTheTextsThePreviewDraws) {
    const uint32_t codePage = GetParam() == kLangChinese ? kCodePageChinese : kCodePageJapanese;
    const auto report = RichReport(codePage);
    // QV_REPORT_PDF_DIR keeps the files for a look.
    const char* keep = std::getenv("QV_REPORT_PDF_DIR");
    test::TempDir temp;
    const std::string pdf = (keep ? std::string(keep) : temp.path()) + "/report-" +
                            LanguageRegistryName(GetParam()) + ".pdf";
    std::remove(pdf.c_str()); // GTK would ask whether to replace a kept one
    ASSERT_TRUE(test::PrintOnPaper(report, {pdf, "", false}));
    const std::vector<std::wstring> pages = test::PaperPages(pdf);
    ASSERT_EQ(pages.size(), static_cast<size_t>(report->TotalPages()));

    int lines = 0;
    for (int p = 1; p <= report->TotalPages(); ++p) {
        const int linesBefore = lines;
        const std::wstring paper = Squeezed(pages[static_cast<size_t>(p - 1)]);
        size_t at = 0;
        for (const PrintRecord& r : DrawnRecords(*report, p)) {
            const std::wstring drawn = Squeezed(r.text);
            const size_t found = paper.find(drawn, at);
            const std::string where = std::string(LanguageRegistryName(GetParam())) + " page " +
                                      std::to_string(p) + " line " + std::to_string(r.line);
            if (found == std::wstring::npos) {
                ADD_FAILURE() << where << ": \"" << r.text
                              << "\" is not on paper after what came before it";
                continue;
            }
            EXPECT_EQ(paper.substr(at, found - at), L"")
                << where << ": the paper holds more before \"" << r.text << "\"";
            at = found + drawn.size();
            lines += r.kind == PrintRecord::Kind::Text;
        }
        EXPECT_EQ(paper.substr(at), L"") << "page " << p << " holds more than the preview draws";
        // Each page has a plain text line at least: its section's title.
        EXPECT_GT(lines, linesBefore) << "page " << p;
    }
    EXPECT_GT(lines, 60) << "too few plain text lines to say much";
}

INSTANTIATE_TEST_SUITE_P(Languages, ReportPaperTest, ::testing::ValuesIn(test::kGuiLanguages),
                         test::GuiLanguageName);

class ReportPaperPagesTest : public ::testing::Test {
protected:
    test::ScopedGuiLanguage language;
    test::TempDir temp;
};

// A report of exactly `pages` pages: the rich report with the top margin
// that gives it that many.
std::shared_ptr<const report::Report> ReportOfPages(int pages) {
    CQuorvelDoc doc(kCodePageJapanese);
    if (pages == 4)
        return std::make_shared<const report::Report>(doc.Blocks(), kCodePageJapanese,
                                                      L"Settings.qv");
    test::FillSettingsPages(doc.Blocks());
    test::tablepages::FillRichReport(doc.Blocks());
    for (int top = 1000; top <= 25000; top += 50) {
        report::Margins margins;
        margins.top = top;
        auto report = std::make_shared<const report::Report>(doc.Blocks(), kCodePageJapanese,
                                                             L"Settings.qv", margins);
        if (report->TotalPages() == pages)
            return report;
    }
    return nullptr;
}

// The pages asked for in GTK's print dialog, and only those, each once and
// in order, whatever ranges the dialog takes.
TEST_F(ReportPaperPagesTest, TheDialogsPageRangesGiveExactlyThosePages) {
    const struct {
        int total;
        std::string pages;
        std::vector<int> printed;
    } cases[] = {
        {4, "2-3", {2, 3}},
        {4, "1,3", {1, 3}},
        {4, "2-4", {2, 3, 4}},
        {12, "3-4,12", {3, 4, 12}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("pages " + c.pages + " of " + std::to_string(c.total));
        const auto report = ReportOfPages(c.total);
        ASSERT_TRUE(report);
        ASSERT_EQ(report->TotalPages(), c.total);
        const std::string pdf = temp.File("pages-" + c.pages + ".pdf");
        ASSERT_TRUE(test::PrintOnPaper(report, {pdf, c.pages}));
        const std::vector<std::wstring> paper = test::PaperPages(pdf);
        ASSERT_EQ(paper.size(), c.printed.size());
        for (size_t i = 0; i < paper.size(); ++i)
            EXPECT_EQ(Squeezed(paper[i]), PageText(*report, c.printed[i]))
                << "sheet " << i + 1 << " is not page " << c.printed[i];
    }
}

// A print into a file changes nothing on the screen: the window's status line
// names the file (and the reader hears the same).
TEST_F(ReportPaperPagesTest, APrintToFileIsToldOnTheStatusLine) {
    wxFrame frame(nullptr, wxID_ANY, "report");
    frame.CreateStatusBar();
    frame.Show();
    ASSERT_TRUE(test::AwaitShown(&frame));
    const auto report = ReportOfPages(4);
    ASSERT_TRUE(report);
    test::PaperRequest request{temp.File("told.pdf"), "1"};
    request.parent = &frame;
    ASSERT_TRUE(test::PrintOnPaper(report, request));
    EXPECT_EQ(frame.GetStatusBar()->GetStatusText(),
              wxString::Format(Res(48257), wxString::FromUTF8(request.pdf)));
}

// A cell's fill reaches paper: inside a shaded heading cell the sheet has
// the shade, a run of it wider than any edge of a letter.
TEST_F(ReportPaperPagesTest, AShadedCellIsShadedOnPaper) {
    const auto report = RichReport(kCodePageJapanese);
    int page = 0;
    for (int p = 1; p <= report->TotalPages() && !page; ++p) {
        const report::ReportPage records = report->BuildPage(p);
        for (const PrintRecord& r : records.Records())
            if (r.kind == PrintRecord::Kind::Cell && r.background == report::kHeadingFill)
                page = p;
    }
    ASSERT_GT(page, 0);
    const std::string pdf = temp.File("shaded.pdf");
    ASSERT_TRUE(test::PrintOnPaper(report, {pdf, std::to_string(page)}));
    const int dpi = 100;
    const test::PaperPixels sheet = test::PaperRaster(pdf, 1, dpi);
    ASSERT_GT(sheet.width, 0);
    const auto shaded = [](const unsigned char* px) {
        return std::abs(px[0] - 232) <= 3 && std::abs(px[1] - 232) <= 3 &&
               std::abs(px[2] - 232) <= 3;
    };
    int longest = 0;
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0, run = 0; x < sheet.width; ++x) {
            run = shaded(sheet.At(x, y)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    // Five millimetres of shade.
    EXPECT_GT(longest, 5 * dpi / 25) << "no shaded cell on page " << page;
}

// On an A4 landscape sheet the report keeps its size and its margins and
// stands in the middle of the sheet's width: each word where it is on a
// portrait sheet, moved right by half the width the sheet adds.
TEST_F(ReportPaperPagesTest, ALandscapeSheetHasThePageInItsMiddle) {
    const auto report = ReportOfPages(4);
    ASSERT_TRUE(report);
    const std::string portrait = temp.File("portrait.pdf"), landscape = temp.File("landscape.pdf");
    ASSERT_TRUE(test::PrintOnPaper(report, {portrait, "1"}));
    ASSERT_TRUE(test::PrintOnPaper(report, {landscape, "1", true}));
    const test::PaperSheet tall = test::PaperWords(portrait, 1);
    const test::PaperSheet wide = test::PaperWords(landscape, 1);
    ASSERT_GT(wide.width, wide.height) << "the sheet is not landscape";
    ASSERT_GT(tall.words.size(), 5u);
    // The words' box: a text may measure a pixel wider or narrower, so words
    // are not compared one by one, nor where they end.
    const auto box = [](const test::PaperSheet& sheet) {
        wxRect2DDouble all(sheet.words[0].xMin, sheet.words[0].yMin, 0, 0);
        for (const test::PaperWord& w : sheet.words)
            all.Union(wxRect2DDouble(w.xMin, w.yMin, w.xMax - w.xMin, w.yMax - w.yMin));
        return all;
    };
    const wxRect2DDouble a = box(tall), b = box(wide);
    const report::SheetPlace p = report::PlaceOnSheet({11906, 16838}, report->PageMargins());
    const report::SheetPlace l = report::PlaceOnSheet({16838, 11906}, report->PageMargins());
    ASSERT_EQ(l.scale, 1.0);
    EXPECT_NEAR(b.GetLeft() - a.GetLeft(), (wide.width - tall.width) / 2, 2.0);
    EXPECT_NEAR(l.left - p.left, (16838 - 11906) / 2, 1);
    EXPECT_NEAR(b.GetTop(), a.GetTop(), 1.0);
    EXPECT_LT(b.GetRight(), wide.width - l.left / 20.0 + 1) << "past the middle's right edge";
}

// The trigger table's "Combination (AND/OR)" stands whole in its cell on
// paper: its last word ends inside the cell.
TEST_F(ReportPaperPagesTest, ALongCellTextIsWholeInItsCellOnPaper) {
    const auto report = RichReport(kCodePageJapanese);
    PrintRecord cell;
    const int page = PageWithCell(*report, ResString(4025), &cell);
    ASSERT_GT(page, 0);
    const std::string pdf = temp.File("combination.pdf");
    ASSERT_TRUE(test::PrintOnPaper(report, {pdf, std::to_string(page)}));
    const test::PaperSheet sheet = test::PaperWords(pdf, 1);
    // On A4 portrait a point is 20 twips; the text runs from the left margin.
    const double left = report::HundredthsMmToTwips(report->PageMargins().left) / 20.0;
    const double xs = report->Layout().xScale; // the columns kept inside the side margins
    const double cellLeft = left + cell.left * xs / 20.0, cellRight = left + cell.right * xs / 20.0;
    std::wstring inCell;
    for (const test::PaperWord& w : sheet.words)
        if (w.xMin >= cellLeft && w.xMin < cellRight) {
            if (w.text.find(L"Combination") == std::wstring::npos && inCell.empty())
                continue;
            inCell += w.text;
            EXPECT_LE(w.xMax, cellRight) << "\"" << w.text << "\" runs out of its cell";
            if (w.text.find(L')') != std::wstring::npos)
                break;
        }
    EXPECT_EQ(inCell, Squeezed(ResString(4025)));
}

} // namespace
} // namespace qv
