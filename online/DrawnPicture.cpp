#include "online/DrawnPicture.h"

#include <gtk/gtk.h>
#include <wx/window.h>

#include "ui/Accessible.h"

namespace qv {

void NameDrawnPicture(wxWindow* picture, const wxString& name) {
    GtkWidget* widget = picture ? picture->GetHandle() : nullptr;
    if (!widget)
        return;
    // The toolkit's own roles stop at panels; an image is what it shows.
    atk_object_set_role(gtk_widget_get_accessible(widget), ATK_ROLE_IMAGE);
    SetAccessibleName(picture, name);
}

} // namespace qv
