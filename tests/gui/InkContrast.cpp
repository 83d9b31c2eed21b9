#include "tests/gui/InkContrast.h"

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

namespace qv::test {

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
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const int background = sorted[sorted.size() / 2];
    int ink = 0;
    for (int l : lum)
        ink = std::max(ink, std::abs(l - background));
    return ink;
}

wxImage CaptureRect(wxWindow* window, const wxRect& rect) {
    wxClientDC client(window);
    wxBitmap bitmap(rect.width, rect.height, 24);
    {
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, rect.width, rect.height, &client, rect.x, rect.y);
    }
    return bitmap.ConvertToImage();
}

} // namespace qv::test
