/*
 * Measures how far a captured picture's pixels stand from its background, and grabs part of a
 * window from the screen to measure. InkContrast and InkPixels use an integer weighted brightness
 * from 0 to 255, while LabelContrast uses linearised luminance and a contrast ratio. Each takes
 * the median over the whole image as the background, so the background must cover more than half
 * the pixels. CaptureRect supplies the images they read.
 */
#include "tests/gui/InkContrast.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

namespace qv::test {

// The weights 299, 587 and 114 sum to 1000, so the integer division keeps each value in 0..255;
// pure white gives 255.
int InkContrast(const wxImage& image) {
    std::vector<int> lum;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            lum.push_back((image.GetRed(x, y) * 299 + image.GetGreen(x, y) * 587 +
                           image.GetBlue(x, y) * 114) /
                          1000);
    if (lum.empty())
        return 0;
    std::vector<int> sorted = lum;
    // For an even count the element at size/2 is the upper median; with four pixels it is the
    // third smallest.
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const int background = sorted[sorted.size() / 2];
    int ink = 0;
    for (int l : lum)
        ink = std::max(ink, std::abs(l - background));
    return ink;
}

namespace {
double Luminance(const wxImage& image, int x, int y) {
    auto channel = [](unsigned char c) {
        const double v = c / 255.0;
        // Each channel is scaled to 0..1, then values above the 0.03928 knee are raised by the 2.4
        // power curve.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(image.GetRed(x, y)) + 0.7152 * channel(image.GetGreen(x, y)) +
           0.0722 * channel(image.GetBlue(x, y));
}
double Ratio(double a, double b) {
    // The order of the arguments does not matter; 0 against 1 gives 1.05 / 0.05 = 21, the largest
    // ratio.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
} // namespace

double LabelContrast(const wxImage& label) {
    std::vector<double> lum;
    for (int y = 0; y < label.GetHeight(); ++y)
        for (int x = 0; x < label.GetWidth(); ++x)
            lum.push_back(Luminance(label, x, y));
    // An image with no pixels reports 1, the ratio of no contrast.
    if (lum.empty())
        return 1;
    std::vector<double> sorted = lum;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double background = sorted[sorted.size() / 2];
    double best = 1;
    for (double l : lum)
        best = std::max(best, Ratio(l, background));
    return best;
}

int InkPixels(const wxImage& image, int x0, int x1, int y0, int y1) {
    auto brightness = [&](int x, int y) {
        return (image.GetRed(x, y) * 299 + image.GetGreen(x, y) * 587 + image.GetBlue(x, y) * 114) /
               1000;
    };
    std::vector<int> all;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            all.push_back(brightness(x, y));
    if (all.empty())
        return 0;
    std::nth_element(all.begin(), all.begin() + all.size() / 2, all.end());
    const int median = all[all.size() / 2];
    int ink = 0;
    // The bounds are clamped to the image, so a rectangle reaching past an edge counts only its
    // inside part, and x0 >= x1 counts nothing.
    for (int y = std::max(y0, 0); y < std::min(y1, image.GetHeight()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, image.GetWidth()); ++x)
            ink += std::abs(brightness(x, y) - median) > 85;
    return ink;
}

wxImage CaptureRect(wxWindow* window, const wxRect& rect) {
    wxClientDC client(window);
    wxBitmap bitmap(rect.width, rect.height, 24);
    {
        // The inner scope ends the memory DC before conversion, so the bitmap is released from it.
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, rect.width, rect.height, &client, rect.x, rect.y);
    }
    return bitmap.ConvertToImage();
}

} // namespace qv::test
