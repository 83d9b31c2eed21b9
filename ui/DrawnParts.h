// The parts a window draws itself (a ribbon's tabs and buttons), each an
// object of its own for a screen reader: a child of the window with a role,
// a name, a state and its place on the screen, so the reader finds them and
// speaks them when the keyboard reaches them. Calls below wxWidgets stay
// behind these.
#pragma once
#include <functional>
#include <vector>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

namespace qv {

enum class DrawnRole { PageTab, PushButton, ToggleButton };

struct DrawnPart {
    DrawnRole role = DrawnRole::PushButton;
    wxString name;
    wxRect rect; // on the screen
    bool enabled = true;
    bool selected = false; // a page tab: its page is shown
    bool checked = false;  // a toggle button: pressed in
};

// The window's parts as drawn now; asked again whenever the reader looks.
using DrawnPartsOf = std::function<std::vector<DrawnPart>()>;

// Set before the reader first asks about the window (before it is shown).
void SetDrawnParts(wxWindow* window, DrawnPartsOf parts);
// The reader's focus moves to a part of the window, described by the text
// given (what the keys reach from there); -1 gives it back to the window that
// has the keyboard focus.
void FocusDrawnPart(wxWindow* window, int index, const wxString& description = wxString());

} // namespace qv
