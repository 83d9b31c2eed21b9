#include "ui/FocusReturn.h"

#include <wx/toplevel.h>
#include <wx/window.h>

namespace qv {

namespace {

bool TakesInput(const wxWindow* top) {
    return top && top->IsShown() && top->IsEnabled() && !top->IsBeingDeleted();
}

} // namespace

FocusReturn::FocusReturn() {
    wxWindow* focus = wxWindow::FindFocus();
    wxWindow* top = focus ? wxGetTopLevelParent(focus) : nullptr;
    // A window that has gone from the screen keeps no focus worth returning to.
    if (!TakesInput(top))
        return;
    control_ = focus;
    top_ = top;
}

FocusReturn::~FocusReturn() {
    Restore();
}

wxWindow* FocusReturn::Opener() const {
    wxWindow* top = top_;
    return TakesInput(top) ? top : nullptr;
}

void FocusReturn::Restore() {
    wxWindow* top = Opener();
    if (!top)
        return;
    wxWindow* control = control_;
    GiveFocus(control && control->IsShownOnScreen() && control->IsEnabled() ? control : top);
}

wxWindow* FocusedTopWindow() {
    wxWindow* focus = wxWindow::FindFocus();
    wxWindow* top = focus ? wxGetTopLevelParent(focus) : nullptr;
    return TakesInput(top) ? top : nullptr;
}

void GiveFocus(wxWindow* control) {
    auto* top = control ? wxDynamicCast(wxGetTopLevelParent(control), wxTopLevelWindow) : nullptr;
    if (!TakesInput(top))
        return;
    // Raised, the window becomes the active one also where no window manager
    // runs, or where the manager gave the keys to another window.
    if (!top->IsActive())
        top->Raise();
    if (control != top)
        control->SetFocus();
}

} // namespace qv
