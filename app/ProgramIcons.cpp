/*
 * Decodes the PNG images built into the program into one icon bundle, made on the first call and
 * kept, and gives their pixbufs to GTK as the default icon list for windows.
 */
#include "app/ProgramIcons.h"

#include <gtk/gtk.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "resources/desktop/ProgramIconImages.h"

namespace qv {

const wxIconBundle& ProgramIcons() {
    // Built once, on the first call, and shared by every later caller.
    static const wxIconBundle bundle = [] {
        wxIconBundle icons;
        for (unsigned i = 0; i < kProgramIconImageCount; ++i) {
            wxMemoryInputStream stream(kProgramIconImages[i].png, kProgramIconImages[i].length);
            const wxImage image(stream, wxBITMAP_TYPE_PNG);
            // An image that fails to decode is skipped, so the bundle may hold fewer icons than
            // there are images.
            if (!image.IsOk())
                continue;
            wxIcon icon;
            icon.CopyFromBitmap(wxBitmap(image));
            icons.AddIcon(icon);
        }
        return icons;
    }();
    return bundle;
}

void UseProgramIconForEveryWindow() {
    const wxIconBundle& icons = ProgramIcons();
    GList* pixbufs = nullptr;
    for (size_t i = 0; i < icons.GetIconCount(); ++i)
        pixbufs = g_list_append(pixbufs, icons.GetIconByIndex(i).GetPixbuf());
    // GTK keeps its own references.
    gtk_window_set_default_icon_list(pixbufs);
    // Frees only the list's cells; the pixbufs still belong to the icons.
    g_list_free(pixbufs);
}

} // namespace qv
