#include "app/RibbonStyles.h"

#include <wx/ribbon/art.h>
#include <wx/settings.h>

#include "document/CommandIds.h"
#include "ui/RibbonContrast.h"

namespace qv {

namespace {

enum class Art { Shaded, Square };

struct Style {
    int look;
    Art art;
    bool flat;
    wxColour primary, secondary, tertiary; // primary and secondary invalid: the system's
};

// Basic: plain grey. Flat: light grey with no shading, square. System
// colours: the desktop's. Soft: pastel green with a gentle shading, square.
// Studio: warm sand with a blue highlight, square. Blue, Black, Silver and
// Aqua: the rounded, shaded art in those colours.
const Style kStyles[] = {
    {210, Art::Shaded, false, {212, 208, 200}, {49, 106, 197}, {0, 0, 0}},
    {211, Art::Square, true, {236, 236, 236}, {182, 189, 210}, {0, 0, 0}},
    {212, Art::Shaded, false, {}, {}, {0, 0, 0}},
    {213, Art::Square, false, {206, 228, 200}, {255, 224, 150}, {0, 0, 0}},
    {214, Art::Square, false, {224, 216, 188}, {193, 210, 238}, {0, 0, 0}},
    {215, Art::Shaded, false, {194, 216, 241}, {255, 223, 114}, {0, 0, 0}},
    {216, Art::Shaded, false, {83, 83, 83}, {255, 198, 88}, {255, 255, 255}},
    {217, Art::Shaded, false, {208, 212, 221}, {255, 223, 114}, {0, 0, 0}},
    {218, Art::Shaded, false, {170, 220, 226}, {255, 180, 100}, {0, 0, 0}},
};

const Style& StyleOf(int look) {
    for (const Style& s : kStyles)
        if (s.look == look)
            return s;
    for (const Style& s : kStyles)
        if (s.look == cmd::kLookDefault)
            return s;
    return kStyles[0];
}

// Every gradient takes its first colour at both ends, and the chosen tab
// the page's colour.
void Flatten(wxRibbonArtProvider& art) {
    const int gradients[][2] = {
        {wxRIBBON_ART_TAB_CTRL_BACKGROUND_COLOUR, wxRIBBON_ART_TAB_CTRL_BACKGROUND_GRADIENT_COLOUR},
        {wxRIBBON_ART_TAB_HOVER_BACKGROUND_TOP_COLOUR,
         wxRIBBON_ART_TAB_HOVER_BACKGROUND_TOP_GRADIENT_COLOUR},
        {wxRIBBON_ART_PANEL_LABEL_BACKGROUND_COLOUR,
         wxRIBBON_ART_PANEL_LABEL_BACKGROUND_GRADIENT_COLOUR},
        {wxRIBBON_ART_PANEL_HOVER_LABEL_BACKGROUND_COLOUR,
         wxRIBBON_ART_PANEL_HOVER_LABEL_BACKGROUND_GRADIENT_COLOUR},
        {wxRIBBON_ART_PAGE_HOVER_BACKGROUND_COLOUR,
         wxRIBBON_ART_PAGE_HOVER_BACKGROUND_GRADIENT_COLOUR},
    };
    for (const auto& g : gradients)
        art.SetColour(g[1], art.GetColour(g[0]));
    const wxColour page = art.GetColour(wxRIBBON_ART_PAGE_BACKGROUND_COLOUR);
    for (int id :
         {wxRIBBON_ART_TAB_ACTIVE_BACKGROUND_TOP_COLOUR, wxRIBBON_ART_TAB_ACTIVE_BACKGROUND_COLOUR,
          wxRIBBON_ART_TAB_ACTIVE_BACKGROUND_GRADIENT_COLOUR})
        art.SetColour(id, page);
}

// The art gives a button a pixel beside its label, which a larger text
// scale's rounding eats: labels touched the next button and the panel's
// edge. A quarter of the text's height after the label (shared by both
// sides of a large button's centred one) keeps them apart at any scale.
template <class Base> class RoomyLabelArt : public Base {
public:
    bool GetButtonBarButtonSize(wxDC& dc, wxWindow* wnd, wxRibbonButtonKind kind,
                                wxRibbonButtonBarButtonState size, const wxString& label,
                                wxCoord textMinWidth, wxSize large, wxSize small,
                                wxSize* buttonSize, wxRect* normalRegion,
                                wxRect* dropdownRegion) override {
        if (!Base::GetButtonBarButtonSize(dc, wnd, kind, size, label, textMinWidth, large, small,
                                          buttonSize, normalRegion, dropdownRegion))
            return false;
        if (size == wxRIBBON_BUTTONBAR_BUTTON_SMALL || label.empty())
            return true;
        const int room = dc.GetCharHeight() / 4;
        buttonSize->x += room;
        normalRegion->width += room;
        if (size != wxRIBBON_BUTTONBAR_BUTTON_LARGE && !dropdownRegion->IsEmpty())
            dropdownRegion->x += room;
        return true;
    }
};

} // namespace

wxColour DisabledBackground(const wxRibbonArtProvider& art) {
    return art.GetColour(wxRIBBON_ART_PAGE_BACKGROUND_COLOUR).ChangeLightness(115);
}

wxRibbonArtProvider* MakeRibbonArt(int look) {
    const Style& style = StyleOf(look);
    wxRibbonArtProvider* art = nullptr;
    if (style.art == Art::Square)
        art = new RoomyLabelArt<wxRibbonAUIArtProvider>;
    else
        art = new RoomyLabelArt<wxRibbonMSWArtProvider>;
    const bool system = !style.primary.IsOk();
    art->SetColourScheme(system ? wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE) : style.primary,
                         system ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)
                                : style.secondary,
                         style.tertiary);
    if (style.flat)
        Flatten(*art);
    // A little above the 4.5:1 asked of text, for the blends between a
    // gradient's ends.
    KeepRibbonLabelsReadable(*art, 4.7);
    // The art draws a disabled label like an enabled one: fade it three
    // quarters into the buttons' background.
    const wxColour label = art->GetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_COLOUR);
    const wxColour back = DisabledBackground(*art);
    art->SetColour(wxRIBBON_ART_BUTTON_BAR_LABEL_DISABLED_COLOUR,
                   wxColour((label.Red() + back.Red() * 3) / 4,
                            (label.Green() + back.Green() * 3) / 4,
                            (label.Blue() + back.Blue() * 3) / 4));
    return art;
}

} // namespace qv
