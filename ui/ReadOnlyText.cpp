#include "ui/ReadOnlyText.h"

#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

namespace qv {

void MakeReadOnly(wxTextCtrl* text) {
    text->SetEditable(false);
    // The colour the window itself is drawn in: the system's "button face"
    // is a shade darker than a dialog under the toolkit's theme.
    const wxWindow* top = wxGetTopLevelParent(text);
    text->SetBackgroundColour(top ? top->GetBackgroundColour()
                                  : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
}

wxTextCtrl* NewReadOnlyText(wxWindow* parent, wxWindowID id, const wxString& value,
                            const wxSize& size) {
    auto* text = new wxTextCtrl(parent, id, value, wxDefaultPosition, size, wxTE_READONLY);
    MakeReadOnly(text);
    return text;
}

} // namespace qv
