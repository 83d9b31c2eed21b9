/*
 * Fakes key presses and mouse clicks with the XTest extension on GDK's own X display connection.
 * Each call flushes at once, so the server gets the events without the program having to read them
 * back first.
 */
#include "tests/gui/PaperKeys.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

namespace qv::test {

void SendKeyWith(unsigned long modifier, unsigned long keysym) {
    Display* display = gdk_x11_get_default_xdisplay();
    // A modifier of 0 gives keycode 0, which skips the press and release that would otherwise wrap
    // the key.
    const KeyCode held = modifier ? XKeysymToKeycode(display, modifier) : 0;
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (held)
        XTestFakeKeyEvent(display, held, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (held)
        XTestFakeKeyEvent(display, held, False, CurrentTime);
    XFlush(display);
}

void SendClickAt(int x, int y) {
    Display* display = gdk_x11_get_default_xdisplay();
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

} // namespace qv::test
