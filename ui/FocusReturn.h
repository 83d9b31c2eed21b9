// The keyboard focus given back to the control that had it before a box or
// a window of the program took it. The window manager alone does not: it
// may leave the keys with a window that has just gone, or with one that a
// modal window disables, and the user's next key would go nowhere.
#pragma once
#include <memory>
#include <wx/weakref.h>

class wxWindow;

namespace qv {

class FocusReturn {
public:
    // Notes the control that has the focus now and the window it is in.
    FocusReturn();
    // Notes the control given (or the window, where it is one).
    explicit FocusReturn(wxWindow* focus);
    // Gives the focus back (Restore).
    ~FocusReturn();
    FocusReturn(const FocusReturn&) = delete;
    FocusReturn& operator=(const FocusReturn&) = delete;

    // The window the focus was in, where it is still shown and takes input
    // (a box opened now belongs over it); else null.
    wxWindow* Opener() const;
    // Makes that window the active one again, the focus on its control
    // (or on the control it chooses, where that control has gone). Nothing
    // when the window has gone or is disabled meanwhile.
    void Restore();

private:
    wxWeakRef<wxWindow> control_;
    wxWeakRef<wxWindow> top_;
};

// While it lives, every modal run of the program, a dialog's, a wizard's, a
// box's or one of the toolkit's own dialogs, gives the keys back when it
// ends to the control that had them when it began: a FocusReturn around
// each run, through the toolkit's hook that every modal run passes. The
// application holds one.
class ModalFocusReturn {
public:
    ModalFocusReturn();
    ~ModalFocusReturn();
    ModalFocusReturn(const ModalFocusReturn&) = delete;
    ModalFocusReturn& operator=(const ModalFocusReturn&) = delete;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The control that has the keys of the window `top` (or would have them,
// were it active), as the toolkit has them; null where none has.
wxWindow* ControlWithKeysIn(wxWindow* top);
// The control that has the keys of the active window, as the toolkit has
// them; else the one wxWidgets names.
wxWindow* ControlWithKeys();
// Makes the control's window the active one and gives the control the focus.
void GiveFocus(wxWindow* control);
// The window that holds the focus now, where it is shown and takes input;
// else null.
wxWindow* FocusedTopWindow();

} // namespace qv
