#include "tests/gui/DisplayInput.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <gtk/gtk.h>
#include <map>
#include <set>
#include <string>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "tests/gui/PumpUntil.h"

// Last: Xlib's macros clash with wx and gtest.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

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

// Set while the program handles input sent from here. Input sent from
// inside that handling (a handler that answers the menu a key opened) is
// handled by the loop already running, as wxUIActionSimulator's is.
bool g_handling = false;

// The program has the input sent so far and has handled it. Outside any
// loop (a test's own body) one runs for it: without it the toolkit's events
// would wait in its queue until the test's next wait.
void Handled() {
    XSync(SecondClient(), False);
    if (g_handling)
        return;
    g_handling = true;
    if (wxEventLoopBase::GetActive()) {
        AwaitInputHandled();
    } else {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        AwaitInputHandled();
    }
    g_handling = false;
}

// Keys and buttons let go from here whose release the display may not have
// processed yet: a client that grabbed the keyboard or the pointer in its
// synchronous mode (a window manager's click to focus, a screen reader's
// key snooping) freezes it, and every release waits behind the grab.
std::map<KeyCode, KeySym> g_keysLetGo;
std::set<unsigned> g_buttonsLetGo;

// What of that the display still holds down, as words; empty for nothing.
// The display's own state, whichever window the release went to.
std::string StillHeld() {
    Display* display = SecondClient();
    std::string held;
    if (!display)
        return held;
    char keys[32] = {};
    XQueryKeymap(display, keys);
    for (const auto& [code, sym] : g_keysLetGo)
        if (keys[code / 8] & (1 << (code % 8))) {
            const char* name = XKeysymToString(sym);
            held += std::string(" the key ") + (name ? name : "?");
        }
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y,
                  &mask);
    for (unsigned button : g_buttonsLetGo)
        if (mask & (Button1Mask << (button - 1)))
            held += " the mouse button " + std::to_string(button);
    return held;
}

// Until the display has processed every release sent, the program handling
// its input meanwhile where `handle`. A release still held after limitMs
// fails the test: whatever waits on it would only wait out its own bound.
bool AwaitLetGo(long limitMs, bool handle) {
    wxStopWatch watch;
    std::string held;
    while (!(held = StillHeld()).empty() && watch.Time() <= limitMs) {
        if (handle)
            Handled();
        wxMilliSleep(2);
    }
    g_keysLetGo.clear();
    g_buttonsLetGo.clear();
    if (held.empty())
        return true;
    ADD_FAILURE() << "DisplayInput: the display still holds" << held << " down " << limitMs
                  << " ms after its release was sent: a client keeps the input frozen by a "
                     "grab (a window manager, a menu, a screen reader's key snooping), so the "
                     "program never gets the release";
    return false;
}

// After everything is let go: the display has processed each release, the
// program has handled what it brought, and a button a key pressed has been
// clicked, or let go. The toolkit clicks it a quarter of a second after the
// press at the latest; a button that stays pressed longer is held by
// something else (the menu it opened), and is not waited for. Inside the
// program's own handling the loop running there does all this.
bool Settled(long limitMs) {
    Handled();
    if (g_handling) {
        g_keysLetGo.clear();
        g_buttonsLetGo.clear();
        return true;
    }
    const bool letGo = AwaitLetGo(limitMs, true);
    Handled();
    constexpr long kKeyPressedButtonMs = 1000;
    wxStopWatch watch;
    while (AnyButtonPressed() && watch.Time() < kKeyPressedButtonMs) {
        wxMilliSleep(2);
        Handled();
    }
    return letGo;
}

// Keys and buttons held down now. As a hand does, everything held is let go
// before the program is waited for: a press that opens a menu or a window
// running a loop of its own must not hold its release back until that ends.
int g_held = 0;

bool Sent(bool down, long limitMs) {
    g_held = down ? g_held + 1 : (g_held > 0 ? g_held - 1 : 0);
    if (g_held > 0) {
        XSync(SecondClient(), False);
        return true;
    }
    return Settled(limitMs);
}

bool SendKey(int key, bool down, long limitMs) {
    Display* display = SecondClient();
    const KeySym sym = KeySymOf(key);
    const KeyCode code = display && sym != NoSymbol ? XKeysymToKeycode(display, sym) : 0;
    if (code == 0) {
        if (display)
            ADD_FAILURE() << "DisplayInput: the display has no key for key code " << key;
        return false;
    }
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    if (!down)
        g_keysLetGo[code] = sym;
    return Sent(down, limitMs);
}

bool SendModifiers(int modifiers, bool down, long limitMs) {
    bool sent = true;
    if (modifiers & wxMOD_CONTROL)
        sent = SendKey(WXK_CONTROL, down, limitMs) && sent;
    if (modifiers & wxMOD_SHIFT)
        sent = SendKey(WXK_SHIFT, down, limitMs) && sent;
    if (modifiers & wxMOD_ALT)
        sent = SendKey(WXK_ALT, down, limitMs) && sent;
    return sent;
}

bool SendButton(int button, bool down, long limitMs) {
    Display* display = SecondClient();
    const unsigned x = button == wxMOUSE_BTN_RIGHT ? 3 : button == wxMOUSE_BTN_MIDDLE ? 2 : 1;
    if (!display)
        return false;
    XTestFakeButtonEvent(display, x, down ? True : False, CurrentTime);
    if (!down)
        g_buttonsLetGo.insert(x);
    return Sent(down, limitMs);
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
    return SendButton(button, true, releaseLimitMs_);
}

bool DisplayInput::MouseUp(int button) {
    return SendButton(button, false, releaseLimitMs_);
}

bool DisplayInput::MouseClick(int button) {
    return MouseDown(button) && MouseUp(button);
}

bool DisplayInput::MouseDblClick(int button) {
    // A hand's second click follows the first within the double-click time,
    // however busy the program is: the program is not waited for between
    // the two. Only a hold on the first click by a grab (a window manager's
    // click to focus) is waited out: the second press sent while it holds
    // the first would be lost to it.
    ++g_held;
    bool sent = MouseClick(button);
    sent = sent && AwaitLetGo(releaseLimitMs_, false) && MouseClick(button);
    --g_held;
    if (g_held == 0)
        sent = Settled(releaseLimitMs_) && sent;
    return sent;
}

bool DisplayInput::KeyDown(int keycode, int modifiers) {
    return SendModifiers(modifiers, true, releaseLimitMs_) &&
           SendKey(keycode, true, releaseLimitMs_);
}

bool DisplayInput::KeyUp(int keycode, int modifiers) {
    const bool sent = SendKey(keycode, false, releaseLimitMs_);
    return SendModifiers(modifiers, false, releaseLimitMs_) && sent;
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
