#include "view/ReportTextFits.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace qv {

namespace {

bool IsWide(wchar_t c) {
    return c >= 0x2E80;
}

// Punctuation that never begins a line.
bool Closing(wchar_t c) {
    return std::wstring_view(L")]}>,.:;!?%\x3001\x3002\xFF0C\xFF0E\xFF09\xFF3D\x300D\x300F\xFF1A"
                             L"\xFF1B\xFF01\xFF1F\x30FC")
               .find(c) != std::wstring_view::npos;
}

// Whether a line may end between a and b: after a blank or a slash, and
// between the characters of Chinese or Japanese text.
bool BreakBetween(wchar_t a, wchar_t b) {
    if (Closing(b) || b == L' ')
        return false;
    return a == L' ' || a == L'/' || IsWide(a) || IsWide(b);
}

// The text broken into at most `most` lines, each at most `width` wide in
// `size`: as much as fits on each line, ended where a line may end (or,
// `anywhere`, where it fills the line), else wherever it must. Empty when it
// takes more lines.
std::vector<std::wstring> Break(const ReportTextDevice& device, const std::wstring& text, int size,
                                int width, int most, bool anywhere) {
    const auto fits = [&](size_t from, size_t to) {
        return device.Measure(text.substr(from, to - from), size).extent.x <= width;
    };
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        if (static_cast<int>(lines.size()) == most)
            return {};
        size_t end = text.size();
        if (!fits(start, end)) {
            // The longest part that fits: fits(lo), not fits(hi).
            size_t lo = start, hi = end;
            while (hi - lo > 1) {
                const size_t mid = lo + (hi - lo) / 2;
                (fits(start, mid) ? lo : hi) = mid;
            }
            if (lo == start)
                return {};
            end = lo;
            for (size_t k = lo; k > start + 1 && !anywhere; --k)
                if (BreakBetween(text[k - 1], text[k])) {
                    end = k;
                    break;
                }
        }
        size_t last = end;
        while (last > start && text[last - 1] == L' ')
            --last;
        lines.push_back(text.substr(start, last - start));
        start = end;
        while (start < text.size() && text[start] == L' ')
            ++start;
    }
    return lines;
}

} // namespace

size_t ReportTextFits::KeyHash::operator()(const Key& k) const {
    return std::hash<std::wstring>()(k.text) ^ (std::hash<int>()(k.width) << 1) ^
           (std::hash<int>()(k.height) << 2);
}

const ReportTextFits::Fit& ReportTextFits::Find(const ReportTextDevice& device,
                                                const std::wstring& text, int width, int height) {
    if (device.Setting() != measuredOn_) {
        fits_.clear();
        measuredOn_ = device.Setting();
    }
    Key key{text, width, height};
    auto it = fits_.find(key);
    if (it == fits_.end())
        it = fits_.emplace(std::move(key), Measure(device, text, width, height)).first;
    return it->second;
}

ReportTextFits::Fit ReportTextFits::Measure(const ReportTextDevice& device,
                                            const std::wstring& text, int width, int height) {
    Fit fit;
    fit.full = fit.fitted = device.Measure(text, 0);
    if (fit.full.extent.x <= width)
        return fit;
    // A text wider than its place is drawn in the first of the smaller
    // sizes in which it fits. A text narrows about as much as its size
    // shrinks, so the size whose estimate fits is measured first. Glyph
    // advances are whole pixels, though: the estimate may be off by up to a
    // pixel a character, so the larger sizes within that of fitting are
    // measured too.
    const auto estimate = [&](int size) { return fit.full.extent.x * kSmallerScales[size - 1]; };
    int size = 1;
    while (size + 1 < kFontSizes && estimate(size) > width)
        ++size;
    fit.fitted = device.Measure(text, size);
    while (fit.fitted.extent.x > width && size + 1 < kFontSizes)
        fit.fitted = device.Measure(text, ++size);
    const double slack = static_cast<double>(text.size());
    while (size > 1 && estimate(size - 1) - slack <= width) {
        const TextSize larger = device.Measure(text, size - 1);
        if (larger.extent.x > width)
            break;
        fit.fitted = larger;
        --size;
    }
    fit.size = size;
    const bool oneLine = fit.fitted.extent.x <= width;
    if (oneLine && size <= kSmallestOneLineSize)
        return fit;
    // Too small or too wide on one line: the largest size whose lines fit
    // the height, down to the size that holds it on one line.
    const int last = oneLine ? size - 1 : kFontSizes - 1;
    for (int s = 1; s <= last; ++s) {
        const TextSize one = s == size ? fit.fitted : device.Measure(text, s);
        const int lineHeight = std::max(1, one.extent.y);
        const int most = height / lineHeight;
        if (most < 2)
            continue;
        // Where a line may end; where a line is full when that takes too
        // many lines (a long list of names in a narrow cell).
        std::vector<std::wstring> lines = Break(device, text, s, width, most, false);
        if (lines.empty())
            lines = Break(device, text, s, width, most, true);
        if (lines.size() < 2)
            continue;
        TextSize widest;
        for (const std::wstring& line : lines) {
            const TextSize m = device.Measure(line, s);
            if (m.extent.x > widest.extent.x)
                widest.extent.x = m.extent.x;
        }
        widest.extent.y = one.extent.y;
        widest.descent = one.descent;
        fit.size = s;
        fit.fitted = widest;
        fit.lines = std::move(lines);
        return fit;
    }
    return fit;
}

} // namespace qv
