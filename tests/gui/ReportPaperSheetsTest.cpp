// The report on every sheet a user chooses in GTK's print dialog: the sheet,
// its orientation and the pages per side chosen in the dialog's Page Setup
// tab by keys, printed through GTK's file printer into a PDF and read back.
// Each sheet holds the pages asked for, each page its texts as the preview
// lays them out for that sheet, each page inside its own cell and inside the
// sheet's margins. The session keeps the choices, not the pages asked; the
// preview's page is the dialog's "Current page".
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/gtk/print.h>
#include <wx/print.h>
#include <wx/statusbr.h>

#include "app/MainFrame.h"
#include "document/CommandIds.h"
#include "document/QuorvelDoc.h"
#include "tests/core/DocFixtures.h"
#include "tests/core/ReportFixtures.h"
#include "tests/core/ReportTableRichImage.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PaperPrint.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/Toolkit.h"
#include "view/PrintRun.h"
#include "view/QuorvelView.h"
#include "view/ReportMarginsDlg.h"
#include "view/ReportPainter.h"
#include "view/ReportPrintout.h"
#include "view/report/ReportText.h"

namespace qv {
namespace {

using report::PrintRecord;
using test::PaperRequest;
using test::SheetNamed;
using test::Squeezed;

constexpr unsigned kStrPageHeading = 46520; // Page %d/%d

// Every text of the page in the order the preview draws them, no blanks.
std::wstring PageText(const report::Report& report, int page) {
    wxBitmap scratch(8, 8, 24);
    wxMemoryDC dc(scratch);
    const double k = 150 / 1440.0;
    ReportPainter painter(dc, k, wxPoint(), report.Layout().linesPerPage,
                          ReportFont(k, dc.GetPPI().y));
    std::wstring all;
    painter.OnTextDrawn([&](const PrintRecord& r, const DrawnText&) { all += Squeezed(r.text); });
    painter.Paint(report.BuildPage(page));
    return all;
}

std::shared_ptr<const report::Report> RichReport() {
    CQuorvelDoc doc(kCodePageJapanese);
    test::FillSettingsPages(doc.Blocks());
    test::tablepages::FillRichReport(doc.Blocks());
    return std::make_shared<const report::Report>(doc.Blocks(), kCodePageJapanese, L"Settings.qv");
}

// Pages "2-4,7" of a report of `total` pages, in order; every page when empty.
std::vector<int> PagesOf(const std::string& ranges, int total) {
    std::vector<int> pages;
    if (ranges.empty()) {
        for (int p = 1; p <= total; ++p)
            pages.push_back(p);
        return pages;
    }
    size_t at = 0;
    while (at < ranges.size()) {
        size_t end = ranges.find(',', at);
        if (end == std::string::npos)
            end = ranges.size();
        const std::string part = ranges.substr(at, end - at);
        const size_t dash = part.find('-');
        const int first = std::stoi(part.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
        for (int p = first; p <= std::min(last, total); ++p)
            pages.push_back(p);
        at = end + 1;
    }
    return pages;
}

// Columns and rows of the cells GTK puts `n` pages in on a sheet.
std::pair<int, int> Grid(int n, bool wideSheet) {
    int across = 1, down = 1;
    switch (n) {
    case 2:
        across = 1, down = 2;
        break;
    case 4:
        across = 2, down = 2;
        break;
    case 6:
        across = 2, down = 3;
        break;
    case 9:
        across = 3, down = 3;
        break;
    case 16:
        across = 4, down = 4;
        break;
    default:
        break;
    }
    return wideSheet ? std::make_pair(down, across) : std::make_pair(across, down);
}

struct Road {
    const char* paper;
    bool landscape;
    int perSide;
    const char* pages;
};

std::string Name(const Road& r) {
    return std::string(r.paper) + (r.landscape ? " landscape " : " portrait ") +
           std::to_string(r.perSide) + " per side, pages " + (*r.pages ? r.pages : "all");
}

class ReportPaperSheetsTest : public ::testing::Test {
protected:
    test::ScopedGuiLanguage language; // English: the page headings are read back
    test::TempDir temp;
};

// Each sheet, each orientation and 1, 2 and 4 pages per side at least once,
// each with a range, plus 6, 9 and 16 per side; one print per row.
TEST_F(ReportPaperSheetsTest, EverySheetLayoutAndRangeChosenInTheDialogPrintsAsLaidOut) {
    const Road roads[] = {
        {"iso_a4", false, 1, "2-3"},   {"iso_a4", true, 2, "1-3"},  {"na_letter", false, 4, "1-6"},
        {"na_letter", true, 1, "1,3"}, {"iso_a5", false, 2, "2-4"}, {"iso_a5", true, 4, "3-7"},
        {"iso_a4", false, 6, "1-7"},   {"iso_a5", true, 9, "2-11"}, {"na_letter", true, 16, "1-5"},
    };
    const auto rich = RichReport();
    int row = 0;
    for (const Road& road : roads) {
        SCOPED_TRACE(Name(road));
        const report::Sheet sheet = SheetNamed(road.paper, road.landscape);
        // The page breaks the preview shows for that sheet.
        const auto laidOut = rich->OnSheet(sheet);
        const std::vector<int> pages = PagesOf(road.pages, laidOut->TotalPages());
        // QV_REPORT_PDF_DIR keeps the files for a look.
        const char* keep = std::getenv("QV_REPORT_PDF_DIR");
        const std::string name = "road-" + std::to_string(++row) + ".pdf";
        const std::string pdf = keep ? std::string(keep) + "/" + name : temp.File(name);
        PaperRequest request{pdf, road.pages};
        request.paper = road.paper;
        request.orientation = road.landscape ? 1 : 0;
        request.perSide = road.perSide;
        wxPrintData data;
        test::ChooseFilePrinter(data, pdf);
        test::DialogOffer offer;
        ASSERT_TRUE(test::PrintOnPaper(rich, request, data, true, 1, &offer));
        EXPECT_TRUE(offer.sheetChoosable) << "Paper size or Orientation is greyed";

        const std::vector<std::wstring> paper = test::PaperPages(pdf);
        const size_t sheets = (pages.size() + road.perSide - 1) / road.perSide;
        ASSERT_EQ(paper.size(), sheets);
        const report::SheetPlace place = report::PlaceOnSheet(sheet, laidOut->PageMargins());
        for (size_t s = 0; s < sheets; ++s) {
            SCOPED_TRACE("sheet " + std::to_string(s + 1));
            const size_t first = s * road.perSide;
            const size_t last = std::min(pages.size(), first + road.perSide);
            // Each page's texts, as laid out for the sheet, in page order.
            std::wstring expected;
            for (size_t i = first; i < last; ++i)
                expected += PageText(*laidOut, pages[i]);
            EXPECT_EQ(Squeezed(paper[s]), expected);

            const test::PaperSheet words = test::PaperWords(pdf, static_cast<int>(s) + 1);
            ASSERT_FALSE(words.words.empty());
            const bool wide = words.width > words.height;
            EXPECT_NEAR(std::max(words.width, words.height),
                        std::max(sheet.width, sheet.height) / 20.0, 1.0);
            EXPECT_NEAR(std::min(words.width, words.height),
                        std::min(sheet.width, sheet.height) / 20.0, 1.0);
            if (road.perSide == 1) {
                EXPECT_EQ(wide, road.landscape) << "the sheet is not turned as chosen";
            }

            // The cells, and the words of each: no word across a cell's edge.
            // GTK scales the pages, turned where that makes them larger, to
            // fit its grid, and puts the grid in the sheet's middle.
            const auto [across, down] = Grid(road.perSide, wide);
            const double pw = sheet.width / 20.0, ph = sheet.height / 20.0;
            const double upright =
                std::min(words.width / (across * pw), words.height / (down * ph));
            const double turned = std::min(words.width / (across * ph), words.height / (down * pw));
            const double cw = upright >= turned ? pw * upright : ph * turned;
            const double ch = upright >= turned ? ph * upright : pw * turned;
            const double left = (words.width - across * cw) / 2,
                         top = (words.height - down * ch) / 2;
            struct Cell {
                double xMin = 1e9, yMin = 1e9, xMax = -1, yMax = -1;
                std::vector<int> headings;
                int words = 0;
            };
            std::vector<Cell> cells(static_cast<size_t>(across * down));
            for (const test::PaperWord& w : words.words) {
                const int cx =
                    std::clamp(static_cast<int>(std::floor(((w.xMin + w.xMax) / 2 - left) / cw)), 0,
                               across - 1);
                const int cy = std::clamp(
                    static_cast<int>(std::floor(((w.yMin + w.yMax) / 2 - top) / ch)), 0, down - 1);
                Cell& c = cells[static_cast<size_t>(cy * across + cx)];
                c.xMin = std::min(c.xMin, w.xMin);
                c.yMin = std::min(c.yMin, w.yMin);
                c.xMax = std::max(c.xMax, w.xMax);
                c.yMax = std::max(c.yMax, w.yMax);
                ++c.words;
                for (size_t i = first; i < last; ++i) {
                    const std::wstring heading =
                        report::ResFormat(kStrPageHeading, {pages[i], laidOut->TotalPages()});
                    if (Squeezed(heading).find(w.text) != std::wstring::npos &&
                        w.text.find(L'/') != std::wstring::npos &&
                        Squeezed(heading).substr(Squeezed(heading).size() - w.text.size()) ==
                            w.text)
                        c.headings.push_back(pages[i]);
                }
                const double x0 = left + cx * cw, y0 = top + cy * ch;
                EXPECT_TRUE(w.xMin >= x0 - 0.5 && w.xMax <= x0 + cw + 0.5 && w.yMin >= y0 - 0.5 &&
                            w.yMax <= y0 + ch + 0.5)
                    << "\"" << w.text << "\" runs across its cell's edge";
            }
            // Each page in a cell of its own.
            std::vector<int> found;
            int used = 0;
            for (size_t c = 0; c < cells.size(); ++c) {
                if (cells[c].words == 0)
                    continue;
                ++used;
                EXPECT_EQ(cells[c].headings.size(), 1u)
                    << "cell " << c << " holds " << cells[c].headings.size() << " pages";
                found.insert(found.end(), cells[c].headings.begin(), cells[c].headings.end());
                // Inside the cell's margins: the room the report keeps right
                // of its text on A4 is the narrowest, scaled to the cell.
                const double f = std::min(cw, ch) / (std::min(sheet.width, sheet.height) / 20.0);
                const double edge = 12.0 * f;
                const double x0 = left + static_cast<double>(c % across) * cw;
                const double y0 = top + static_cast<double>(c / across) * ch;
                EXPECT_GE(cells[c].xMin, x0 + edge) << "cell " << c;
                EXPECT_GE(cells[c].yMin, y0 + edge) << "cell " << c;
                EXPECT_LE(cells[c].xMax, x0 + cw - edge) << "cell " << c;
                EXPECT_LE(cells[c].yMax, y0 + ch - edge) << "cell " << c;
            }
            EXPECT_EQ(used, static_cast<int>(last - first)) << "pages share a cell";
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, std::vector<int>(pages.begin() + static_cast<long>(first),
                                              pages.begin() + static_cast<long>(last)));
            if (road.perSide == 1) {
                // On the sheet as laid out: from the user's margins, in the
                // middle of a sheet wider than the report.
                const Cell& c = cells[0];
                EXPECT_NEAR(c.xMin, place.left / 20.0, 3.0) << "not where the margins put it";
                EXPECT_NEAR(c.yMin, place.top / 20.0, 4.0) << "not below the top margin";
                // The page runs as far down as laid out for the sheet.
                int bottom = 0;
                const report::ReportPage page = laidOut->BuildPage(pages[first]);
                for (const PrintRecord& r : page.Records())
                    if (r.kind == PrintRecord::Kind::Text || r.kind == PrintRecord::Kind::Cell)
                        bottom = std::max(
                            bottom, r.line - laidOut->Layout().FirstLine(pages[first]) + r.rows);
                EXPECT_LE(bottom, place.lines + report::kMarginLines);
                EXPECT_LE(c.yMax,
                          (place.top + (bottom + 3) * report::kLineHeight * place.scale) / 20.0)
                    << "longer than the report's page";
                EXPECT_LE(c.yMax, sheet.height / 20.0) << "off the sheet";
                EXPECT_LE(c.xMax, (place.left + report::kReportWidth * place.scale) / 20.0 + 1.0)
                    << "wider than the report";
            }
        }
    }
}

// The pages asked for are one job's; the printer, copies, sheet and
// orientation chosen stay for the session: the next Print's dialog offers
// them with every page, and prints the whole report with them.
TEST_F(ReportPaperSheetsTest, PrintingAgainPrintsTheWholeReportWithTheChoicesKept) {
    const auto rich = RichReport();
    const std::string pdf = temp.File("session.pdf");
    wxPrintData session;
    test::ChooseFilePrinter(session, pdf);
    PaperRequest first{pdf, "2-3"};
    first.paper = "na_letter";
    first.orientation = 1;
    first.copies = 2;
    ASSERT_TRUE(test::PrintOnPaper(rich, first, session, true));
    const auto letter = rich->OnSheet(SheetNamed("na_letter", true));
    ASSERT_EQ(test::PaperPages(pdf).size(), 4u) << "pages 2-3, twice";
    // The session keeps the choices, not the pages.
    session.ConvertToNative();
    GtkPrintSettings* kept =
        static_cast<wxGtkPrintNativeData*>(session.GetNativeData())->GetPrintConfig();
    EXPECT_EQ(gtk_print_settings_get_print_pages(kept), GTK_PRINT_PAGES_ALL);

    const auto expectWhole = [&](const char* how) {
        SCOPED_TRACE(how);
        const std::vector<std::wstring> paper = test::PaperPages(pdf);
        const int total = letter->TotalPages();
        ASSERT_EQ(paper.size(), static_cast<size_t>(2 * total)) << "the whole report, twice";
        // Collated or not, as GTK's dialog had it.
        const bool collated = Squeezed(paper[0]) != Squeezed(paper[1]);
        for (size_t i = 0; i < paper.size(); ++i)
            EXPECT_EQ(Squeezed(paper[i]),
                      PageText(*letter, static_cast<int>(collated ? i % total : i / 2) + 1))
                << "sheet " << i + 1;
        const test::PaperSheet sheet = test::PaperWords(pdf, 1);
        EXPECT_NEAR(sheet.width, 792, 1.0) << "not Letter landscape";
        EXPECT_NEAR(sheet.height, 612, 1.0) << "not Letter landscape";
    };
    // Print through the dialog, answered as it comes up (the file gone
    // first: GTK would ask whether to replace it).
    std::remove(pdf.c_str());
    test::DialogOffer offer;
    ASSERT_TRUE(test::PrintOnPaper(rich, {pdf}, session, true, 1, &offer));
    EXPECT_EQ(offer.paper, "na_letter");
    EXPECT_EQ(offer.orientation, GTK_PAGE_ORIENTATION_LANDSCAPE);
    EXPECT_EQ(offer.copies, 2);
    EXPECT_TRUE(offer.allPages);
    EXPECT_TRUE(offer.currentOffered) << "\"Current page\" (page 1) is not offered";
    expectWhole("printed through the dialog");
    // And by the print without the dialog (the ribbon's direct print, the
    // preview's): GTK prints into a file only through its dialog, which
    // comes up offering the same, and nothing hangs.
    std::remove(pdf.c_str());
    test::PrintDialogAnswer direct({pdf}, false);
    ASSERT_TRUE(PrintReport(nullptr, "Settings.qv", rich, session, false));
    ASSERT_TRUE(direct.Answered());
    EXPECT_EQ(direct.Offer().paper, "na_letter");
    EXPECT_EQ(direct.Offer().orientation, GTK_PAGE_ORIENTATION_LANDSCAPE);
    EXPECT_EQ(direct.Offer().copies, 2);
    EXPECT_TRUE(direct.Offer().allPages);
    expectWhole("printed without the dialog");
}

class ReportPreviewPrintTest : public test::StartedProgramTest {};

// The program's own Page Setup offers every sheet and orientation GTK
// offers; the one chosen lays out the preview and is the print dialog's.
TEST_F(ReportPreviewPrintTest, PageSetupChoosesTheSheetOfPreviewAndPrint) {
    test::ScopedGuiLanguage english;
    test::TempDir temp;
    CMainFrame& frame = *app.MainFrame();
    size_t offered = 0;
    {
        test::DialogScript script;
        script.Then([&](wxDialog* dialog) {
            auto* setup = dynamic_cast<CReportMarginsDlg*>(dialog);
            EXPECT_NE(setup, nullptr);
            if (!setup)
                return wxID_CANCEL;
            setup->TransferDataToWindow();
            EXPECT_EQ(setup->OrientationField()->GetCount(), 4u);
            offered = setup->PaperField()->GetCount();
            const auto sheets = OfferedSheets();
            for (size_t i = 0; i < sheets.size(); ++i)
                if (sheets[i].first == "iso_a5")
                    setup->PaperField()->SetSelection(static_cast<int>(i));
            setup->OrientationField()->SetSelection(1);
            setup->TransferDataFromWindow();
            return wxID_OK;
        });
        frame.RunCommand(cmd::kFilePrintSetup);
    }
    GList* papers = gtk_paper_size_get_paper_sizes(FALSE);
    EXPECT_EQ(offered, g_list_length(papers)) << "not every sheet GTK offers";
    g_list_free_full(papers, reinterpret_cast<GDestroyNotify>(gtk_paper_size_free));
    const auto report = frame.View().MakeReport();
    EXPECT_TRUE(report->PageSheet() == SheetNamed("iso_a5", true));

    // The print dialog offers the same sheet.
    const std::string pdf = temp.File("a5.pdf");
    test::PrintDialogAnswer answer({pdf}, true);
    frame.RunCommand(cmd::kFilePrint);
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(answer.Offer().paper, "iso_a5");
    EXPECT_EQ(answer.Offer().orientation, GTK_PAGE_ORIENTATION_LANDSCAPE);
    ASSERT_TRUE(test::PumpUntil(
        [&] { return test::PaperPages(pdf).size() == static_cast<size_t>(report->TotalPages()); }));
    const test::PaperSheet sheet = test::PaperWords(pdf, 1);
    EXPECT_GT(sheet.width, sheet.height);
    EXPECT_EQ(Squeezed(test::PaperPages(pdf)[0]), PageText(*report, 1));
}

// The preview shows page 3; its Print button's dialog offers "Current page",
// and choosing it prints page 3 alone.
TEST_F(ReportPreviewPrintTest, CurrentPageIsThePreviewsPage) {
    test::ScopedGuiLanguage english;
    test::TempDir temp;
    CMainFrame& frame = *app.MainFrame();
    frame.RunCommand(cmd::kFilePrintPreview);
    wxPreviewFrame* preview = test::AwaitPreviewFrame();
    ASSERT_NE(preview, nullptr);
    const auto report = frame.View().MakeReport();
    ASSERT_GE(report->TotalPages(), 3);
    const wxString third = report::ResFormat(46521, {3, report->TotalPages()});
    for (int i = 0; i < 2; ++i) {
        const wxString before = preview->GetStatusBar()->GetStatusText();
        test::SendKey(GDK_KEY_Page_Down);
        ASSERT_TRUE(
            test::PumpUntil([&] { return preview->GetStatusBar()->GetStatusText() != before; }));
    }
    ASSERT_EQ(preview->GetStatusBar()->GetStatusText(), third);

    const std::string pdf = temp.File("current.pdf");
    PaperRequest request{pdf};
    request.currentPage = true;
    test::PrintDialogAnswer answer(request, true);
    wxWindow* print = preview->FindWindow(wxID_PREVIEW_PRINT);
    ASSERT_NE(print, nullptr);
    test::SendClick(print->GetScreenRect().GetPosition() + print->GetSize() / 2);
    ASSERT_TRUE(test::PumpUntil([&] { return answer.Answered() && wxFileExists(pdf); }, 120000));
    EXPECT_TRUE(answer.Offer().currentOffered);
    // The file is whole once the job has ended.
    ASSERT_TRUE(test::PumpUntil([&] { return test::PaperPages(pdf).size() == 1; }, 30000));
    EXPECT_EQ(Squeezed(test::PaperPages(pdf)[0]), PageText(*report, 3));
    preview->Close();
    test::RunPendingEvents();
}

} // namespace
} // namespace qv
