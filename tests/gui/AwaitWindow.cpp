// Waiting for a window to be on the screen as the user would see it. A
// window manager maps and sizes a window when it gets round to it, and on a
// loaded machine that may be seconds after Show(): what the tests read of a
// window (sizes, places, focus) they read only once the display says it is
// there.
#include <gtk/gtk.h>
#include <string>
#include <vector>
#include <wx/prntbase.h>

#include "tests/gui/PumpUntil.h"
#include "tests/gui/Toolkit.h"

namespace qv::test {

namespace {

// The window manager has framed the window: it tells the frame's size in
// this property before it maps the window, and wx places and sizes the
// window again when it learns it.
bool Framed(GdkWindow* gdkWindow) {
    GdkAtom type = nullptr;
    int format = 0, length = 0;
    guchar* data = nullptr;
    const gboolean found = gdk_property_get(gdkWindow, gdk_atom_intern("_NET_FRAME_EXTENTS", FALSE),
                                            gdk_atom_intern("CARDINAL", FALSE), 0, 4, FALSE, &type,
                                            &format, &length, &data);
    g_free(data);
    return found && length > 0;
}

void CollectRects(wxWindow* window, std::vector<wxRect>& rects) {
    rects.push_back(window->GetScreenRect());
    for (wxWindow* child : window->GetChildren())
        CollectRects(child, rects);
}

std::vector<wxRect> Rects(wxWindow* top) {
    std::vector<wxRect> rects;
    CollectRects(top, rects);
    return rects;
}

// Counts the frames the toolkit has painted in one top-level window.
class PaintCounter {
public:
    ~PaintCounter() {
        if (handler_)
            g_signal_handler_disconnect(clock_, handler_);
    }
    // Starts counting once the window has a frame clock; false before.
    bool Watch(GdkWindow* gdkWindow) {
        if (handler_)
            return true;
        clock_ = gdk_window_get_frame_clock(gdkWindow);
        if (!clock_)
            return false;
        handler_ = g_signal_connect(clock_, "after-paint", G_CALLBACK(&Painted), this);
        return handler_ != 0;
    }
    int Count() const { return count_; }

private:
    static void Painted(GdkFrameClock*, gpointer self) {
        ++static_cast<PaintCounter*>(self)->count_;
    }
    GdkFrameClock* clock_ = nullptr;
    gulong handler_ = 0;
    int count_ = 0;
};

} // namespace

bool HasWindowManager() {
    const std::string name = WindowManagerName();
    return !name.empty() && name != "unknown";
}

void SyncWithDisplay() {
    SyncToolkitDisplay();
}

void AwaitInputHandled() {
    SyncWithDisplay();
    RunPendingEvents();
}

void RestUntilEvent() {
    // A short timer bounds the rest; whatever comes first ends it.
    const guint rest = g_timeout_add(
        2, [](gpointer) { return gboolean(G_SOURCE_REMOVE); }, nullptr);
    g_main_context_iteration(nullptr, TRUE);
    if (g_main_context_find_source_by_id(nullptr, rest))
        g_source_remove(rest);
}

bool ProgramCaughtUp(long limitMs) {
    // Twice: what the window manager does on an event may ask the program
    // for more (a window given the focus takes it itself).
    for (int round = 0; round < 2; ++round) {
        if (HasWindowManager() && !WindowManagerCaughtUp(limitMs))
            return false;
        AwaitInputHandled();
    }
    return true;
}

bool AwaitShown(wxWindow* window) {
    wxWindow* top = wxGetTopLevelParent(window);
    if (!top)
        return false;
    if (!top->IsShown())
        top->Show();
    GtkWidget* widget = top->GetHandle();
    if (!widget) {
        // Without a toolkit widget: shown, and nothing moved for a moment.
        std::vector<wxRect> last;
        wxStopWatch still;
        return PumpUntil([&] {
            std::vector<wxRect> now = Rects(top);
            if (now != last) {
                last = std::move(now);
                still.Start();
            }
            return top->IsShownOnScreen() && still.Time() > 150;
        });
    }
    // Mapped by the display (after the window manager let it be), as large
    // as the toolkit laid it out, then painted once with every control in
    // the place it keeps afterwards.
    PaintCounter paints;
    const bool managed = HasWindowManager();
    int paintsWanted = -1;
    std::vector<wxRect> rectsAsked;
    return PumpUntil([&] {
        GdkWindow* gdkWindow = gtk_widget_get_window(widget);
        if (!gdkWindow || !paints.Watch(gdkWindow))
            return false;
        const bool ready =
            top->IsShown() && gtk_widget_get_mapped(widget) && gdk_window_is_viewable(gdkWindow) &&
            gdk_window_get_width(gdkWindow) == gtk_widget_get_allocated_width(widget) &&
            gdk_window_get_height(gdkWindow) == gtk_widget_get_allocated_height(widget) &&
            gdk_window_get_width(gdkWindow) > 1 && gdk_window_get_height(gdkWindow) > 1 &&
            (!managed || Framed(gdkWindow));
        if (!ready) {
            paintsWanted = -1;
            return false;
        }
        std::vector<wxRect> now = Rects(top);
        if (paintsWanted < 0 || now != rectsAsked) {
            rectsAsked = std::move(now);
            gtk_widget_queue_draw(widget);
            paintsWanted = paints.Count() + 1;
            return false;
        }
        return paints.Count() >= paintsWanted;
    });
}

bool ActivateWindow(wxTopLevelWindow* top) {
    if (!AwaitShown(top))
        return false;
    // A window manager may ignore a raise that comes too early or while it
    // is busy: ask again now and then until it obeys.
    wxStopWatch watch;
    while (watch.Time() < kWaitMs) {
        top->Raise();
        if (PumpUntil([top] { return top->IsActive(); }, 500))
            return true;
    }
    return false;
}

bool FocusControl(wxWindow* control) {
    auto* top = wxDynamicCast(wxGetTopLevelParent(control), wxTopLevelWindow);
    if (!top || !ActivateWindow(top))
        return false;
    auto hasFocus = [control] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && (focus == control || control->IsDescendant(focus));
    };
    // Asked again where the program settled without it: a window that only
    // just became active may pass the focus on once more.
    for (int asked = 0; asked < 3; ++asked) {
        control->SetFocus();
        if (AwaitAfterInput(hasFocus))
            return true;
    }
    return false;
}

wxPreviewFrame* AwaitPreviewFrame() {
    wxPreviewFrame* preview = nullptr;
    const bool open = PumpUntil([&] {
        for (wxWindow* w : wxTopLevelWindows)
            if ((preview = dynamic_cast<wxPreviewFrame*>(w)) != nullptr)
                return true;
        return false;
    });
    return open && AwaitShown(preview) ? preview : nullptr;
}

} // namespace qv::test
