// What one page of the printed settings report draws, as plain records: the
// section printers fill a page, a painter draws it on any device. Lengths are
// twips; lines are absolute line numbers counted from the first line of page
// 1, LinesPerPage lines to a page.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/SettingsImage.h"
#include "view/report/ReportTextFit.h"

namespace qv::report {

constexpr int kLineHeight = 286;
// The widest thing on a page: the heading's rule. No text passes it.
constexpr int kReportWidth = 10500;
// Room between a cell's outline and its text, each side.
constexpr int kCellPadding = 40;
// A line's text starts half a blank of the report font after its x.
constexpr int kTextIndent = 40;
// What a text leaves free of its place's width and height, for a device's rounding.
constexpr int kFitSlack = 20;
// How far below the top margin a page's first line stands: two lines, the
// heading and its rule above it, or further where the sheet's font is taller
// than a line (`sizes`), the rule half a line below the heading's text.
int HeadingHeight(const TextSizes& sizes);

// The closest the rows of a page of fixed lines come, in lines: a page a
// little longer than its sheet stays on it with its rows closer together, so
// it keeps the bottom margin; a broken text still has room in its rows.
constexpr double kClosestRows = 0.88;

// Colours as 0x00BBGGRR.
using Rgb = uint32_t;
constexpr Rgb kWhite = 0xFFFFFF;
constexpr Rgb kBlack = 0x000000;
constexpr Rgb MakeRgb(int r, int g, int b) {
    return static_cast<Rgb>(r) | (static_cast<Rgb>(g) << 8) | (static_cast<Rgb>(b) << 16);
}

enum class Align { Left = 0, Right = 1, Centre = 2 };

struct PrintRecord {
    enum class Kind { Text, Cell, Heading, Rule };
    Kind kind = Kind::Text;
    int line = 0; // Text and Cell
    int left = 0; // Text: x; Cell: left edge; Heading: x; Rule: start x
    // Text and Heading: where the column ends (the next column's x, or the
    // report's width); Cell: right edge; Rule: end x.
    int right = 0;
    int y = 0; // Heading and Rule: y in twips (0 or below)
    std::wstring text;
    Rgb background = kWhite; // Text: box behind it; Cell: fill
    Rgb colour = kBlack;
    Align align = Align::Left;
    bool border = false;
    // How the text fits its place (ReportTextFit): its size, its lines when
    // broken, and the report lines it takes (a table row as tall as its
    // tallest cell).
    int size = 0;
    std::vector<std::wstring> lines;
    int rows = 1;
    // Cell: room between its outline and its text, each side; none where a
    // word of the text fits the column at the smallest size only without it
    // (the word kept whole rather than the room), or where the column is
    // narrower than one character with it.
    int padding = kCellPadding;

    bool operator==(const PrintRecord& o) const;
};

// The page counts of the table sections.
struct PageLayout {
    int linesPerPage = 1;
    // The lines each page of fixed lines is laid out in, whatever sheet takes
    // it: A4's with the user's margins, or the sheet's when it has more. What
    // its sheets do not hold goes on to the next (fixedStarts).
    int fixedLines = 1;
    double xScale = 1; // the columns narrowed to the room the side margins leave
    TextSizes sizes;   // of the texts on the sheet the report is laid out for
    int triggerPages = 0;
    int devicePages = 0;
    std::array<int, 16> filePages{}; // of the device section, files 1 to 16
    int dataSetPages = 0;
    int mailPages = 0;
    // The sheets each of the four pages of fixed lines (the settings pages
    // and the file page) takes, as the lines each sheet starts at: their
    // rows grow with their texts, and what the page's lines do not hold goes
    // on to the next sheet. Empty: one sheet.
    std::array<std::vector<int>, 4> fixedStarts;
    // Where each page of a table section starts, as positions in the
    // section's entries: rows grow, so pages hold different numbers of them.
    std::vector<int> triggerStarts;
    std::array<std::vector<int>, 16> fileStarts;
    std::vector<int> dataSetStarts;
    std::vector<int> mailStarts;

    int FixedSheets(int page) const; // of the pages of fixed lines, 1 to 4
    int TotalPages() const {
        return FixedSheets(1) + FixedSheets(2) + FixedSheets(3) + FixedSheets(4) + triggerPages +
               devicePages + dataSetPages + mailPages;
    }
    // The first absolute line of page p (1-based).
    int FirstLine(int page) const { return (page - 1) * linesPerPage; }
    // What the pages of fixed lines are printed in: these sizes and
    // columns, fixedLines to a page.
    PageLayout OfFixedPages() const;
};

// What every section printer reads: the snapshot taken when the job began.
struct ReportSource {
    const ImageBlocks& image;
    uint32_t codePage;
    const PageLayout& layout;
};

class ReportPage {
public:
    // `xScale` narrows the page's columns to the room the side margins leave;
    // its texts are fitted in `sizes`.
    explicit ReportPage(int number, double xScale = 1, const TextSizes& sizes = TextSizes())
        : number_(number), xScale_(xScale), sizes_(sizes) {}
    int Number() const { return number_; }
    double XScale() const { return xScale_; }
    const TextSizes& Sizes() const { return sizes_; }
    // Twips from one line of the page to the next: kLineHeight, less on a
    // sheet of fixed lines that runs past its last line (RowPitch).
    double LinePitch() const { return linePitch_; }
    void SetLinePitch(double pitch) { linePitch_ = pitch; }

    // An empty text draws nothing. A text that does not fit between x and
    // `right` is drawn smaller, down to the smallest readable size, then
    // broken onto more lines (a heading is cut at `right` instead).
    void PrintText(int line, const std::wstring& text, Rgb background, Rgb colour, int x,
                   int right = kReportWidth);
    void PrintCell(const std::wstring& text, int line, Rgb fill, Rgb colour, int left, int right,
                   int align, int border);
    void AddHeading(const std::wstring& text, int x, int y, int right = kReportWidth);
    void AddRule(int x1, int x2, int y);

    const std::vector<PrintRecord>& Records() const { return records_; }
    // The records added since record `from` take as many rows as the tallest
    // of them (at most `most`): one table row. Returns the rows.
    int JoinRow(size_t from, int most = 1 << 20);
    // Pages with fixed lines, once filled: each line pushed down by the rows
    // the lines above it grew by; what would then reach `endLine` is left
    // out, never spilled onto the next page.
    void FlowLines(int endLine = 1 << 30);
    // The lines from `from` to `to` of `page` (its texts and cells), moved
    // down `shift` lines and cut at `to`.
    void Take(const ReportPage& page, int from, int to, int shift);
    // Where each sheet of this page of fixed lines starts, its first line
    // `first`, on sheets of `lines` lines: one sheet when its rows fit there
    // at a pitch of kClosestRows at least, else as many as its rows need,
    // each holding `lines` (a row taller than that is cut); a block of rows
    // after a blank line that would begin in a sheet's lower half and not
    // end there begins the next sheet instead.
    std::vector<int> SheetStarts(int first, int lines) const;
    // The line below the last row, `first` when there is none.
    int EndLine(int first) const;
    // The pitch at which the rows from line `first` fit a sheet of `lines`
    // lines: kLineHeight where they do as they are, else closer, the last
    // row where the last row of a full sheet stands.
    double RowPitch(int first, int lines) const;

private:
    void Fit(PrintRecord& r) const;

    int number_;
    double xScale_;
    TextSizes sizes_;
    double linePitch_ = kLineHeight;
    std::vector<PrintRecord> records_;
};

// The text as drawn when it is not broken: a cell's without the blanks at
// either end (the cell keeps its text off its outline itself), any other
// without those at its end.
std::wstring ShownText(const PrintRecord& r);
// The width a record's text is fitted into on a page whose columns are
// narrowed by `xScale`, twips.
int TextRoom(const PrintRecord& r, double xScale);

// Display width in character cells: a UTF-16 unit of 0x100 or above counts 2.
// Reads up to the first NUL and at most 255 units.
int GetDisplayWidth(const std::wstring& text);
// The text with blanks appended up to the display width.
std::wstring PadRight(int width, const std::wstring& text);

} // namespace qv::report
