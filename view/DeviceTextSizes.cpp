/*
 * Caches, for one device setting, the size each report text is drawn in. Find looks up text, size
 * and width, and measures only on a miss. Measure starts at the report's size, clamped into the
 * device's range, and moves to the next size index while the widest line is still wider than
 * `width`.
 */
#include "view/DeviceTextSizes.h"

#include <algorithm>
#include <functional>

namespace qv {

size_t DeviceTextSizes::KeyHash::operator()(const Key& k) const {
    return std::hash<std::wstring>()(k.text) ^ (std::hash<int>()(k.width) << 1) ^
           (std::hash<int>()(k.size) << 2);
}

const DeviceTextSizes::Fit& DeviceTextSizes::Find(const ReportTextDevice& device,
                                                  const std::wstring& text,
                                                  const std::vector<std::wstring>& lines, int size,
                                                  int width) {
    // A device with another setting makes every stored fit stale, so all of them are dropped
    // before the lookup.
    if (device.Setting() != measuredOn_) {
        fits_.clear();
        measuredOn_ = device.Setting();
    }
    // The record's text and its size say where it breaks.
    Key key{text, size, width};
    auto it = fits_.find(key);
    if (it == fits_.end())
        it = fits_.emplace(std::move(key), Measure(device, text, lines, size, width)).first;
    return it->second;
}

DeviceTextSizes::Fit DeviceTextSizes::Measure(const ReportTextDevice& device,
                                              const std::wstring& text,
                                              const std::vector<std::wstring>& lines, int size,
                                              int width) {
    Fit fit;
    fit.full = device.Measure(text, 0);
    const auto widest = [&](int s) {
        if (lines.empty())
            return s == 0 ? fit.full : device.Measure(text, s);
        TextSize out;
        for (const std::wstring& line : lines) {
            const TextSize m = device.Measure(line, s);
            out.extent.x = std::max(out.extent.x, m.extent.x);
            // Height and descent come from the last line measured; only the width is the widest.
            out.extent.y = m.extent.y;
            out.descent = m.descent;
        }
        return out;
    };
    fit.size = std::clamp(size, 0, kFontSizes - 1);
    fit.fitted = widest(fit.size);
    // The loop stops at the last size even when the text still overflows: with kFontSizes 5 and
    // size 3, only sizes 3 and 4 are tried.
    while (fit.fitted.extent.x > width && fit.size + 1 < kFontSizes)
        fit.fitted = widest(++fit.size);
    return fit;
}

} // namespace qv
