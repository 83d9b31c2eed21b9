// How the report fits its texts, decided without a device: where a line
// breaks (the closing-mark rule among the cases), the sizes a text takes
// (never below six points on paper), and rows that grow with their texts,
// the pages following them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "document/ListFillers.h"
#include "platform/Utf8.h"
#include "tests/core/LanguageFixture.h"
#include "tests/core/ReportFullImage.h"
#include "view/report/ReportLayout.h"
#include "view/report/ReportTextFit.h"

namespace qv::test {
namespace {

using namespace report;

// Half-width cells of the report font at its own size, twips.
int Cells(int n) {
    return n * 80;
}

std::string Joined(const std::vector<std::wstring>& lines) {
    std::string out;
    for (const std::wstring& line : lines)
        out += (out.empty() ? "" : "|") + WideToUtf8(line);
    return out;
}

TEST(ReportTextFit, LinesBreakWhereTheyMayAndNeverBeforeAClosingMark) {
    struct Case {
        const wchar_t* text;
        int cells; // the line's width
        const char* lines;
    };
    const Case cases[] = {
        {L"abc def ghi", 7, "abc def|ghi"},
        {L"abc def ghi", 6, "abc|def|ghi"},
        {L" abc def", 5, " abc|def"},       // a cell's leading blank stays on line 1
        {L"abcdefghij", 4, "abcd|efgh|ij"}, // no place to break: where the line is full
        {L"D100/D200/D300", 10, "D100/D200/|D300"},
        {L"Alice, Bob, Carol", 12, "Alice, Bob,|Carol"}, // a comma stays with its word
        // Between Chinese or Japanese characters anywhere, but a closing mark
        // never begins a line: the character before it goes down with it.
        {L"設定を保存、次へ", 10, "設定を保|存、次へ"},
        {L"設定を保存した。完了", 8, "設定を保|存した。|完了"},
        {L"保存しました。", 12, "保存しまし|た。"},
        {L"温度（上限）です", 10, "温度（上|限）です"},
        {L"温度（上限）です", 12, "温度（上限）|です"},
        // An opening bracket never ends a line.
        {L"温度（上限）です", 6, "温度|（上|限）で|す"},
        {L"数据，已保存", 6, "数据，|已保存"},
        {L"值（最大）", 8, "值（最|大）"},
        // No place to end a line but before a closing mark: the character
        // before it goes down with it, one character left on the line.
        {L"No.", 2, "N|o."},
        {L"Nr.:", 2, "N|r.:"},
        // Nor that: the mark stays with its character, past the line's end.
        {L"N.", 1, "N."},
        {L"N.ab", 1, "N.|a|b"},
        // A blank between does not part them: the blank goes at the break.
        {L"integer [x] >=-1", 12, "integer|[x] >=-1"},
        {L"ab ( cd )", 6, "ab|( cd )"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Joined(BreakLines(c.text, Cells(c.cells), 0)), c.lines)
            << WideToUtf8(c.text) << " in " << c.cells << " cells";
}

// No line of any broken text begins with a closing mark or ends with an
// opening one, at any width that holds the longest run the rule keeps
// together ("（值）。", four characters).
TEST(ReportTextFit, NoWidthPutsAClosingMarkFirstOnALine) {
    const std::wstring text = L"（温度）、湿度。設定「上限」：値！確認？完了）。数据，（值）。";
    for (int cells = 8; cells <= 40; ++cells) {
        const std::vector<std::wstring> lines = BreakLines(text, Cells(cells), 0);
        std::wstring all;
        for (size_t i = 0; i < lines.size(); ++i) {
            all += lines[i];
            EXPECT_LE(TextCells(lines[i]), cells) << cells << ": " << WideToUtf8(lines[i]);
            if (i > 0) {
                EXPECT_FALSE(ClosingMark(lines[i].front())) << cells << ": " << Joined(lines);
            }
            if (i + 1 < lines.size()) {
                EXPECT_FALSE(OpeningMark(lines[i].back())) << cells << ": " << Joined(lines);
            }
        }
        EXPECT_EQ(all, text) << cells;
    }
}

// A word is what no line may break inside: "No." is one, a wide character
// with the marks that keep to it another.
TEST(ReportTextFit, AWordEndsWhereALineMayEnd) {
    const struct {
        const wchar_t* text;
        int cells;
    } cases[] = {
        {L"No.", 3}, {L"  1 ", 1}, {L"Combination (AND/OR)", 11}, {L"設定（上限）です", 4},
        {L"a b", 1}, {L"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WidestWord(c.text), c.cells) << WideToUtf8(c.text);
}

// A table's "No." heading, 300 twips of column on A4, is whole in its cell:
// the word takes the room kept off the outline rather than break.
TEST(ReportTextFit, ANarrowHeadingIsOneWordInItsCell) {
    const double xScale = ColumnScale(Margins());
    for (const wchar_t* text : {L"No.", L"128"}) {
        ReportPage page(5, xScale);
        page.PrintCell(text, 0, kWhite, kBlack, 0, 300, 2, 1);
        const PrintRecord& cell = page.Records().front();
        EXPECT_TRUE(cell.lines.empty()) << WideToUtf8(text) << " broken: " << Joined(cell.lines);
        EXPECT_EQ(cell.rows, 1) << WideToUtf8(text);
        EXPECT_EQ(cell.padding, 0) << WideToUtf8(text);
        EXPECT_LE(CellsWidth(TextCells(text), cell.size), TextRoom(cell, xScale));
    }
    // A word that fits with the room keeps it; so does one too wide either way.
    ReportPage page(5, xScale);
    page.PrintCell(L"  1 ", 0, kWhite, kBlack, 0, 300, 2, 1);
    page.PrintCell(L"WWWWWW", 0, kWhite, kBlack, 300, 600, 2, 1);
    EXPECT_EQ(page.Records()[0].padding, kCellPadding);
    EXPECT_EQ(page.Records()[1].padding, kCellPadding);
    EXPECT_FALSE(page.Records()[1].lines.empty());
}

TEST(ReportTextFit, ATextShrinksToSixPointsThenBreaksAndItsRowGrows) {
    struct Case {
        int chars; // "W"s in a place 40 cells wide
        double points;
        int lines, rows;
    };
    const Case cases[] = {
        {40, 8, 1, 1},   {42, 7.6, 1, 1},
        {45, 6.8, 1, 1}, {53, 6, 1, 1}, // the smallest readable size, still on one line
        {54, 8, 2, 2},                  // too wide at six points: broken, its row two lines high
        {150, 6, 3, 2},                 // three lines fit two rows only at six points
    };
    for (const Case& c : cases) {
        const TextFit fit = FitText(std::wstring(static_cast<size_t>(c.chars), L'W'), Cells(40));
        EXPECT_DOUBLE_EQ(SizePoints(fit.size), c.points) << c.chars;
        EXPECT_EQ(fit.Lines(), c.lines) << c.chars;
        EXPECT_EQ(fit.rows, c.rows) << c.chars;
    }
}

// A sheet that takes the report smaller gets larger sizes in the report's
// own points: none of them below six points on the sheet, the report font
// eight where the sheet leaves it at least six.
TEST(ReportTextFit, EverySizeOnASheetIsAtLeastSixPointsOnIt) {
    struct Case {
        const char* sheet;
        double scale; // of the report's twips on it
        double points;
        int sizes;
    };
    const Case cases[] = {
        {"A4", 1, 8, 6},
        {"Letter", 0.93, 8, 4},
        {"A4 landscape, A5", 0.6615, 6 / 0.6615, 1},
        {"A6", 0.45, 6 / 0.45, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        const TextSizes sizes = SizesOnSheet(c.scale);
        EXPECT_NEAR(sizes.points, c.points, 1e-9);
        EXPECT_EQ(sizes.count, c.sizes);
        for (int s = 0; s < sizes.count; ++s)
            EXPECT_GE(sizes.Points(s) * c.scale, 6 - 1e-9) << "size " << s;
    }
    // What fits one line at six points on A4 takes two at six on the sheet.
    const std::wstring text(53, L'W');
    const TextFit a4 = FitText(text, Cells(40));
    EXPECT_EQ(a4.Lines(), 1);
    const TextSizes small = SizesOnSheet(0.6615);
    const TextFit fit = FitText(text, Cells(40), true, small);
    EXPECT_EQ(fit.Lines(), 2);
    EXPECT_EQ(fit.rows, 2);
    for (const std::wstring& line : fit.lines)
        EXPECT_LE(small.Width(TextCells(line), fit.size), Cells(40));
}

// On a sheet smaller than A5 the smallest readable size is taller than a
// report line: a text on one line takes two of them, and its row holds it.
TEST(ReportTextFit, OnASmallSheetAOneLineTextTakesTheRowsItsFontNeeds) {
    const struct {
        const char* sheet;
        Sheet on;
        int rows;
    } cases[] = {
        {"A4", {11906, 16838}, 1},
        {"A5", {8391, 11906}, 1},
        {"A6", {5953, 8391}, 2},
        {"Postcard", {5669, 8391}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        const TextSizes sizes = SizesOnSheet(PlaceOnSheet(c.on, Margins()).scale);
        const TextFit fit = FitText(L"Port", Cells(40), true, sizes);
        EXPECT_TRUE(fit.lines.empty());
        EXPECT_EQ(fit.rows, c.rows);
        EXPECT_LE(sizes.Pitch(fit.size), fit.rows * kLineHeight);
    }
}

// A line that is one character and the closing marks after it.
bool OneCharacterAndItsMarks(const std::wstring& line) {
    return !line.empty() && std::all_of(line.begin() + 1, line.end(), ClosingMark);
}

class ReportTextFitPages : public ::testing::TestWithParam<Language> {
protected:
    ScopedLanguage language{GetParam()};
};

// The report of every field at its full length (a mail to sixteen recipients
// of the longest names among it), on each sheet: no text below six points on
// the sheet, each broken text in lines that fit its place, every row on its
// page, and the settings pages holding every text they hold on A4.
TEST_P(ReportTextFitPages, NoTextBelowSixPointsAndTallRowsMoveThePageBreaks) {
    const Language& lang = GetParam();
    auto image = std::make_unique<ImageBlocks>();
    fullreport::FillFullReport(*image, lang.codePage, std::string(lang.module) == kEnglish.module,
                               fullreport::Fields::Full, fullreport::Variant::A);
    const Report a4(*image, lang.codePage, L"Settings.qv");
    // The sheets the pages of fixed lines take.
    const auto fixedSheets = [](const Report& report) {
        int sheets = 0;
        for (int p = 1; p <= 4; ++p)
            sheets += report.Layout().FixedSheets(p);
        return sheets;
    };
    const auto settingsTexts = [&](const Report& report) {
        std::multiset<std::wstring> texts;
        for (int p = 1; p <= fixedSheets(report); ++p) {
            const ReportPage page = report.BuildPage(p);
            for (const PrintRecord& r : page.Records())
                if (r.kind != PrintRecord::Kind::Heading && r.kind != PrintRecord::Kind::Rule)
                    texts.insert(r.text);
        }
        return texts;
    };
    const struct {
        const char* name;
        Sheet sheet;
    } sheets[] = {{"A4", {11906, 16838}},    {"A4 landscape", {16838, 11906}},
                  {"A5", {8391, 11906}},     {"Letter", {12240, 15840}},
                  {"A3", {16838, 23811}},    {"A6", {5953, 8391}},
                  {"Postcard", {5669, 8391}}};
    for (const auto& on : sheets) {
        SCOPED_TRACE(on.name);
        const std::shared_ptr<const Report> laidOut = a4.OnSheet(on.sheet);
        const Report& report = *laidOut;
        const double scale = PlaceOnSheet(on.sheet, report.PageMargins()).scale;
        EXPECT_EQ(settingsTexts(report), settingsTexts(a4)) << "a settings page lost a text";
        const PageLayout& layout = report.Layout();
        int grown = 0, broken = 0;
        bool sixteen = false;
        for (int p = 1; p <= report.TotalPages(); ++p) {
            const ReportPage page = report.BuildPage(p);
            // A grown row pushes the rows below it down: no two cells share a place.
            const std::vector<PrintRecord>& records = page.Records();
            for (size_t i = 0; i < records.size(); ++i)
                for (size_t j = i + 1; j < records.size(); ++j) {
                    const PrintRecord &a = records[i], &b = records[j];
                    if (a.kind == PrintRecord::Kind::Cell && b.kind == PrintRecord::Kind::Cell) {
                        EXPECT_FALSE(a.line < b.line + b.rows && b.line < a.line + a.rows &&
                                     a.left < b.right && b.left < a.right)
                            << lang.module << " page " << p << ": \"" << WideToUtf8(a.text)
                            << "\" and \"" << WideToUtf8(b.text) << "\" overlap";
                    }
                }
            for (const PrintRecord& r : page.Records()) {
                if (r.kind == PrintRecord::Kind::Rule)
                    continue;
                const std::string where = std::string(lang.module) + " page " + std::to_string(p) +
                                          " \"" + WideToUtf8(r.text) + "\"";
                EXPECT_GE(layout.sizes.Points(r.size) * scale, 6.0 - 1e-9) << where;
                broken += !r.lines.empty();
                grown += r.rows > 1;
                // Every row inside the page's lines: on a sheet of fixed lines
                // a few lines too many come closer together; the rest goes on
                // to the next sheet.
                if (r.kind != PrintRecord::Kind::Heading) {
                    EXPECT_GE(r.line, layout.FirstLine(p)) << where;
                    EXPECT_LE((r.line + r.rows - layout.FirstLine(p)) * page.LinePitch(),
                              layout.linesPerPage * kLineHeight + 1e-6)
                        << where;
                }
                for (size_t i = 0; i < r.lines.size(); ++i) {
                    // A line may run past its place only where a closing
                    // mark keeps to the one character before it.
                    if (!OneCharacterAndItsMarks(r.lines[i])) {
                        EXPECT_LE(layout.sizes.Width(TextCells(r.lines[i]), r.size),
                                  TextRoom(r, layout.xScale))
                            << where;
                    }
                    if (i > 0) {
                        EXPECT_FALSE(ClosingMark(r.lines[i].front()))
                            << where << " breaks before a closing mark";
                    }
                }
                if (r.text == L" " + RecipientNames(image->users, 0xFFFF, lang.codePage)) {
                    sixteen = true;
                    EXPECT_GT(r.rows, 2) << where;
                }
            }
        }
        EXPECT_TRUE(sixteen);
        EXPECT_GT(broken, 0);
        EXPECT_GT(grown, 0);
        // Each mail page holds as many rows as it has lines for, no more.
        EXPECT_GT(layout.mailPages, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ReportTextFitPages, ::testing::ValuesIn(kAllLanguages),
                         [](const auto& info) { return std::string(info.param.module); });

} // namespace
} // namespace qv::test
