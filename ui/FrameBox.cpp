#include "ui/FrameBox.h"

#include <gtk/gtk.h>
#include <wx/radiobut.h>

namespace qv {

namespace {
// The frame's line in the toolkit's theme: one pixel on each side, and below
// the label one more than the label's own height.
constexpr int kFrameLine = 1;

GtkWidget* TitleOf(const wxStaticBox* frame) {
    GtkWidget* widget = frame->GetHandle();
    return widget && GTK_IS_FRAME(widget) ? gtk_frame_get_label_widget(GTK_FRAME(widget)) : nullptr;
}

// The toolkit would look for a target among the frame's parents; the keys
// belong in the group instead.
gboolean OnTitleKey(GtkWidget* title, gboolean, gpointer data) {
    if (wxWindow* first = static_cast<CFrameBox*>(data)->FirstControl())
        first->SetFocus();
    else
        gtk_widget_error_bell(title);
    return TRUE;
}
} // namespace

CFrameBox::CFrameBox(wxWindow* parent, const wxString& label)
    : wxStaticBox(parent, wxID_ANY, label) {
    // Asked only when the title has a key.
    if (GtkWidget* title = TitleOf(this))
        g_signal_connect(title, "mnemonic-activate", G_CALLBACK(OnTitleKey), this);
}

CFrameBox::~CFrameBox() {
    if (GtkWidget* title = TitleOf(this))
        g_signal_handlers_disconnect_by_data(title, this);
}

void CFrameBox::GetBordersForSizer(int* borderTop, int* borderOther) const {
    wxStaticBox::GetBordersForSizer(borderTop, borderOther);
    *borderTop += kFrameLine;
    *borderOther += kFrameLine;
}

wxWindow* CFrameBox::FirstControl() const {
    const wxWindowList& children = GetChildren();
    for (auto it = children.begin(); it != children.end(); ++it) {
        wxWindow* w = *it;
        if (!w->IsShown() || !w->IsEnabled() || !w->CanAcceptFocusFromKeyboard())
            continue;
        // An option group is entered at its chosen option, as Tab enters it.
        if (wxDynamicCast(w, wxRadioButton)) {
            for (auto o = it; o != children.end(); ++o) {
                auto* option = wxDynamicCast(*o, wxRadioButton);
                if (!option || (o != it && option->HasFlag(wxRB_GROUP)))
                    break;
                if (option->GetValue() && option->IsShown() && option->IsEnabled())
                    return option;
            }
        }
        return w;
    }
    return nullptr;
}

wxStaticBoxSizer* NewFrameSizer(int orient, wxWindow* parent, const wxString& label) {
    return new wxStaticBoxSizer(new CFrameBox(parent, label), orient);
}

} // namespace qv
