// The parts a window draws itself (a ribbon's tabs and buttons), each an
// object of its own for a screen reader: a child of the window with a role,
// a name, a state and its place on the screen, so the reader finds them and
// speaks them when the keyboard reaches them, and presses them as a click
// would. Calls below wxWidgets stay behind these.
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

// What a click on a part does. The reader's press runs it once its request
// is answered (a command may open a window and wait there), and only while
// the part is enabled: a disabled part offers no press, and one disabled
// since the reader looked does nothing.
using PressDrawnPart = std::function<void(size_t index)>;

// Set before the reader first asks about the window (before it is shown). A
// page tab's press ("switch") shows its page, a button's ("click") clicks it.
void SetDrawnParts(wxWindow* window, DrawnPartsOf parts, PressDrawnPart press = nullptr);
// A window that draws itself as one button: the reader's "click" runs
// `press` as above, while the window is enabled. Set before the window's
// role or name.
void SetPressAction(wxWindow* window, std::function<void()> press);
// The reader's focus moves to a part of the window, described by the text
// given (what the keys reach from there); -1 gives it back to the window that
// has the keyboard focus.
void FocusDrawnPart(wxWindow* window, int index, const wxString& description = wxString());

} // namespace qv
