// Where the report stands on each sheet: at its own size wherever its
// columns have room, in the middle of the room between the side margins, as
// many lines to a page as the sheet's height holds; scaled down only on a
// sheet narrower than that. The pages of fixed lines keep every line they
// hold on A4, on as many sheets as they need, and each page keeps the bottom
// margin. A page on one sheet is found again on another.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "platform/Utf8.h"
#include "tests/core/LanguageFixture.h"
#include "tests/core/ReportFixtures.h"
#include "tests/core/ReportTableRichImage.h"
#include "view/report/ReportLayout.h"
#include "view/report/ReportSheet.h"
#include "view/report/ReportText.h"

namespace qv::report {
namespace {

TEST(ReportSheetTest, EachSheetPlacesTheReportInsideItsMargins) {
    const Margins m; // 20 mm each
    const int margin = HundredthsMmToTwips(2000);
    // The columns as drawn on A4: they end at the right margin.
    const int columns = 11906 - 2 * margin;
    const auto byWidth = [&](int width) { return (width - 2 * margin) / double(columns); };
    const auto centred = [&](int width) { return (width - columns) / 2; };
    const struct {
        const char* name;
        Sheet sheet;
        double scale;
        int left;
        int lines;
    } cases[] = {
        {"A4", {11906, 16838}, 1.0, margin, 49},
        {"A3", {16838, 23811}, 1.0, centred(16838), 73},
        {"Letter", {12240, 15840}, 1.0, centred(12240), 45},
        {"Legal", {12240, 20160}, 1.0, centred(12240), 60},
        // A wider sheet takes the report at its own size, its height the lines.
        {"A4 landscape", {16838, 11906}, 1.0, centred(16838), 31},
        {"Letter landscape", {15840, 12240}, 1.0, centred(15840), 33},
        {"A5 landscape", {11906, 8391}, 1.0, margin, 19},
        // Narrower than the columns: their width decides, both side margins
        // kept; the height then holds more lines of the smaller report, and
        // where its font is taller than a line, a text takes two.
        {"A5", {8391, 11906}, byWidth(8391), margin, 51},
        {"A6", {5953, 8391}, byWidth(5953), margin, 54},
        {"Postcard", {5669, 8391}, byWidth(5669), margin, 58},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SheetPlace place = PlaceOnSheet(c.sheet, m);
        EXPECT_NEAR(place.scale, c.scale, 1e-3);
        EXPECT_NEAR(place.left, c.left, 1);
        EXPECT_EQ(place.top, margin);
        EXPECT_EQ(place.lines, c.lines);
        // The columns in the middle: as far from either edge, inside both margins.
        const double right = c.sheet.width - (place.left + columns * place.scale);
        EXPECT_NEAR(place.left, right, 1) << "not centred";
        EXPECT_GE(right, margin - 1);
        // The last line's text inside the bottom margin, and no room for one more.
        const TextSizes sizes = SizesOnSheet(place.scale);
        const int rows = (sizes.Pitch(0) + kLineHeight - 1) / kLineHeight;
        const auto textEnd = [&](int lines) {
            return place.top +
                   (HeadingHeight(sizes) + (lines - rows) * kLineHeight + sizes.Pitch(0)) *
                       place.scale;
        };
        EXPECT_LE(textEnd(place.lines), c.sheet.height - margin);
        EXPECT_GT(textEnd(place.lines + 1), c.sheet.height - margin);
        // The report font at its own size wherever the report is; never
        // below six points on the sheet.
        EXPECT_GE(sizes.Points(sizes.count - 1) * place.scale, 6 - 1e-9);
        if (c.scale == 1.0) {
            EXPECT_EQ(sizes.points, kReportPoints);
        }
    }
}

TEST(ReportSheetTest, ANarrowSheetOnlyScalesTheReportToItsWidth) {
    const Margins m;
    // Taller than A4 and as narrow as A5: the width decides the scale, the
    // height then holds more lines of the smaller report.
    const SheetPlace tall = PlaceOnSheet({8391, 23811}, m);
    const SheetPlace a5 = PlaceOnSheet({8391, 11906}, m);
    const int margin = HundredthsMmToTwips(2000);
    EXPECT_NEAR(tall.scale, (8391 - 2 * margin) / double(11906 - 2 * margin), 1e-3);
    EXPECT_EQ(tall.scale, a5.scale);
    EXPECT_NEAR(tall.lines - a5.lines, (23811 - 11906) / tall.scale / kLineHeight, 1);
}

// Margins wider than the report's narrowest columns leave them running past
// the right margin on A4: A4 keeps its place and scale all the same.
TEST(ReportSheetTest, MarginsTooWideForTheColumnsKeepA4AsItWas) {
    Margins m;
    m.right = 16000; // 160 mm
    ASSERT_GT(HundredthsMmToTwips(m.left) + kReportWidth * ColumnScale(m),
              11906 - HundredthsMmToTwips(m.right));
    const SheetPlace a4 = PlaceOnSheet({11906, 16838}, m);
    EXPECT_EQ(a4.scale, 1.0);
    EXPECT_EQ(a4.left, HundredthsMmToTwips(m.left));
}

// A page of fixed lines on sheets of ten lines: whole on one sheet while its
// rows fit there no closer than kClosestRows, else broken where a sheet is
// full, a row ending exactly on the last line kept; a block after a blank
// line that would begin low on a sheet begins the next.
TEST(ReportSheetTest, APageOfFixedLinesBreaksWhereItsSheetIsFull) {
    const struct {
        const char* name;
        int rows; // of one line each, 0 to rows - 1
        std::vector<int> blank;
        std::vector<int> starts;
        double pitch; // of the first sheet, in lines
    } cases[] = {
        {"ends on the last line", 10, {}, {0}, 1},
        {"one line over: its rows closer", 11, {}, {0}, 0.9},
        {"two over: a second sheet", 12, {}, {0, 10}, 1},
        {"a block begins low", 12, {6}, {0, 7}, 1},
        {"a block begins high", 12, {3}, {0, 10}, 1},
        {"the second sheet ends on its last line", 30, {}, {0, 10, 20}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportPage page(1);
        for (int line = 0; line < c.rows; ++line)
            if (std::find(c.blank.begin(), c.blank.end(), line) == c.blank.end())
                page.PrintText(100 + line, L"x", kWhite, kBlack, 0);
        std::vector<int> expected;
        for (int start : c.starts)
            expected.push_back(100 + start);
        EXPECT_EQ(page.SheetStarts(100, 10), expected);
        if (c.starts.size() == 1) {
            EXPECT_NEAR(page.RowPitch(100, 10), c.pitch * kLineHeight, 1e-9);
        }
    }
}

// Rows grown by a long text: the page that ends exactly on its last line
// stays on one sheet, as on A4 it always did.
TEST(ReportSheetTest, GrownRowsEndingOnTheLastLineStayOnOneSheet) {
    ReportPage page(1);
    const std::wstring longText(150, L'W'); // two rows in forty cells
    page.PrintText(0, L"x", kWhite, kBlack, 0);
    page.PrintText(1, longText, kWhite, kBlack, 0, 40 * 80 + kTextIndent + kFitSlack);
    for (int line = 2; line < 8; ++line)
        page.PrintText(line, L"x", kWhite, kBlack, 0);
    page.FlowLines();
    ASSERT_EQ(page.EndLine(0), 9);
    EXPECT_EQ(page.SheetStarts(0, 9), std::vector<int>{0});
    EXPECT_EQ(page.RowPitch(0, 9), kLineHeight);
    EXPECT_EQ(page.SheetStarts(0, 6), (std::vector<int>{0, 6}));
}

std::shared_ptr<const Report> RichReport() {
    CQuorvelDoc doc(kCodePageJapanese);
    test::FillSettingsPages(doc.Blocks());
    test::tablepages::FillRichReport(doc.Blocks());
    return std::make_shared<const Report>(doc.Blocks(), kCodePageJapanese, L"Settings.qv");
}

struct NamedSheet {
    const char* name;
    Sheet sheet;
};
const NamedSheet kSheets[] = {
    {"A4", {11906, 16838}},          {"A4 landscape", {16838, 11906}},
    {"Letter", {12240, 15840}},      {"Letter landscape", {15840, 12240}},
    {"A3", {16838, 23811}},          {"A5", {8391, 11906}},
    {"A5 landscape", {11906, 8391}}, {"A6", {5953, 8391}},
    {"Postcard", {5669, 8391}},
};

// Each page keeps the bottom margin: its rows end on its last line, a page
// of fixed lines a little longer drawn with its rows closer together; and
// the pages of fixed lines hold every text they hold on A4.
TEST(ReportSheetTest, EveryPageKeepsTheBottomMarginAndNothingIsLost) {
    test::ScopedLanguage language(test::kEnglish);
    const auto a4 = RichReport();
    const auto fixedTexts = [](const Report& report) {
        std::multiset<std::wstring> texts;
        int sheets = 0;
        for (int p = 1; p <= 4; ++p)
            sheets += report.Layout().FixedSheets(p);
        for (int p = 1; p <= sheets; ++p) {
            const ReportPage page = report.BuildPage(p);
            for (const PrintRecord& r : page.Records())
                if (r.kind == PrintRecord::Kind::Text || r.kind == PrintRecord::Kind::Cell)
                    texts.insert(r.text);
        }
        return texts;
    };
    for (const NamedSheet& on : kSheets) {
        SCOPED_TRACE(on.name);
        const auto report = a4->OnSheet(on.sheet);
        const PageLayout& layout = report->Layout();
        EXPECT_EQ(fixedTexts(*report), fixedTexts(*a4)) << "a page of fixed lines lost a text";
        for (int p = 1; p <= report->TotalPages(); ++p) {
            const ReportPage page = report->BuildPage(p);
            const int rows = page.EndLine(layout.FirstLine(p)) - layout.FirstLine(p);
            EXPECT_LE(rows * page.LinePitch(), layout.linesPerPage * kLineHeight + 1e-6)
                << "page " << p << " runs into the bottom margin";
            EXPECT_GE(page.LinePitch(), kClosestRows * kLineHeight - 1e-6) << "page " << p;
            // The page's number whole in its place, the sheet's font however large.
            for (const PrintRecord& r : page.Records())
                if (r.kind == PrintRecord::Kind::Heading && r.left > 0) {
                    EXPECT_EQ(r.text, ResFormat(46520, {p, report->TotalPages()}));
                    EXPECT_LE(layout.sizes.Width(TextCells(r.text), r.size),
                              TextRoom(r, layout.xScale))
                        << "page " << p << ": \"" << WideToUtf8(r.text) << "\" is cut";
                    EXPECT_EQ(r.right, kReportWidth);
                }
        }
    }
}

// The texts of the first row a page shows that it holds alone: on a table
// page its first entry's (the section's title and heading come on each of
// its pages).
std::wstring FirstRow(const Report& report, int p) {
    const ReportPage page = report.BuildPage(p);
    std::map<int, std::map<int, std::wstring>> rows; // line, left: text
    int fixedSheets = 0;
    for (int own = 1; own <= 4; ++own)
        fixedSheets += report.Layout().FixedSheets(own);
    const bool entries = p > fixedSheets;
    for (const PrintRecord& r : page.Records())
        if ((r.kind == PrintRecord::Kind::Text && !entries) ||
            (r.kind == PrintRecord::Kind::Cell && (!entries || r.background == kWhite)))
            rows[r.line][r.left] += r.text;
    std::wstring out;
    if (!rows.empty())
        for (const auto& [left, text] : rows.begin()->second)
            out += text + L"|";
    return out;
}

bool ShowsRow(const Report& report, int p, const std::wstring& row) {
    const ReportPage page = report.BuildPage(p);
    std::map<int, std::map<int, std::wstring>> rows;
    for (const PrintRecord& r : page.Records())
        if (r.kind == PrintRecord::Kind::Text || r.kind == PrintRecord::Kind::Cell)
            rows[r.line][r.left] += r.text;
    for (const auto& [line, texts] : rows) {
        std::wstring out;
        for (const auto& [left, text] : texts)
            out += text + L"|";
        if (out == row)
            return true;
    }
    return false;
}

// The page a preview showed, laid out on another sheet: the page there that
// holds the first row it showed; on the same sheet, the same page.
TEST(ReportSheetTest, APageIsFoundAgainOnAnotherSheet) {
    test::ScopedLanguage language(test::kEnglish);
    const auto a4 = RichReport();
    for (const NamedSheet& on : kSheets) {
        SCOPED_TRACE(on.name);
        const auto other = a4->OnSheet(on.sheet);
        const auto again = other->OnSheet(on.sheet);
        for (int p = 1; p <= other->TotalPages(); ++p)
            EXPECT_EQ(again->PageHolding(*other, p), p) << "page " << p << " on the same sheet";
        for (const auto& [from, to] : {std::make_pair(a4, other), std::make_pair(other, a4)})
            for (int p = 1; p <= from->TotalPages(); ++p) {
                const std::wstring row = FirstRow(*from, p);
                const int q = to->PageHolding(*from, p);
                ASSERT_GE(q, 1);
                ASSERT_LE(q, to->TotalPages());
                EXPECT_TRUE(ShowsRow(*to, q, row))
                    << "page " << p << " of " << from->TotalPages() << " is not page " << q
                    << " of " << to->TotalPages() << ": " << WideToUtf8(row);
            }
    }
}

} // namespace
} // namespace qv::report
