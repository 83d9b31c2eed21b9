#include "ui/DrawnPicture.h"

#include <wx/window.h>

#include "ui/Accessible.h"

namespace qv {

void NameDrawnPicture(wxWindow* picture, const wxString& name) {
    if (!picture)
        return;
    // The toolkit's own roles stop at panels; an image is what it shows.
    SetAccessibleRole(picture, AccessibleRole::Image);
    SetAccessibleName(picture, name);
}

} // namespace qv
