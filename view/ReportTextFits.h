// The size in which each text of a report fits its place, and where it is
// broken when it fits on one line in none of the larger sizes. A print job,
// a preview or an export keeps one from page to page, since the same texts
// come back on every page (column headings, type names, names); what it
// holds is for one font on one device at one scale, and it starts again when
// a page is painted with another.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "view/ReportTextDevice.h"

namespace qv {

class ReportTextFits {
public:
    struct Fit {
        int size = 0;    // of the device's sizes: 0 the report font, up to the smallest
        TextSize fitted; // the text in that size (its widest line; one line high)
        TextSize full;   // the text in the report font
        // The lines the text is drawn on, one under the other, when it is
        // broken; empty when it is drawn whole on one line.
        std::vector<std::wstring> lines;
        int Lines() const { return lines.empty() ? 1 : static_cast<int>(lines.size()); }
    };
    // The largest of the device's sizes in which the text is at most `width`
    // wide on one line; below kSmallestOneLineSize, or when none holds it,
    // the largest in which it breaks into lines at most `width` wide that
    // together are at most `height` high; the smallest size on one line when
    // nothing fits (the text is then cut at its place's end).
    const Fit& Find(const ReportTextDevice& device, const std::wstring& text, int width,
                    int height);

private:
    static Fit Measure(const ReportTextDevice& device, const std::wstring& text, int width,
                       int height);

    struct Key {
        std::wstring text;
        int width;
        int height;
        bool operator==(const Key& o) const {
            return width == o.width && height == o.height && text == o.text;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    std::wstring measuredOn_; // the device's Setting() the fits hold for
    std::unordered_map<Key, Fit, KeyHash> fits_;
};

} // namespace qv
