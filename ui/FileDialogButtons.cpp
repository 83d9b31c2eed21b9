/*
 * Relabels the Cancel and Open or Save buttons of a GTK file dialog in the interface language,
 * turning wxWidgets' ampersand mnemonics into GTK's underscore form.
 */
#include "ui/FileDialogButtons.h"

#include <gtk/gtk.h>
#include <wx/filedlg.h>

#include "ui/Messages.h"
#include "ui/StdButtons.h"

namespace qv {

namespace {} // namespace

// For example, "Save && _As &Now" becomes "Save & __As _Now": a doubled ampersand is a literal
// one, a single one marks the next letter, and an underscore is doubled so GTK shows it as text.
wxString GtkMnemonics(const wxString& label) {
    wxString out;
    for (size_t i = 0; i < label.size(); ++i) {
        const wxUniChar c = label[i];
        if (c == '&' && i + 1 < label.size() && label[i + 1] == '&') {
            out += '&';
            ++i;
        } else if (c == '&') {
            out += '_';
        } else if (c == '_') {
            out += "__";
        } else {
            out += c;
        }
    }
    return out;
}

void LabelFileDialogButtons(wxFileDialog& dialog) {
    GtkWidget* widget = dialog.GetHandle();
    if (!widget || !GTK_IS_DIALOG(widget))
        return;
    const wxString accept = Res(dialog.HasFlag(wxFD_SAVE) ? kStrSaveButton : kStrOpenButton);
    const struct {
        int response;
        wxString label;
    } buttons[] = {{GTK_RESPONSE_CANCEL, StdButtonLabel(wxID_CANCEL)},
                   {GTK_RESPONSE_ACCEPT, accept}};
    for (const auto& b : buttons) {
        GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(widget), b.response);
        // A response with no button, or an empty label, keeps the toolkit's own label.
        if (!button || !GTK_IS_BUTTON(button) || b.label.empty())
            continue;
        gtk_button_set_label(GTK_BUTTON(button), GtkMnemonics(b.label).utf8_str());
        gtk_button_set_use_underline(GTK_BUTTON(button), TRUE);
    }
}

} // namespace qv
