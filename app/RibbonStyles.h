// The visual styles of the style menu. Each has a ribbon art of its own: the
// rounded, shaded art or the square one with label bars, its colours, and
// for Flat no shading at all, so that no two styles look alike.
#pragma once
#include <wx/colour.h>

class wxRibbonArtProvider;

namespace qv {

// A new art for the style of this command id (210 to 218; any other id, as a
// profile may hold, gets the default style's), its button labels readable
// on every background. The caller owns it.
wxRibbonArtProvider* MakeRibbonArt(int look);

// What a disabled icon or label fades into: a little lighter than the page.
wxColour DisabledBackground(const wxRibbonArtProvider& art);

} // namespace qv
