// What a screen reader is told of a picture a window draws itself (a gauge,
// a colour key): an image with a name, where it would find a bare panel.
#pragma once

class wxString;
class wxWindow;

namespace qv {

void NameDrawnPicture(wxWindow* picture, const wxString& name);

} // namespace qv
