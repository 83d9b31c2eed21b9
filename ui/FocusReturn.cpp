#include "ui/FocusReturn.h"

#include "ui/Accessible.h"

#include <memory>
#include <utility>
#include <vector>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <gtk/gtk.h>

namespace qv {

namespace {

bool TakesInput(const wxWindow* top) {
    return top && top->IsShown() && top->IsEnabled() && !top->IsBeingDeleted();
}

// The deepest window at or under `window` whose widget is `focus` or holds it.
wxWindow* Holder(wxWindow* window, GtkWidget* focus) {
    for (wxWindow* child : window->GetChildren())
        if (wxWindow* found = Holder(child, focus))
            return found;
    GtkWidget* own = window->GetHandle();
    return own && (own == focus || gtk_widget_is_ancestor(focus, own)) ? window : nullptr;
}

} // namespace

wxWindow* ControlWithKeysIn(wxWindow* top) {
    GtkWidget* window = top ? top->GetHandle() : nullptr;
    GtkWidget* focus =
        window && GTK_IS_WINDOW(window) ? gtk_window_get_focus(GTK_WINDOW(window)) : nullptr;
    return focus ? Holder(top, focus) : nullptr;
}

wxWindow* ControlWithKeys() {
    // The toolkit's word first: a choice takes the keys through a button of
    // its own, and the focus it takes that way never reaches wxWidgets.
    for (wxWindow* top : wxTopLevelWindows) {
        GtkWidget* window = top->GetHandle();
        if (!TakesInput(top) || !window || !GTK_IS_WINDOW(window) ||
            !gtk_window_is_active(GTK_WINDOW(window)))
            continue;
        if (wxWindow* holder = ControlWithKeysIn(top))
            return holder;
    }
    return wxWindow::FindFocus();
}

FocusReturn::FocusReturn() : FocusReturn(ControlWithKeys()) {}

FocusReturn::FocusReturn(wxWindow* focus) {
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

namespace {

// The control that took the keys last, where no shown window has them by
// the toolkit's word. A dialog about to be shown may already have named the
// control it will focus (then wxWidgets reports that one as focused), so
// where the keys were is taken from here before that.
class FocusWatch : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_SET_FOCUS)
            if (auto* window = wxDynamicCast(event.GetEventObject(), wxWindow))
                last_ = window;
        return Event_Skip;
    }
    wxWindow* Last() const { return last_; }

private:
    wxWeakRef<wxWindow> last_;
};

bool IsIn(wxWindow* control, const wxWindow* top) {
    return control && wxGetTopLevelParent(control) == top;
}

// Modal runs nest: each notes where the keys were as it begins, and gives
// them back as it ends, the innermost first.
class ModalFocusHook : public wxModalDialogHook {
public:
    explicit ModalFocusHook(const FocusWatch& watch) : watch_(watch) {}

protected:
    int Enter(wxDialog* dialog) override {
        // A control of a window gone meanwhile (a wait box ended just now)
        // is no place to give the keys back to.
        const auto usable = [dialog](wxWindow* focus) {
            return focus && !IsIn(focus, dialog) && TakesInput(wxGetTopLevelParent(focus));
        };
        wxWindow* focus = ControlWithKeys();
        if (!usable(focus))
            focus = watch_.Last();
        if (!usable(focus))
            focus = wxWindow::FindFocus();
        wxWindow* below = dialog->GetParent() ? wxGetTopLevelParent(dialog->GetParent()) : nullptr;
        if (!focus || IsIn(focus, dialog))
            focus = below;
        auto back = std::make_unique<FocusReturn>(focus);
        // Where the keys were has gone or is held by this run: they go back
        // to the window below it.
        if (!back->Opener() && below)
            back = std::make_unique<FocusReturn>(below);
        runs_.emplace_back(dialog, std::move(back));
        return wxID_NONE; // the run goes ahead
    }
    void Exit(wxDialog* dialog) override {
        for (auto run = runs_.rbegin(); run != runs_.rend(); ++run)
            if (run->first == dialog) {
                const std::unique_ptr<FocusReturn> back = std::move(run->second);
                runs_.erase(std::next(run).base());
                return; // back gives the keys back here
            }
    }

private:
    const FocusWatch& watch_;
    std::vector<std::pair<wxDialog*, std::unique_ptr<FocusReturn>>> runs_;
};

} // namespace

struct ModalFocusReturn::Parts {
    FocusWatch watch;
    ModalFocusHook hook{watch};
};

ModalFocusReturn::ModalFocusReturn() : parts_(std::make_unique<Parts>()) {
    // Where the keys go, the reader follows, once each move.
    TellEachFocusOnce();
    wxEvtHandler::AddFilter(&parts_->watch);
    parts_->hook.Register();
}

ModalFocusReturn::~ModalFocusReturn() {
    parts_->hook.Unregister();
    wxEvtHandler::RemoveFilter(&parts_->watch);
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
    // runs, or where the manager gave the keys to another window. Always:
    // the toolkit may still call it active while the display's focus went
    // with the box that just ended.
    top->Raise();
    if (control != top)
        control->SetFocus();
}

} // namespace qv
