#include "tests/gui/DisplayInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <gtk/gtk.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "tests/gui/PumpUntil.h"

// Last: Xlib's macros clash with wx and gtest.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace qv::test {

namespace {

// The second client: a connection of its own to the display the toolkit
// uses, opened once.
Display* SecondClient() {
    static Display* display = XOpenDisplay(nullptr);
    if (!display)
        ADD_FAILURE() << "DisplayInput: no connection to the display \""
                      << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "")
                      << "\" to send input through";
    return display;
}

KeySym KeySymOf(int key) {
    switch (key) {
    case WXK_RETURN:
        return XK_Return;
    case WXK_NUMPAD_ENTER:
        return XK_KP_Enter;
    case WXK_ESCAPE:
        return XK_Escape;
    case WXK_TAB:
        return XK_Tab;
    case WXK_SPACE:
        return XK_space;
    case WXK_BACK:
        return XK_BackSpace;
    case WXK_DELETE:
        return XK_Delete;
    case WXK_INSERT:
        return XK_Insert;
    case WXK_UP:
        return XK_Up;
    case WXK_DOWN:
        return XK_Down;
    case WXK_LEFT:
        return XK_Left;
    case WXK_RIGHT:
        return XK_Right;
    case WXK_HOME:
        return XK_Home;
    case WXK_END:
        return XK_End;
    case WXK_PAGEUP:
        return XK_Page_Up;
    case WXK_PAGEDOWN:
        return XK_Page_Down;
    case WXK_ALT:
        return XK_Alt_L;
    case WXK_SHIFT:
        return XK_Shift_L;
    case WXK_CONTROL:
        return XK_Control_L;
    case WXK_MENU:
        return XK_Menu;
    default:
        break;
    }
    if (key >= WXK_F1 && key <= WXK_F12)
        return XK_F1 + static_cast<KeySym>(key - WXK_F1);
    // Printable characters: their keysym is their code (the key, not the
    // shifted sign on it, as with wxUIActionSimulator).
    if (key > 0x20 && key < 0x7f)
        return static_cast<KeySym>(key);
    return NoSymbol;
}

bool ButtonPressed(GtkWidget* widget) {
    if (GTK_IS_BUTTON(widget) && gtk_widget_get_mapped(widget) &&
        (gtk_widget_get_state_flags(widget) & GTK_STATE_FLAG_ACTIVE) &&
        !(GTK_IS_TOGGLE_BUTTON(widget) && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget))))
        return true;
    if (!GTK_IS_CONTAINER(widget))
        return false;
    bool pressed = false;
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer found) {
            auto* flag = static_cast<bool*>(found);
            *flag = *flag || ButtonPressed(child);
        },
        &pressed);
    return pressed;
}

// A button of a shown window is held pressed (by a key whose press the
// toolkit has not finished yet).
bool AnyButtonPressed() {
    GList* tops = gtk_window_list_toplevels();
    bool pressed = false;
    for (GList* t = tops; t && !pressed; t = t->next)
        pressed = ButtonPressed(GTK_WIDGET(t->data));
    g_list_free(tops);
    return pressed;
}

// Button releases sent from here, and those the program has received. A
// window manager holds a press on a window (its click to focus) and lets it
// through a moment later, while keys go straight on: until the release has
// arrived, a key sent next can overtake the click, and the click can carry
// a modifier key's state from after its own time.
int g_releasesSent = 0;
int g_releasesSeen = 0;

GdkFilterReturn CountRelease(GdkXEvent* native, GdkEvent*, gpointer opcode) {
    const auto* event = static_cast<XEvent*>(native);
    if (event->type == ButtonRelease ||
        (event->type == GenericEvent && event->xcookie.extension == GPOINTER_TO_INT(opcode) &&
         event->xcookie.evtype == XI_ButtonRelease))
        ++g_releasesSeen;
    return GDK_FILTER_CONTINUE;
}

void CountReleases() {
    static bool counting = false;
    GdkDisplay* display = gdk_display_get_default();
    if (counting || !display || !GDK_IS_X11_DISPLAY(display))
        return;
    int opcode = -1, firstEvent = 0, firstError = 0;
    if (!XQueryExtension(GDK_DISPLAY_XDISPLAY(display), "XInputExtension", &opcode, &firstEvent,
                         &firstError))
        opcode = -1;
    gdk_window_add_filter(nullptr, CountRelease, GINT_TO_POINTER(opcode));
    counting = true;
}

// Set while the program handles input sent from here. Input sent from
// inside that handling (a handler that answers the menu a key opened) is
// handled by the loop already running, as wxUIActionSimulator's is.
bool g_handling = false;

// The program has the input sent so far and has handled it.
void Handled() {
    XSync(SecondClient(), False);
    if (g_handling)
        return;
    g_handling = true;
    AwaitInputHandled();
    g_handling = false;
}

// The program has received every release sent; false when it has not
// within the limit (a release on a window of another program never arrives
// here).
bool AwaitReleases(long limitMs) {
    wxStopWatch held;
    while (!g_handling && g_releasesSeen < g_releasesSent) {
        if (held.Time() > limitMs) {
            g_releasesSeen = g_releasesSent;
            return false;
        }
        wxMilliSleep(2);
        Handled();
    }
    return true;
}

// After a release: a button the key pressed has been clicked, or let go.
// The toolkit clicks it a quarter of a second after the press at the latest;
// a button that stays pressed longer is held by something else (the menu it
// opened), and is not waited for.
void Settled() {
    Handled();
    // Not a failure: beside an accessibility bus the count of releases
    // seen stays behind, and the wait ends at its bound. It is said, once.
    static bool said = false;
    if (!AwaitReleases(1000) && !said) {
        said = true;
        std::fprintf(stderr, "DisplayInput: a mouse button's release was not seen by the program "
                             "within 1 s; input goes on without waiting for it\n");
    }
    constexpr long kKeyPressedButtonMs = 1000;
    wxStopWatch watch;
    while (!g_handling && AnyButtonPressed() && watch.Time() < kKeyPressedButtonMs) {
        wxMilliSleep(2);
        Handled();
    }
}

// Keys and buttons held down now. As a hand does, everything held is let go
// before the program is waited for: a press that opens a menu or a window
// running a loop of its own must not hold its release back until that ends.
int g_held = 0;

void Sent(bool down) {
    g_held = down ? g_held + 1 : (g_held > 0 ? g_held - 1 : 0);
    if (g_held > 0)
        XSync(SecondClient(), False);
    else
        Settled();
}

bool SendKey(int key, bool down) {
    Display* display = SecondClient();
    const KeySym sym = KeySymOf(key);
    const KeyCode code = display && sym != NoSymbol ? XKeysymToKeycode(display, sym) : 0;
    if (code == 0) {
        if (display)
            ADD_FAILURE() << "DisplayInput: the display has no key for key code " << key;
        return false;
    }
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    Sent(down);
    return true;
}

void SendModifiers(int modifiers, bool down) {
    if (modifiers & wxMOD_CONTROL)
        SendKey(WXK_CONTROL, down);
    if (modifiers & wxMOD_SHIFT)
        SendKey(WXK_SHIFT, down);
    if (modifiers & wxMOD_ALT)
        SendKey(WXK_ALT, down);
}

bool SendButton(int button, bool down) {
    Display* display = SecondClient();
    const unsigned x = button == wxMOUSE_BTN_RIGHT ? 3 : button == wxMOUSE_BTN_MIDDLE ? 2 : 1;
    if (!display)
        return false;
    CountReleases();
    if (!down)
        g_releasesSent = std::max(g_releasesSent, g_releasesSeen) + 1;
    XTestFakeButtonEvent(display, x, down ? True : False, CurrentTime);
    Sent(down);
    return true;
}

} // namespace

bool DisplayInput::MouseMove(long x, long y) {
    Display* display = SecondClient();
    if (!display)
        return false;
    XTestFakeMotionEvent(display, -1, static_cast<int>(x), static_cast<int>(y), CurrentTime);
    Handled();
    return true;
}

bool DisplayInput::MouseDown(int button) {
    return SendButton(button, true);
}

bool DisplayInput::MouseUp(int button) {
    return SendButton(button, false);
}

bool DisplayInput::MouseClick(int button) {
    return MouseDown(button) && MouseUp(button);
}

bool DisplayInput::MouseDblClick(int button) {
    // A hand's second click follows the first within the double-click time,
    // however busy the program is: nothing is waited for between the two.
    // Only the window manager's hold on the first press is waited out: the
    // second press sent while it holds the first would be lost to it.
    ++g_held;
    bool sent = MouseClick(button);
    AwaitReleases(250);
    sent = sent && MouseClick(button);
    --g_held;
    if (g_held == 0)
        Settled();
    return sent;
}

bool DisplayInput::KeyDown(int keycode, int modifiers) {
    SendModifiers(modifiers, true);
    return SendKey(keycode, true);
}

bool DisplayInput::KeyUp(int keycode, int modifiers) {
    const bool sent = SendKey(keycode, false);
    SendModifiers(modifiers, false);
    return sent;
}

bool DisplayInput::Char(int keycode, int modifiers) {
    return KeyDown(keycode, modifiers) && KeyUp(keycode, modifiers);
}

bool DisplayInput::Text(const char* text) {
    for (; *text; ++text) {
        const unsigned char c = static_cast<unsigned char>(*text);
        if (!Char(c, std::isupper(c) ? wxMOD_SHIFT : wxMOD_NONE))
            return false;
    }
    return true;
}

} // namespace qv::test
