// The edit menu (Cut, Copy, Paste, Select All) popped up over a window.
#pragma once
#include <wx/gdicmn.h>

class wxWindow;

namespace qv {

// What the menu offers: a window where only Select All acts leaves Cut, Copy
// and Paste out; a window with a clipboard of its own shows them, greyed
// while they cannot act.
struct EditMenuItems {
    bool clipboard = false;
    bool canCopy = false; // also Cut
    bool canPaste = false;
};

// Pops the menu up at `at` in the window's client coordinates (the pointer
// when unset); its commands come to `window`. False when there is no such
// menu.
bool PopupEditMenu(wxWindow* window, const EditMenuItems& items,
                   const wxPoint& at = wxDefaultPosition);

} // namespace qv
