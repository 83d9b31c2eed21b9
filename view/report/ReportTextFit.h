// How a report text fits its place, decided once for the preview and the
// paper alike. Widths are counted in the report font's character cells (a
// half-width character is half the font's size wide, a full-width one its
// whole size), so the same text breaks at the same places on every device.
// A text too wide for its place is drawn smaller, never below the smallest
// readable size on the sheet it is printed on; what does not fit on one line
// at that size is broken into lines and its row grows.
#pragma once
#include <string>
#include <vector>

namespace qv::report {

constexpr double kReportPoints = 8;
// Nothing on paper is drawn smaller than this, in points.
constexpr double kSmallestPoints = 6;
// The sizes a text is tried in: size i is the report font times
// 1 - kSizeStep * i, down to the smallest readable size.
constexpr double kSizeStep = 0.05;
constexpr int kTextSizes =
    1 + static_cast<int>((1 - kSmallestPoints / kReportPoints) / kSizeStep + 1e-9);
double SizeScale(int size);

// The sizes a report's texts are fitted in, in the report's own points: a
// sheet that takes the report smaller gets a larger report font and a higher
// floor, so that on the sheet no text is below the smallest readable size.
struct TextSizes {
    double points = kReportPoints; // size 0
    int count = kTextSizes;
    double Points(int size) const { return points * SizeScale(size); }
    // The distance from one broken line to the next, twips.
    int Pitch(int size) const;
    // The width of `cells` half-width cells in `size`, twips.
    double Width(int cells, int size) const { return cells * Points(size) * 10; }
    bool operator==(const TextSizes& o) const { return points == o.points && count == o.count; }
};
// The sizes for a sheet that takes the report's twips at `scale`.
TextSizes SizesOnSheet(double scale);

// Of the report font on A4 (TextSizes()).
double SizePoints(int size);
int LinePitch(int size);

// Half-width cells: a character of the ASCII range or a half-width kana is
// one, anything else two (the wider guess is the safe one).
int TextCells(const std::wstring& text);
// The width of `cells` half-width cells in `size` on A4, twips.
double CellsWidth(int cells, int size);

// Closing marks never begin a line, opening marks never end one.
bool ClosingMark(wchar_t c);
bool OpeningMark(wchar_t c);

// The widest word of the text in half-width cells: of the parts between the
// places where a line may end (after a blank or a slash, between Chinese or
// Japanese characters; never before a closing mark nor after an opening
// one), blanks at their ends left out.
int WidestWord(const std::wstring& text);

// The text broken into lines at most `width` twips wide in `size`: as much as
// fits on each line, ended where a line may end, else where the line is
// full; a closing mark never starts a line and an opening mark never ends
// one, even where that leaves one character on a line or, with no other
// place left, runs a line past `width`. Blanks at a break are dropped. Empty
// when the text is empty.
std::vector<std::wstring> BreakLines(const std::wstring& text, int width, int size,
                                     const TextSizes& sizes = TextSizes());

struct TextFit {
    int size = 0;                    // of the sizes above
    std::vector<std::wstring> lines; // empty: the text on one line
    int rows = 1;                    // report lines the text takes
    int Lines() const { return lines.empty() ? 1 : static_cast<int>(lines.size()); }
};
// The largest size in which the text fits `width` on one line (its row as
// many report lines as that size's line needs); failing that, broken into
// lines in as few rows as any size allows, in the largest size that takes
// that few, sizes whose lines all keep to `width` first. With `breakable`
// false the text stays on one line in the smallest size (and is cut at its
// place's end).
TextFit FitText(const std::wstring& text, int width, bool breakable = true,
                const TextSizes& sizes = TextSizes());

} // namespace qv::report
