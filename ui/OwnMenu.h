// A control's own pop-up menu, opened the ways a user opens one: a right
// click opens it at the pointer; the keyboard's menu key and Shift+F10 open
// it at the control, wherever the pointer happens to be, with its first item
// highlighted so that Enter picks it.
#pragma once
#include <functional>
#include <wx/gdicmn.h>

class wxKeyEvent;
class wxWindow;

namespace qv {

// The menu key (either key code the toolkit gives it) or Shift+F10.
bool IsMenuKey(const wxKeyEvent& event);

// Where the keys open the control's menu: just below it, at its left edge
// (the control's own coordinates).
wxPoint MenuPlaceAtControl(const wxWindow* control);

// Binds the right click, the menu key and Shift+F10 on the control to
// show(at), `at` in the control's own coordinates. The click and the keys
// end there: no menu of a window around the control follows its own.
void BindOwnMenu(wxWindow* control, std::function<void(const wxPoint& at)> show);

} // namespace qv
