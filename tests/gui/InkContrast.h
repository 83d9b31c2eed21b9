// How strongly an icon or a label stands out of what it is drawn on.
#pragma once
#include <wx/gdicmn.h>
#include <wx/image.h>

class wxWindow;

namespace qv::test {

// How far the darkest or lightest pixel lies from the median brightness
// (0..255): the ink of an icon and its label.
int InkContrast(const wxImage& image);

// The contrast ratio (1 to 21, as accessibility guidelines measure it) of a
// label as drawn: its ink, the pixel that stands out most, against the
// middle pixel of the area, where the background shows.
double LabelContrast(const wxImage& label);

// How many pixels of the columns [x0, x1) and rows [y0, y1) of the image are
// ink: far (more than a third of the range) from its median brightness.
int InkPixels(const wxImage& image, int x0, int x1, int y0, int y1);

// What the window shows in `rect` (its client coordinates), read from the screen.
wxImage CaptureRect(wxWindow* window, const wxRect& rect);

} // namespace qv::test
