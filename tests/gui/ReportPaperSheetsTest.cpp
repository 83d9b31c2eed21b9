// The report on every sheet a user chooses in GTK's print dialog: the sheet,
// its orientation and the pages per side chosen in the dialog's Page Setup
// tab, printed through GTK's file printer into a PDF and read back. Each
// sheet holds the pages asked for, each page its texts as the preview lays
// them out for that sheet, each page inside its own cell and inside the
// sheet's margins; the report at its own size wherever its columns have
// room, in the sheet's middle. The session keeps the choices, not the pages
// asked.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <wx/gtk/print.h>
#include <wx/print.h>

#include "document/QuorvelDoc.h"
#include "platform/Utf8.h"
#include "tests/core/DocFixtures.h"
#include "tests/core/ReportFixtures.h"
#include "tests/core/ReportTableRichImage.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PaperPrint.h"
#include "view/ReportPrintout.h"
#include "view/report/ReportTableText.h"
#include "view/report/ReportText.h"

namespace qv {
namespace {

using report::PrintRecord;
using test::PaperRequest;
using test::SheetNamed;
using test::Squeezed;

constexpr unsigned kStrPageHeading = 46520; // Page %d/%d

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
        std::remove(pdf.c_str()); // GTK would ask whether to replace a kept one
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
                expected += test::PreviewText(*laidOut, pages[i]);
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
                EXPECT_LE(bottom * laidOut->BuildPage(pages[first]).LinePitch(),
                          place.lines * report::kLineHeight + 1e-6);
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

constexpr int kDpi = 150; // of the sheets' pixels read

bool Dark(const test::PaperPixels& sheet, int x, int y) {
    const unsigned char* px = sheet.At(x, y);
    return px[0] < 128 && px[1] < 128 && px[2] < 128;
}

// The heading's rule, as wide as the columns, on the sheet below the top
// margin: where it begins and ends and how far down it is, points.
struct Rule {
    double left = 0, right = 0, y = 0;
};
Rule RuleOnPaper(const test::PaperPixels& sheet, double top) {
    const int dpi = kDpi;
    const auto dark = [&](int x, int y) { return Dark(sheet, x, y); };
    int best = 0, from = 0, at = 0;
    const int first = static_cast<int>(top * dpi / 72), last = first + 40 * dpi / 72;
    for (int y = std::max(0, first); y < std::min(sheet.height, last); ++y)
        for (int x = 0, run = 0; x < sheet.width; ++x) {
            run = dark(x, y) ? run + 1 : 0;
            if (run > best) {
                best = run;
                from = x + 1 - run;
                at = y;
            }
        }
    return {from * 72.0 / dpi, (from + best) * 72.0 / dpi, (at + 0.5) * 72.0 / dpi};
}

// How far down a word's box its ink reaches above `above` (points), as a
// part of the box's height: a word cut at the bottom of its place has no ink
// in the lower part.
double InkDown(const test::PaperPixels& sheet, const test::PaperWord& w, double above) {
    const auto px = [](double points) { return static_cast<int>(points * kDpi / 72); };
    int lowest = px(w.yMin);
    for (int y = px(w.yMin); y < std::min(px(std::min(w.yMax, above)), sheet.height); ++y)
        for (int x = px(w.xMin); x <= std::min(px(w.xMax), sheet.width - 1); ++x)
            if (Dark(sheet, x, y))
                lowest = y;
    return (lowest + 1 - w.yMin * kDpi / 72) / ((w.yMax - w.yMin) * kDpi / 72);
}

// The number of pages the heading of the sheet's first page gives ("Page 1/N").
int PagesOnPaper(const test::PaperSheet& sheet) {
    for (const test::PaperWord& w : sheet.words)
        if (w.text.rfind(L"1/", 0) == 0)
            return std::stoi(w.text.substr(2));
    return 0;
}

// Every sheet with room for the report's columns takes it at its own size,
// eight points on paper, in the middle of the sheet, as many lines to a page
// as its height holds; a narrower one takes it scaled down to its side
// margins, never below six points, a text whose font is then taller than a
// report line taking two. Every word inside every margin, page 1 too; no
// heading cell breaks before a closing mark; a sheet at the report's size
// has no more pages than its lines need beside portrait's. One print each.
TEST_F(ReportPaperSheetsTest, EachSheetTakesTheReportAtItsSizeInItsMiddleInsideItsMargins) {
    const struct {
        const char* paper;
        bool landscape;
        bool ownSize; // room for the columns: the report at its own size
    } sheets[] = {
        // A4 portrait first: its report font is eight points on paper, which
        // says how high a word's box is for a point of its size.
        {"iso_a4", false, true}, {"iso_a4", true, true},   {"na_letter", true, true},
        {"iso_a3", false, true}, {"iso_a6", false, false}, {"jpn_hagaki", false, false},
    };
    const auto rich = RichReport();
    const double margin = 20 / 25.4 * 72; // the user's margins, points
    double heightPerPoint = 0;
    for (const auto& chosen : sheets) {
        const std::string name =
            std::string(chosen.paper) + (chosen.landscape ? " landscape" : " portrait");
        SCOPED_TRACE(name);
        const report::Sheet sheet = SheetNamed(chosen.paper, chosen.landscape);
        const auto laidOut = rich->OnSheet(sheet);
        // QV_REPORT_PDF_DIR keeps the files for a look.
        const char* keep = std::getenv("QV_REPORT_PDF_DIR");
        const std::string file =
            std::string("sheet-") + chosen.paper + (chosen.landscape ? "-landscape" : "") + ".pdf";
        const std::string pdf = keep ? std::string(keep) + "/" + file : temp.File(file);
        std::remove(pdf.c_str()); // GTK would ask whether to replace a kept one
        PaperRequest request{pdf, "1-2"};
        request.paper = chosen.paper;
        request.orientation = chosen.landscape ? 1 : 0;
        wxPrintData data;
        test::ChooseFilePrinter(data, pdf);
        ASSERT_TRUE(test::PrintOnPaper(rich, request, data, true));
        const std::vector<std::wstring> paper = test::PaperPages(pdf);
        ASSERT_EQ(paper.size(), 2u);

        for (int p = 1; p <= 2; ++p) {
            SCOPED_TRACE("page " + std::to_string(p));
            EXPECT_EQ(Squeezed(paper[static_cast<size_t>(p - 1)]), test::PreviewText(*laidOut, p));
            const test::PaperSheet words = test::PaperWords(pdf, p);
            ASSERT_GT(words.words.size(), 5u);
            ASSERT_NEAR(words.width, sheet.width / 20.0, 1.0) << "not the sheet chosen";
            ASSERT_NEAR(words.height, sheet.height / 20.0, 1.0) << "not the sheet chosen";

            // The report font's size on paper: most words are in it.
            std::vector<double> heights;
            for (const test::PaperWord& w : words.words)
                heights.push_back(w.yMax - w.yMin);
            std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
            if (heightPerPoint == 0)
                heightPerPoint = heights[heights.size() / 2] / report::kReportPoints;
            // Eight points where the report has its size, else six, the least.
            const double points = chosen.ownSize ? report::kReportPoints : report::kSmallestPoints;
            EXPECT_NEAR(heights[heights.size() / 2] / heightPerPoint, points, 0.3)
                << "the report font on paper, points";

            // The columns as wide as on A4 where they have room, else as the
            // side margins leave; in the middle, inside both margins.
            const test::PaperPixels pixels = test::PaperRaster(pdf, p, kDpi);
            ASSERT_GT(pixels.width, 0);
            const Rule rule = RuleOnPaper(pixels, margin);
            const double left = rule.left, right = rule.right;
            const double columns = chosen.ownSize ? 595.276 - 2 * margin : words.width - 2 * margin;
            EXPECT_NEAR(right - left, columns, 1.5) << "the columns' width";
            EXPECT_NEAR(left, words.width - right, 1.5) << "not in the middle";
            EXPECT_GE(left, margin - 1) << "in the left margin";
            EXPECT_LE(right, words.width - margin + 1) << "in the right margin";

            // Every word inside every margin, off the heading's rule; no two
            // on top of each other.
            for (const test::PaperWord& w : words.words) {
                const std::string word = WideToUtf8(w.text);
                EXPECT_FALSE(w.yMin < rule.y - 0.5 && w.yMax > rule.y + 0.5)
                    << "\"" << word << "\" on the heading's rule";
                // The heading whole above its rule: "Settings.qv" and "Page"
                // reach below their letters' line.
                if (w.yMin < rule.y && (w.text == L"Settings.qv" || w.text == L"Page")) {
                    EXPECT_GT(InkDown(pixels, w, rule.y - 0.5), 0.75)
                        << "\"" << word << "\" is cut at its foot";
                }
                EXPECT_GE(w.xMin, margin - 1) << "\"" << word << "\" in the left margin";
                EXPECT_LE(w.xMax, words.width - margin + 1)
                    << "\"" << word << "\" in the right margin";
                EXPECT_GE(w.yMin, margin - 1) << "\"" << word << "\" in the top margin";
                EXPECT_LE(w.yMax, words.height - margin + 1)
                    << "\"" << word << "\" is " << (words.height - w.yMax) / 72 * 25.4
                    << " mm from the bottom edge";
            }
            for (size_t i = 0; i < words.words.size(); ++i)
                for (size_t j = i + 1; j < words.words.size(); ++j) {
                    const test::PaperWord &a = words.words[i], &b = words.words[j];
                    const double across = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
                    const double down = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
                    EXPECT_FALSE(across > 0.5 && down > 0.5)
                        << "\"" << WideToUtf8(a.text) << "\" and \"" << WideToUtf8(b.text)
                        << "\" on top of each other";
                }

            // A heading cell's words: its lines as the report breaks them,
            // none beginning with a closing mark ("No." whole).
            const report::ReportPage page = laidOut->BuildPage(p);
            for (const PrintRecord& r : page.Records()) {
                if (r.kind != PrintRecord::Kind::Cell ||
                    r.background != report::tables::kHeadingFill)
                    continue;
                std::map<long, std::wstring> lines; // by the words' middle, tenths of a point
                for (const test::PaperWord* w :
                     test::WordsIn(words, test::CellBox(*laidOut, p, r))) {
                    const long y = std::lround((w->yMin + w->yMax) * 5);
                    auto near = std::find_if(lines.begin(), lines.end(), [&](const auto& l) {
                        return std::abs(l.first - y) < 20;
                    });
                    (near == lines.end() ? lines[y] : near->second) += w->text;
                }
                std::wstring whole;
                for (const auto& [y, line] : lines) {
                    EXPECT_FALSE(!whole.empty() && report::ClosingMark(line.front()))
                        << "the heading \"" << WideToUtf8(r.text) << "\" breaks before \""
                        << WideToUtf8(line) << "\"";
                    whole += line;
                }
                EXPECT_EQ(whole, Squeezed(report::ShownText(r)));
                if (r.lines.empty()) {
                    EXPECT_EQ(lines.size(), 1u)
                        << "the heading \"" << WideToUtf8(r.text) << "\" is not on one line";
                }
            }
        }

        // As many pages as the sheet's lines need: at the report's own size,
        // no more than a portrait sheet's pages each take of them.
        const int pages = PagesOnPaper(test::PaperWords(pdf, 1));
        EXPECT_EQ(pages, laidOut->TotalPages());
        if (chosen.ownSize) {
            const auto portrait = rich->OnSheet(SheetNamed(chosen.paper, false));
            const int portraitLines = portrait->Layout().linesPerPage;
            const int lines = laidOut->Layout().linesPerPage;
            EXPECT_LE(pages, portrait->TotalPages() * ((portraitLines + lines - 1) / lines))
                << "pages against " << portrait->TotalPages() << " in portrait";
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
            EXPECT_EQ(
                Squeezed(paper[i]),
                test::PreviewText(*letter, static_cast<int>(collated ? i % total : i / 2) + 1))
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

} // namespace
} // namespace qv
