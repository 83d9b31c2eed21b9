#include "view/report/ReportTextFit.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "view/report/ReportPage.h"

namespace qv::report {

namespace {

// Noto's CJK faces, the report font, are this many sizes high from line to line.
constexpr double kLineSpacing = 1.45;

bool IsWide(wchar_t c) {
    return c >= 0x2E80;
}

// Whether a word ends before text[k]: after a blank or a slash, before a
// blank, at a Chinese or Japanese character.
bool WordEnds(const std::wstring& text, size_t k) {
    const wchar_t a = text[k - 1], b = text[k];
    return a == L' ' || a == L'/' || b == L' ' || IsWide(a) || IsWide(b);
}

// Whether the marks let a line end before text[k]: the blanks at a break are
// dropped, so the characters on either side of them count.
bool MarksAllow(const std::wstring& text, size_t k) {
    size_t before = k, after = k;
    while (before > 0 && text[before - 1] == L' ')
        --before;
    while (after < text.size() && text[after] == L' ')
        ++after;
    return before == 0 || after == text.size() ||
           (!OpeningMark(text[before - 1]) && !ClosingMark(text[after]));
}

} // namespace

double SizeScale(int size) {
    return 1 - kSizeStep * size;
}

int TextSizes::Pitch(int size) const {
    return static_cast<int>(std::ceil(Points(size) * 20 * kLineSpacing));
}

TextSizes SizesOnSheet(double scale) {
    TextSizes sizes;
    if (scale <= 0)
        return sizes;
    // The smallest readable size on the sheet, in the report's own points.
    const double floor = kSmallestPoints / scale;
    sizes.points = std::max(kReportPoints, floor);
    sizes.count = 1 + static_cast<int>((1 - floor / sizes.points) / kSizeStep + 1e-9);
    return sizes;
}

double SizePoints(int size) {
    return TextSizes().Points(size);
}

int LinePitch(int size) {
    return TextSizes().Pitch(size);
}

int TextCells(const std::wstring& text) {
    int cells = 0;
    for (wchar_t c : text)
        cells += (c >= 0x20 && c < 0x7F) || (c >= 0xFF61 && c <= 0xFF9F) ? 1 : 2;
    return cells;
}

double CellsWidth(int cells, int size) {
    return TextSizes().Width(cells, size); // half of the size, in twips
}

int WidestWord(const std::wstring& text) {
    int widest = 0;
    size_t start = 0;
    for (size_t k = 1; k <= text.size(); ++k) {
        if (k < text.size() && !(WordEnds(text, k) && MarksAllow(text, k)))
            continue;
        size_t first = start, last = k;
        while (first < last && text[first] == L' ')
            ++first;
        while (last > first && text[last - 1] == L' ')
            --last;
        widest = std::max(widest, TextCells(text.substr(first, last - first)));
        start = k;
    }
    return widest;
}

bool ClosingMark(wchar_t c) {
    return std::wstring_view(L")]}>,.:;!?%"
                             L"\x3001\x3002\xFF0C\xFF0E\xFF09\xFF3D\xFF5D\x300D\x300F\x3009"
                             L"\x300B\x3011\x3015\x3017\x3019\xFF1A\xFF1B\xFF01\xFF1F\x30FC"
                             L"\x30FB\x2019\x201D\xFF05\x3005\x309D\x309E\x30FD\x30FE"
                             L"\x3041\x3043\x3045\x3047\x3049\x3063\x3083\x3085\x3087\x308E"
                             L"\x30A1\x30A3\x30A5\x30A7\x30A9\x30C3\x30E3\x30E5\x30E7\x30EE"
                             L"\x30F5\x30F6")
               .find(c) != std::wstring_view::npos;
}

bool OpeningMark(wchar_t c) {
    return std::wstring_view(L"([{<\xFF08\xFF3B\xFF5B\x300C\x300E\x3008\x300A\x3010\x3014\x3016"
                             L"\x3018\x2018\x201C")
               .find(c) != std::wstring_view::npos;
}

std::vector<std::wstring> BreakLines(const std::wstring& text, int width, int size,
                                     const TextSizes& sizes) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        // The longest part from `start` that fits; one character at least.
        size_t full = start;
        int cells = 0;
        while (full < text.size()) {
            const int more = TextCells(std::wstring(1, text[full]));
            if (sizes.Width(cells + more, size) > width && full > start)
                break;
            cells += more;
            ++full;
        }
        size_t end = full;
        if (full < text.size()) {
            // Where a line may end, else where the marks allow (the character
            // before a closing mark goes down with it); failing both, the
            // marks stay with the character they follow, past the line's end.
            size_t found = 0;
            for (size_t k = full; k > start && found == 0; --k)
                if (WordEnds(text, k) && MarksAllow(text, k))
                    found = k;
            for (size_t k = full; k > start && found == 0; --k)
                if (MarksAllow(text, k))
                    found = k;
            for (size_t k = full + 1; k < text.size() && found == 0; ++k)
                if (MarksAllow(text, k))
                    found = k;
            end = found > start ? found : text.size();
        }
        size_t last = end;
        while (last > start && text[last - 1] == L' ')
            --last;
        if (last > start)
            lines.push_back(text.substr(start, last - start));
        start = end;
        while (start < text.size() && text[start] == L' ')
            ++start;
    }
    return lines;
}

TextFit FitText(const std::wstring& text, int width, bool breakable, const TextSizes& sizes) {
    TextFit fit;
    const int cells = TextCells(text);
    for (int s = 0; s < sizes.count; ++s) {
        fit.size = s;
        if (sizes.Width(cells, s) <= width) {
            // A font taller than a line, on a small sheet, takes more of them.
            if (breakable)
                fit.rows = std::max(1, (sizes.Pitch(s) + kLineHeight - 1) / kLineHeight);
            return fit;
        }
    }
    if (!breakable)
        return fit;
    // Too wide at the smallest size: the fewest rows any size breaks it into,
    // in the largest size that takes no more; lines that keep to the width
    // first (a closing mark may keep a line past it).
    int bestRows = 0;
    bool bestKept = false;
    for (int s = 0; s < sizes.count; ++s) {
        std::vector<std::wstring> lines = BreakLines(text, width, s, sizes);
        const int height = static_cast<int>(lines.size()) * sizes.Pitch(s) + 2 * kFitSlack;
        const int rows = std::max(1, (height + kLineHeight - 1) / kLineHeight);
        const bool kept = std::all_of(lines.begin(), lines.end(), [&](const std::wstring& line) {
            return sizes.Width(TextCells(line), s) <= width;
        });
        if (bestRows == 0 || (kept && !bestKept) || (kept == bestKept && rows < bestRows)) {
            bestRows = rows;
            bestKept = kept;
            fit.size = s;
            fit.lines = std::move(lines);
            fit.rows = rows;
        }
    }
    if (fit.lines.size() < 2)
        fit.lines.clear();
    return fit;
}

} // namespace qv::report
