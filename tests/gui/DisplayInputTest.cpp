// The hand that gives keys and clicks through the display: input sent from a
// test's own body, outside any event loop, has been handled when the call
// returns, also where the release goes to another window than the press (a
// press that closes its window); a release the display keeps holding back
// (a grab that freezes the input and never lets go) fails the test and
// names what is held, rather than letting the input go on unseen.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "tests/gui/DisplayInput.h"
#include "tests/gui/PumpUntil.h"

// Last: Xlib's macros clash with wx and gtest.
#include <X11/Xlib.h>

namespace qv::test {
namespace {

// A window with a field and, below it, a panel that closes the window when
// a mouse button is pressed on it.
struct PressedAway {
    PressedAway() {
        frame = new wxFrame(nullptr, wxID_ANY, "input");
        field = new wxTextCtrl(frame, wxID_ANY);
        panel = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxSize(200, 120));
        panel->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
            ++presses;
            frame->Hide();
        });
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(field, 0, wxEXPAND | wxALL, 10);
        column->Add(panel, 1, wxEXPAND | wxALL, 10);
        frame->SetSizerAndFit(column);
    }
    ~PressedAway() {
        frame->Destroy();
        RunPendingEvents();
    }
    wxPoint PanelMiddle() const {
        const wxRect r = panel->GetScreenRect();
        return r.GetPosition() + r.GetSize() / 2;
    }
    wxFrame* frame;
    wxTextCtrl* field;
    wxPanel* panel;
    int presses = 0;
};

TEST(DisplayInput, InputSentOutsideAnyLoopIsHandledWhenTheCallReturns) {
    struct Row {
        const char* what;
        std::function<bool(DisplayInput&, PressedAway&)> send;
        std::function<bool(PressedAway&)> handled;
    } rows[] = {
        {"a key into the field", [](DisplayInput& in, PressedAway&) { return in.Char('q'); },
         [](PressedAway& w) { return w.field->GetValue() == "q"; }},
        // The release goes to whatever the window left below the pointer.
        {"a click whose press closes its window",
         [](DisplayInput& in, PressedAway& w) {
             return in.MouseMove(w.PanelMiddle()) && in.MouseClick();
         },
         [](PressedAway& w) { return w.presses == 1 && !w.frame->IsShown(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PressedAway window;
        ASSERT_TRUE(FocusControl(window.field));
        ASSERT_EQ(wxEventLoopBase::GetActive(), nullptr) << "the test's body runs in a loop";
        DisplayInput input;
        EXPECT_TRUE(row.send(input, window));
        EXPECT_TRUE(row.handled(window)) << "not handled when the call returned";
    }
}

// What the failure checks below reach: a hand whose releases may be held
// back a short while.
DisplayInput gShortHold(300);

// A third client grabs the keyboard or the pointer in its synchronous mode
// and lets one press through, then keeps the input frozen: the press is
// processed, its release is held back until the grab ends.
class Freeze {
public:
    explicit Freeze(bool keyboard) : display_(XOpenDisplay(nullptr)), keyboard_(keyboard) {
        if (!display_)
            return;
        const Window root = DefaultRootWindow(display_);
        grabbed_ = keyboard ? XGrabKeyboard(display_, root, False, GrabModeAsync, GrabModeSync,
                                            CurrentTime) == GrabSuccess
                            : XGrabPointer(display_, root, False,
                                           ButtonPressMask | ButtonReleaseMask, GrabModeSync,
                                           GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
        XAllowEvents(display_, keyboard ? SyncKeyboard : SyncPointer, CurrentTime);
        XSync(display_, False);
    }
    ~Freeze() {
        if (!display_)
            return;
        if (keyboard_)
            XUngrabKeyboard(display_, CurrentTime);
        else
            XUngrabPointer(display_, CurrentTime);
        XSync(display_, False);
        XCloseDisplay(display_);
        AwaitInputHandled();
    }
    Freeze(const Freeze&) = delete;
    Freeze& operator=(const Freeze&) = delete;
    bool Grabbed() const { return grabbed_; }

private:
    Display* display_;
    bool keyboard_;
    bool grabbed_ = false;
};

TEST(DisplayInput, AReleaseTheDisplayKeepsHoldingBackFailsTheTestNamingIt) {
    PressedAway window;
    ASSERT_TRUE(FocusControl(window.field));
    {
        const Freeze frozen(true);
        ASSERT_TRUE(frozen.Grabbed());
        EXPECT_TRUE(gShortHold.KeyDown('q'));
        EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(gShortHold.KeyUp('q')),
                                "the display still holds the key q down");
    }
    ASSERT_TRUE(AwaitShown(window.frame));
    {
        EXPECT_TRUE(gShortHold.MouseMove(window.PanelMiddle()));
        const Freeze frozen(false);
        ASSERT_TRUE(frozen.Grabbed());
        EXPECT_TRUE(gShortHold.MouseDown());
        EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(gShortHold.MouseUp()),
                                "the display still holds the mouse button 1 down");
    }
    // Once the grab is gone nothing is held: the next key is handled.
    EXPECT_TRUE(FocusControl(window.field));
    EXPECT_TRUE(gShortHold.Char('z'));
    EXPECT_TRUE(window.field->GetValue().EndsWith("z")) << window.field->GetValue();
}

} // namespace
} // namespace qv::test
