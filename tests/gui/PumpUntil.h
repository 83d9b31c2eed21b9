// Waiting in GUI tests for what real input and the display server bring.
#pragma once
#include <algorithm>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "tests/gui/GuiTestSupport.h"

class wxPreviewFrame;

namespace qv::test {

// How long a test waits at most for what the display and the program bring:
// generous, because a loaded machine may take seconds to map a window; a
// wait that is met returns at once.
constexpr long kWaitMs = 20000;

// Rests until something is there for the program to handle, a few
// milliseconds at most, and handles it: a question a reader asks over the
// accessibility bus, or a reply from the display, is answered at once, not
// after a nap.
void RestUntilEvent();

// Runs every event, as the main loop would, until done() holds or limitMs
// have passed; false when it never held.
template <class Done> bool PumpUntil(Done done, long limitMs = kWaitMs) {
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    wxStopWatch watch;
    for (;;) {
        RunPendingEvents();
        if (done())
            return true;
        if (watch.Time() > limitMs)
            return false;
        RestUntilEvent();
    }
}

// How long a program may take to show what input it has handled brought,
// by a timer of its own (the key tips show 150 ms after Alt) or the
// toolkit's next frame. Only a wait that fails lasts that long.
constexpr long kInputSettleMs = 1000;

// Whether everything that input handled until now brings about in the
// program has come: the window manager (where one runs) has handled what the
// display sent it, and so given the focus or mapped a window where it
// would, the display has answered, and every event that brought is
// handled. False when the window manager did not answer within limitMs: it
// may be busy, so what it brings may still come.
bool ProgramCaughtUp(long limitMs);

// How a wait for what input brings about ended.
enum class Effect {
    Seen,      // it came
    NotComing, // the program settled without it
    OutOfTime, // the limit ran out first (a window manager that never answered)
};

// The evidence, round by round of a wait, that what input brought about has
// all come: the program has been quiet for kInputSettleMs (a round that
// kept it busy, a dialog's whole walk, starts that again) and has caught up.
class Settling {
public:
    // One round of the loop that runs now: `run` handles what is pending.
    template <class Run> void Round(Run run) {
        const long before = watch_.Time();
        run();
        if (watch_.Time() - before > kBusyRoundMs)
            quietFrom_ = watch_.Time();
    }
    long Elapsed() const { return watch_.Time(); }
    // Quiet long enough, and caught up within limitMs.
    bool Settled(long limitMs) const {
        return watch_.Time() - quietFrom_ >= kInputSettleMs && ProgramCaughtUp(limitMs);
    }

private:
    static constexpr long kBusyRoundMs = 50;
    wxStopWatch watch_;
    long quietFrom_ = 0;
};

// Waits for what input sent through the display and handled already (as
// DisplayInput's calls return) brings about in the program itself: the keys
// moved to a control, a text typed, a row chosen, a dialog ended or opened.
// Unlike PumpUntil it ends as soon as there is evidence that it will not
// come: the program has settled (Settling) without done() holding. Not for
// what another process or thread brings (the simulated unit's reply, a
// reader's words, a file another program writes): that needs PumpUntil's
// generous bound.
template <class Done> Effect AwaitEffect(Done done, long limitMs = kWaitMs) {
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    Settling settling;
    for (;;) {
        settling.Round(RunPendingEvents);
        if (done())
            return Effect::Seen;
        const long left = limitMs - settling.Elapsed();
        if (left <= 0)
            return Effect::OutOfTime;
        if (settling.Settled(std::min(left, 2000L)))
            return done() ? Effect::Seen : Effect::NotComing;
        RestUntilEvent();
    }
}
// The same as a yes or no: true once done() holds.
template <class Done> bool AwaitAfterInput(Done done, long limitMs = kWaitMs) {
    return AwaitEffect(done, limitMs) == Effect::Seen;
}

// Shows the window's top-level window (where it is not shown yet) and waits
// until it is on the screen as a user sees it: mapped by the display once the
// window manager (where there is one) let it, sized, every control in the
// place it keeps, and painted. Every test reads a window only after this.
bool AwaitShown(wxWindow* window);
// Shown as above, then made the active window, on a bare display as under a
// window manager.
bool ActivateWindow(wxTopLevelWindow* top);
// The print preview's window once it is open and shown as above; nullptr
// when none opened in time.
wxPreviewFrame* AwaitPreviewFrame();
// Whether a window manager runs on the display (the tests' .openbox copies).
bool HasWindowManager();
// Waits until the display has handled every request sent so far: the input
// simulated until now is then in the program's queue, not yet handled.
void SyncWithDisplay();
// The same, then handles it: simulated keys and clicks have had their effect.
void AwaitInputHandled();
// Activates the control's window and waits until the control has the focus.
bool FocusControl(wxWindow* control);
// The control that holds the keyboard focus in the window, also where the
// toolkit gives it to an inner part (a choice's button) that wxWidgets does
// not report; null for none.
wxWindow* FocusedControl(wxTopLevelWindow* top);

} // namespace qv::test
