// The size a report text is drawn in on one device. The report decides each
// text's size and where it breaks (ReportTextFit), the same for the preview
// and the paper; on a screen, whose glyphs are whole pixels wide, a line may
// come out a little wider than that, and is then drawn a size smaller there
// rather than cut. A print job, a preview or an export keeps the sizes from
// page to page; what it holds is for one font on one device at one scale,
// and it starts again when a page is painted with another.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "view/ReportTextDevice.h"

namespace qv {

class DeviceTextSizes {
public:
    struct Fit {
        int size = 0;    // of the device's sizes: the report's size or smaller
        TextSize fitted; // the widest line in that size (one line high)
        TextSize full;   // the whole text in the report font
    };
    // The size the lines of `text` (`lines`, or the text itself when empty)
    // are drawn in: `size`, or the first smaller one in which each line is at
    // most `width` wide on this device.
    const Fit& Find(const ReportTextDevice& device, const std::wstring& text,
                    const std::vector<std::wstring>& lines, int size, int width);

private:
    static Fit Measure(const ReportTextDevice& device, const std::wstring& text,
                       const std::vector<std::wstring>& lines, int size, int width);

    struct Key {
        std::wstring text;
        int size;
        int width;
        bool operator==(const Key& o) const {
            return size == o.size && width == o.width && text == o.text;
        }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    std::wstring measuredOn_; // the device's Setting() the fits hold for
    std::unordered_map<Key, Fit, KeyHash> fits_;
};

} // namespace qv
