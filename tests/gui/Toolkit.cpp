/*
 * Drives and queries the X display through the same Xlib connection GDK uses, so requests made
 * here queue behind the toolkit's own. Synthetic clicks and keys go through the XTest extension
 * and are flushed without waiting. WindowManagerCaughtUp sends a frame-extents request through the
 * window manager and polls a private, unmapped window for the answer. SpareKey looks for a keycode
 * with no keysyms, binds it to one character for its lifetime and clears the binding again in its
 * destructor; Type works only when the constructor found such a key.
 */
#include "tests/gui/Toolkit.h"

#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

namespace qv::test {

namespace {

// Every function here uses this connection rather than a new one, so XSync and XFlush act on the
// same queue that holds GTK's requests.
Display* ToolkitDisplay() {
    return gdk_x11_get_default_xdisplay();
}

} // namespace

std::string WindowManagerName() {
    GdkScreen* screen = gdk_screen_get_default();
    // On a non-X11 screen the X11 query does not apply, so the name is empty.
    if (!screen || !GDK_IS_X11_SCREEN(screen))
        return {};
    const char* name = gdk_x11_screen_get_window_manager_name(screen);
    return name ? name : "";
}

void SyncToolkitDisplay() {
    // False keeps pending events; XSync returns once the server has processed every request sent
    // so far.
    XSync(ToolkitDisplay(), False);
}

bool WindowManagerCaughtUp(long limitMs) {
    Display* display = ToolkitDisplay();
    const Window root = DefaultRootWindow(display);
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    // A window of the tests' own that is never mapped: only the answer
    // comes to it.
    static Window asking = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    // Deleting the property first means any value read below answers this request, not an earlier
    // call on the same static window.
    XDeleteProperty(display, asking, extents);
    XEvent event{};
    // A client message to the root window with the substructure masks reaches the window manager;
    // its data fields stay zero.
    event.xclient.type = ClientMessage;
    event.xclient.window = asking;
    event.xclient.message_type = request;
    event.xclient.format = 32;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // The deadline is in microseconds, as g_get_monotonic_time counts; limitMs 2000 gives now +
    // 2,000,000.
    const gint64 end = g_get_monotonic_time() + static_cast<gint64>(limitMs) * 1000;
    // do-while: the property is read at least once, even when limitMs is zero or negative.
    do {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // Asks for up to four longs; type stays 0 while the property does not exist, which is the
        // "not yet" case.
        const int status =
            XGetWindowProperty(display, asking, extents, 0, 4, False, AnyPropertyType, &type,
                               &format, &count, &after, &data);
        // Freed before the check, so neither the return nor the retry leaks it.
        if (data)
            XFree(data);
        if (status == Success && type != 0)
            return true;
        g_usleep(1000);
    } while (g_get_monotonic_time() < end);
    return false;
}

void SendClick(wxPoint at) {
    Display* display = ToolkitDisplay();
    // Screen -1 means the current screen; the coordinates are absolute on it.
    XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    // Flush only, no sync, so the caller's own loop keeps running while the server handles the
    // events.
    XFlush(display);
}

void SendKey(unsigned long keysym, unsigned long heldModifier) {
    Display* display = ToolkitDisplay();
    // Keysym 0 means no modifier; a modifier keysym with no keycode also gives 0 and is skipped.
    const KeyCode held = heldModifier ? XKeysymToKeycode(display, heldModifier) : 0;
    const KeyCode code = XKeysymToKeycode(display, keysym);
    // Modifier down before the key and up after it, so the key arrives with the modifier held.
    if (held)
        XTestFakeKeyEvent(display, held, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (held)
        XTestFakeKeyEvent(display, held, False, CurrentTime);
    XFlush(display);
}

SpareKey::SpareKey(wchar_t c) {
    Display* display = ToolkitDisplay();
    int low = 0, high = 0;
    XDisplayKeycodes(display, &low, &high);
    int perKey = 0;
    // Keysyms come perKey per keycode; the row of `code` starts at (code - low) * perKey.
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &perKey);
    if (!map)
        return;
    // Scans from the highest keycode down and stops at the first whose every column is NoSymbol;
    // keycode_ stays 0 when none is free.
    for (int code = high; code >= low && keycode_ == 0; --code) {
        bool empty = true;
        for (int i = 0; i < perKey; ++i)
            empty = empty && map[(code - low) * perKey + i] == NoSymbol;
        if (empty)
            keycode_ = code;
    }
    XFree(map);
    // With no free key, keycode_ 0 makes Type return false and the destructor do nothing.
    if (keycode_ == 0)
        return;
    // A character's keysym: its code point with 0x01000000 set.
    std::vector<KeySym> symbols(static_cast<size_t>(perKey), NoSymbol);
    symbols[0] = 0x01000000UL | static_cast<KeySym>(c);
    // The second column (Shift) gets the same keysym, so the character comes out whether or not
    // Shift is down.
    if (perKey > 1)
        symbols[1] = symbols[0];
    XChangeKeyboardMapping(display, keycode_, perKey, symbols.data(), 1);
    // Saved so the destructor clears exactly as many columns as were set.
    perKey_ = perKey;
    // Synced so the new mapping is in place before the first Type.
    XSync(display, False);
}

SpareKey::~SpareKey() {
    if (keycode_ == 0)
        return;
    Display* display = ToolkitDisplay();
    // Every column back to NoSymbol, which makes the key spare again.
    std::vector<KeySym> none(static_cast<size_t>(perKey_), NoSymbol);
    XChangeKeyboardMapping(display, keycode_, perKey_, none.data(), 1);
    XSync(display, False);
}

bool SpareKey::Type() {
    if (keycode_ == 0)
        return false;
    Display* display = ToolkitDisplay();
    XTestFakeKeyEvent(display, static_cast<unsigned>(keycode_), True, CurrentTime);
    XTestFakeKeyEvent(display, static_cast<unsigned>(keycode_), False, CurrentTime);
    // Synced rather than flushed: the press and release have reached the server when Type returns.
    XSync(display, False);
    return true;
}

} // namespace qv::test
