// What the tests send and ask through the toolkit's own connection to the
// display, below wxWidgets. Xlib's headers stay inside Toolkit.cpp: their
// macros (None, Bool, Status, True, Success...) clash with wx and gtest.
#pragma once
#include <string>
#include <wx/gdicmn.h>

namespace qv::test {

// The name the window manager gives itself; empty (or "unknown") on a bare
// display.
std::string WindowManagerName();
// Waits until the display has handled every request the toolkit sent.
void SyncToolkitDisplay();
// Waits until the window manager has handled every event the display sent
// it before now: it answers a request for a window's frame extents in the
// order its events came. False when it did not answer within limitMs (or
// no manager that answers runs).
bool WindowManagerCaughtUp(long limitMs);

// A click of the first button at a point of the screen, and a key by its
// keysym (while a modifier, by its keysym, is held), sent through the
// toolkit's connection and flushed at once without waiting: usable inside
// an operation that pumps its own wait box or runs a loop of its own (GTK's
// print dialog), where DisplayInput cannot be called (it handles the input
// it sent).
void SendClick(wxPoint at);
void SendKey(unsigned long keysym, unsigned long heldModifier = 0);

// A key of the display's keyboard that carries no character, bound to one
// character while it is typed, as xdotool does; the key is free again after.
class SpareKey {
public:
    explicit SpareKey(wchar_t c);
    ~SpareKey();
    SpareKey(const SpareKey&) = delete;
    SpareKey& operator=(const SpareKey&) = delete;
    // False when the keyboard has no spare key.
    bool Type();

private:
    int keycode_ = 0;
    int perKey_ = 0;
};

} // namespace qv::test
