/*
 * Picks colours that stay readable against each other, measured with ContrastRatio. MixColours
 * blends channel by channel and underlies the rest: ReadableOn steps an ink toward white or black
 * until it reaches a ratio, TintedWindowColours and FadedOn blend first and then hand the result
 * to ReadableOn, and CheckedRowColours moves the selection background instead of its text.
 */
#include "ui/ReadableColours.h"

#include <wx/settings.h>

#include "ui/RibbonContrast.h"

namespace qv {

wxColour MixColours(const wxColour& a, const wxColour& b, double share) {
    auto channel = [share](unsigned char x, unsigned char y) {
        // Rounds to the nearest value: mixing 0 toward 255 by 0.5 gives 127.5 + 0.5, stored as
        // 128.
        return static_cast<unsigned char>(x + (y - x) * share + 0.5);
    };
    return wxColour(channel(a.Red(), b.Red()), channel(a.Green(), b.Green()),
                    channel(a.Blue(), b.Blue()));
}

wxColour ReadableOn(const wxColour& back, const wxColour& ink, double ratio) {
    if (ContrastRatio(ink, back) >= ratio)
        return ink;
    // Away from the background: darker on a light one, lighter on a dark one.
    const bool lighter = ContrastRatio(*wxWHITE, back) > ContrastRatio(*wxBLACK, back);
    wxColour moved = ink;
    // Each step closes a tenth of the gap left to white or black, so 40 steps come close to it.
    for (int step = 0; step < 40; ++step) {
        moved = lighter ? MixColours(moved, *wxWHITE, 0.1) : MixColours(moved, *wxBLACK, 0.1);
        if (ContrastRatio(moved, back) >= ratio)
            return moved;
    }
    return lighter ? *wxWHITE : *wxBLACK;
}

ColourPair TintedWindowColours(double share) {
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour back = MixColours(window, highlight, share);
    return {ReadableOn(back, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)), back};
}

ColourPair CheckedRowColours() {
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    wxColour back = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    // Light text, which contrasts more with black, pushes the background toward black; dark text
    // pushes it toward white, 5% per step.
    const bool darker = ContrastRatio(text, *wxWHITE) < ContrastRatio(text, *wxBLACK);
    for (int step = 0; step < 40 && ContrastRatio(text, back) < kReadableRatio; ++step)
        back = MixColours(back, darker ? *wxBLACK : *wxWHITE, 0.05);
    return {text, back};
}

wxColour FadedOn(const wxColour& back, const wxColour& ink, double share, double ratio) {
    return ReadableOn(back, MixColours(ink, back, share), ratio);
}

} // namespace qv
