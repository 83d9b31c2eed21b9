// A text field that shows a value the user reads but does not type: the
// unit's address chosen by search, a number the list gave, a station the
// station dialog chose, a folder the browser is in.
#pragma once
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/window.h>

class wxTextCtrl;

namespace qv {

// Makes the field read-only and look it: it takes no typing, and it is
// drawn on the window's face colour, not on the white of a field that takes
// typing (the toolkit's theme draws both alike). It keeps the focus and its
// place in the Tab order, so its text can be selected and copied.
void MakeReadOnly(wxTextCtrl* text);

// A new one-line field made so.
wxTextCtrl* NewReadOnlyText(wxWindow* parent, wxWindowID id = wxID_ANY,
                            const wxString& value = wxString(), const wxSize& size = wxDefaultSize);

} // namespace qv
