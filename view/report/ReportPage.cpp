/*
 * Builds one page of the report as a list of PrintRecord values, then lays those records out over
 * lines and sheets. Each Print or Add call fills one record. For texts, cells and headings it then
 * runs Fit, which picks a size and line breaks within the room TextRoom gives and sets how many
 * report lines the record takes. Once a section has filled the page, JoinRow evens out a table row
 * and FlowLines pushes later lines down by the rows earlier lines grew by. EndLine, RowPitch and
 * SheetStarts then decide the pitch and the sheets the lines are printed on. Take copies a band of
 * texts and cells from one page into another, while headings and rules keep their twip y and are
 * never moved.
 */
#include "view/report/ReportPage.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "view/report/ReportTextFit.h"

namespace qv::report {

// Every field counts, the padding and the results of Fit (size, lines, rows) included.
bool PrintRecord::operator==(const PrintRecord& o) const {
    return kind == o.kind && line == o.line && left == o.left && right == o.right && y == o.y &&
           text == o.text && background == o.background && colour == o.colour && align == o.align &&
           border == o.border && size == o.size && lines == o.lines && rows == o.rows &&
           padding == o.padding;
}

std::wstring ShownText(const PrintRecord& r) {
    // An empty or all-blank text yields an empty string.
    const size_t end = r.text.find_last_not_of(L' ');
    if (end == std::wstring::npos)
        return {};
    // Only a cell loses its leading blanks; for the other kinds begin stays 0, so a cell L"  12 "
    // shows L"12" while a text shows L"  12".
    const size_t begin = r.kind == PrintRecord::Kind::Cell ? r.text.find_first_not_of(L' ') : 0;
    return r.text.substr(begin, end + 1 - begin);
}

int TextRoom(const PrintRecord& r, double xScale) {
    // The width is scaled before the padding or indent comes off, and floor rounds toward less
    // room. Example: a cell from 450 to 2750 at xScale 1 gives 2300, less 2 * 40 padding is 2220,
    // less kFitSlack 20 leaves 2200.
    const int width = static_cast<int>(std::floor((r.right - r.left) * xScale));
    const int room = r.kind == PrintRecord::Kind::Cell      ? width - 2 * r.padding
                     : r.kind == PrintRecord::Kind::Heading ? width
                                                            : width - kTextIndent;
    // A device rounds positions and glyphs to its own units: a little to spare.
    return std::max(room - kFitSlack, 1);
}

void ReportPage::Fit(PrintRecord& r) const {
    // A word that fits its cell at the smallest size only without the room
    // kept off the outline takes that room rather than break; so does a
    // character that does not fit with it.
    if (r.kind == PrintRecord::Kind::Cell) {
        // The widest single character, in TextCells units, decides whether even one character fits
        // with the padding.
        const std::wstring shown = ShownText(r);
        int widest = 0;
        for (wchar_t c : shown)
            widest = std::max(widest, TextCells(std::wstring(1, c)));
        // A copy with no padding measures the room the cell would have without it.
        PrintRecord bare = r;
        bare.padding = 0;
        // Measured at the last size index, sizes_.count - 1.
        const double word = sizes_.Width(WidestWord(shown), sizes_.count - 1);
        const int room = TextRoom(r, xScale_);
        // Example: with 2200 twips of room with padding and 2280 without, a word 2250 wide at the
        // last size loses the padding; one 2300 wide keeps it, since dropping the padding would
        // not make it fit.
        if ((word > room && word <= TextRoom(bare, xScale_)) ||
            sizes_.Width(widest, sizes_.count - 1) > room)
            r.padding = 0;
    }
    // Headings are fitted with breaking off (the third argument false). The room is taken after
    // the padding decision, so a dropped padding widens it.
    TextFit fit =
        FitText(ShownText(r), TextRoom(r, xScale_), r.kind != PrintRecord::Kind::Heading, sizes_);
    r.size = fit.size;
    r.lines = std::move(fit.lines);
    r.rows = fit.rows;
}

// Takes the tallest record from index from onward, at least 1 and at most most, and writes that
// back to each of them; with no records past from it returns 1.
int ReportPage::JoinRow(size_t from, int most) {
    int rows = 1;
    for (size_t i = from; i < records_.size(); ++i)
        rows = std::max(rows, records_[i].rows);
    rows = std::max(1, std::min(rows, most));
    for (size_t i = from; i < records_.size(); ++i)
        records_[i].rows = rows;
    return rows;
}

void ReportPage::FlowLines(int endLine) {
    const auto flows = [](const PrintRecord& r) {
        return r.kind == PrintRecord::Kind::Text || r.kind == PrintRecord::Kind::Cell;
    };
    // Only texts and cells flow; headings and rules keep their y.
    std::map<int, int> rows; // by line
    for (const PrintRecord& r : records_)
        if (flows(r))
            rows[r.line] = std::max(rows[r.line], r.rows);
    std::map<int, int> shift;
    int grown = 0;
    for (const auto& [line, n] : rows) {
        shift[line] = grown;
        grown += n - 1;
    }
    for (PrintRecord& r : records_)
        if (flows(r)) {
            // A line's cells make one row of a table.
            if (r.kind == PrintRecord::Kind::Cell)
                r.rows = rows[r.line];
            // Both maps are keyed by the line before it moves, so the cell's rows are read first
            // and the line changes last.
            r.line += shift[r.line];
            // Clamped against the moved line: a record at or past endLine gets fewer than 1 row
            // and is removed below; one crossing it is cut.
            r.rows = std::min(r.rows, endLine - r.line);
        }
    records_.erase(std::remove_if(records_.begin(), records_.end(),
                                  [&](const PrintRecord& r) { return flows(r) && r.rows < 1; }),
                   records_.end());
}

PageLayout PageLayout::OfFixedPages() const {
    PageLayout fixed;
    // Only the fixed-page fields carry over; section page counts and starts stay at their
    // defaults.
    fixed.linesPerPage = fixed.fixedLines = fixedLines;
    fixed.xScale = xScale;
    fixed.sizes = sizes;
    return fixed;
}

int PageLayout::FixedSheets(int page) const {
    // page is 1-based, 1 to 4.
    const std::vector<int>& starts = fixedStarts[static_cast<size_t>(page - 1)];
    return starts.empty() ? 1 : static_cast<int>(starts.size());
}

void ReportPage::Take(const ReportPage& page, int from, int to, int shift) {
    for (const PrintRecord& r : page.records_) {
        // The band is half-open: a record starting at to is left out, and one starting before from
        // is not taken even if its rows reach into the band. Records are appended to what this
        // page already holds.
        if ((r.kind != PrintRecord::Kind::Text && r.kind != PrintRecord::Kind::Cell) ||
            r.line < from || r.line >= to)
            continue;
        PrintRecord moved = r;
        moved.line += shift;
        moved.rows = std::min(r.rows, to - r.line);
        records_.push_back(std::move(moved));
    }
}

int HeadingHeight(const TextSizes& sizes) {
    // Example: 2 * 286 gives a floor of 572; a first-size pitch of 500 gives 500 + 143 = 643.
    return std::max(2 * kLineHeight, sizes.Pitch(0) + kLineHeight / 2);
}

int ReportPage::EndLine(int first) const {
    // Starts at first, so a page with no texts or cells ends where it begins.
    int end = first;
    for (const PrintRecord& r : records_)
        if (r.kind == PrintRecord::Kind::Text || r.kind == PrintRecord::Kind::Cell)
            end = std::max(end, r.line + r.rows);
    return end;
}

double ReportPage::RowPitch(int first, int lines) const {
    const int end = EndLine(first);
    if (end - first <= lines)
        return kLineHeight;
    // The rows of the last row.
    int last = 1;
    for (const PrintRecord& r : records_)
        if ((r.kind == PrintRecord::Kind::Text || r.kind == PrintRecord::Kind::Cell) &&
            r.line + r.rows == end)
            last = std::max(last, r.rows);
    return lines > last ? kLineHeight * (lines - last) / static_cast<double>(end - first - last)
                        : 0.0;
}

std::vector<int> ReportPage::SheetStarts(int first, int lines) const {
    std::vector<int> starts{first};
    // The threshold is about 251.7 twips, so the 259.5 pitch above keeps one sheet.
    if (RowPitch(first, lines) >= kClosestRows * kLineHeight)
        return starts;
    std::map<int, int> rows; // by line
    for (const PrintRecord& r : records_)
        if (r.kind == PrintRecord::Kind::Text || r.kind == PrintRecord::Kind::Cell)
            rows[r.line] = std::max(rows[r.line], r.rows);
    int block = first; // the first row after the last blank line
    int above = first; // the line below the rows so far
    for (const auto& [line, n] : rows) {
        // A line below every row so far follows a blank line and starts a new block.
        if (line > above)
            block = line;
        // A row starting at the sheet's first line is never moved on, so a row taller than a sheet
        // stays and is cut. Example: sheet from 0 with 50 lines, a block after a blank at 30, and
        // a row at 48 with 3 rows reaching 51: 30 > 25, so the next sheet starts at 30. A block
        // starting at 20 would start it at 48.
        if (line > starts.back() && line + n - starts.back() > lines) {
            // A block that begins in the sheet's lower half goes on to the
            // next sheet whole, with its title.
            starts.push_back(block > starts.back() + lines / 2 ? block : line);
        }
        above = std::max(above, line + n);
    }
    return starts;
}

void ReportPage::PrintText(int line, const std::wstring& text, Rgb background, Rgb colour, int x,
                           int right) {
    // An empty text adds no record, unlike AddHeading, which adds one whatever its text.
    if (text.empty())
        return;
    PrintRecord r;
    r.kind = PrintRecord::Kind::Text;
    r.line = line;
    r.left = x;
    r.right = right;
    r.text = text;
    r.background = background;
    r.colour = colour;
    Fit(r);
    records_.push_back(std::move(r));
}

void ReportPage::PrintCell(const std::wstring& text, int line, Rgb fill, Rgb colour, int left,
                           int right, int align, int border) {
    if (text.empty())
        return;
    PrintRecord r;
    r.kind = PrintRecord::Kind::Cell;
    r.line = line;
    r.left = left;
    r.right = right;
    r.text = text;
    r.background = fill;
    r.colour = colour;
    // Any other value aligns left.
    r.align = align == 1 ? Align::Right : align == 2 ? Align::Centre : Align::Left;
    // Only 1 draws an outline.
    r.border = border == 1;
    Fit(r);
    records_.push_back(std::move(r));
}

void ReportPage::AddHeading(const std::wstring& text, int x, int y, int right) {
    PrintRecord r;
    r.kind = PrintRecord::Kind::Heading;
    r.left = x;
    r.right = right;
    r.y = y;
    r.text = text;
    Fit(r);
    records_.push_back(std::move(r));
}

void ReportPage::AddRule(int x1, int x2, int y) {
    PrintRecord r;
    r.kind = PrintRecord::Kind::Rule;
    r.left = x1;
    r.right = x2;
    r.y = y;
    // A rule is not fitted: its size, lines and rows keep their defaults.
    records_.push_back(std::move(r));
}

int GetDisplayWidth(const std::wstring& text) {
    int width = 0;
    // Example: L"A" followed by U+3042 counts 1 + 2 = 3.
    for (size_t i = 0; i < text.size() && i < 255; ++i) {
        const wchar_t unit = text[i];
        if (unit == 0)
            break;
        width += (static_cast<uint32_t>(unit) >= 0x100) ? 2 : 1;
    }
    return width;
}

std::wstring PadRight(int width, const std::wstring& text) {
    const int w = GetDisplayWidth(text);
    // A text already as wide or wider comes back unchanged, not cut. Example: width 6 and L"AB"
    // gets four blanks.
    if (w >= width)
        return text;
    return text + std::wstring(static_cast<size_t>(width - w), L' ');
}

} // namespace qv::report
