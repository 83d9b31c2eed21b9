// Text and background colours chosen as a pair. A window that sets only its
// background and leaves the text to the theme is unreadable under a theme of
// the other brightness: the light blue caption bar drew the dark theme's
// light text at 1.02:1.
#pragma once
#include <wx/colour.h>

namespace qv {

// What accessibility guidelines ask of text against its background.
constexpr double kReadableRatio = 4.5;

struct ColourPair {
    wxColour text, back;
};

// `a` moved toward `b` by `share` (0..1), channel by channel.
wxColour MixColours(const wxColour& a, const wxColour& b, double share);

// `ink` moved in lightness away from `back`, step by step, until the two
// stand at `ratio` (black or white when no step gets there).
wxColour ReadableOn(const wxColour& back, const wxColour& ink, double ratio = kReadableRatio);

// The theme's window colours, the background tinted by `share` (0..1)
// toward the theme's highlight: a light tint under a light theme, a dark
// one under a dark theme, with the theme's text made readable on it.
ColourPair TintedWindowColours(double share);

// The theme's selection colours for a checked row, its background moved
// away from its text where the two stand closer than `kReadableRatio` (the
// light theme's white on blue stood at 3.8:1).
ColourPair CheckedRowColours();

// `ink` faded toward `back` by `share` (0..1), but never below `ratio`.
wxColour FadedOn(const wxColour& back, const wxColour& ink, double share,
                 double ratio = kReadableRatio);

} // namespace qv
