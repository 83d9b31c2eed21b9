// Keys and clicks as a person gives them: sent from a second client of the
// display through XTest, as a separate program (xdotool) would, so that the
// display server, the window manager and the toolkit route them as they
// route a person's. Once nothing is held down any more, the display has
// processed every release (its own state says so, whichever window got the
// release), the program has received and handled the input, and a button a
// key pressed has ended its press (the toolkit clicks a button pressed by a
// key on the key's release, or a moment later) before a call returns; a call
// made outside any event loop runs one for that. Unlike wxUIActionSimulator,
// nothing here moves the keyboard focus to a window first: a key goes where
// the display sends it.
// Input that cannot be sent (no display, a key the display has no key for)
// fails the test and says why; so does a release the display still holds
// back after a generous bound (a grab that keeps the input frozen).
#pragma once
#include <wx/defs.h>
#include <wx/gdicmn.h>
#include <wx/mousestate.h>

namespace qv::test {

// The methods and their meanings are wxUIActionSimulator's; like its, each
// call handles the events it brought, so none may be made inside an
// operation that pumps a wait box of its own (see Toolkit.h there).
class DisplayInput {
public:
    // releaseLimitMs: how long a release may stay held back by a grab.
    explicit DisplayInput(long releaseLimitMs = 20000) : releaseLimitMs_(releaseLimitMs) {}

    bool MouseMove(long x, long y);
    bool MouseMove(const wxPoint& point) { return MouseMove(point.x, point.y); }
    bool MouseDown(int button = wxMOUSE_BTN_LEFT);
    bool MouseUp(int button = wxMOUSE_BTN_LEFT);
    bool MouseClick(int button = wxMOUSE_BTN_LEFT);
    bool MouseDblClick(int button = wxMOUSE_BTN_LEFT);

    bool KeyDown(int keycode, int modifiers = wxMOD_NONE);
    bool KeyUp(int keycode, int modifiers = wxMOD_NONE);
    // Down and up; modifiers are held around the key.
    bool Char(int keycode, int modifiers = wxMOD_NONE);
    // Each character as Char, capitals with Shift.
    bool Text(const char* text);

private:
    long releaseLimitMs_;
};

} // namespace qv::test
