// Where a context menu opened on the screen, read from the toolkit's own
// popup window, and where a list's row stands, read from the native list.
#pragma once
#include <functional>
#include <gtk/gtk.h>
#include <vector>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "tests/gui/PumpUntil.h"
#include "tests/gui/Toolkit.h"
#include "ui/ReportList.h"

namespace qv::test {

// A row's place on the screen, its whole width.
inline wxRect RowScreenRect(ReportList* list, long row) {
    GtkTreeView* tree = GTK_TREE_VIEW(list->GtkGetTreeView());
    GtkTreePath* path = gtk_tree_path_new_from_indices(static_cast<int>(row), -1);
    GdkRectangle area{};
    gtk_tree_view_get_background_area(tree, path, nullptr, &area);
    gtk_tree_path_free(path);
    int x = 0, y = 0, left = 0, top = 0;
    gtk_tree_view_convert_bin_window_to_widget_coords(tree, 0, area.y, &x, &y);
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(tree)), &left, &top);
    return wxRect(left + x, top + y, gtk_widget_get_allocated_width(GTK_WIDGET(tree)), area.height);
}

// A row's place on the screen as the list's own rectangles give it, those
// its clicks are aimed by (not the native list's, which the program's menu
// place reads): the row's height, over the list's width.
inline wxRect RowRectByItsCells(ReportList* list, long row) {
    wxRect cell;
    if (!list->GetItemRect(row, cell))
        return wxRect();
    const wxPoint top = list->ClientToScreen(cell.GetPosition());
    return wxRect(list->GetScreenPosition().x, top.y, list->GetSize().x, cell.height);
}

// Whether the menu opened within the row: its top edge in the row (or its
// bottom edge, where the screen's foot flips it up; or over the row, where
// the toolkit slid it up to the screen's foot), its left edge over it.
inline bool MenuOpensInRow(const wxRect& menu, const wxRect& row) {
    const bool down = menu.y >= row.y && menu.y <= row.GetBottom();
    const bool up = menu.GetBottom() >= row.y && menu.GetBottom() <= row.GetBottom();
    const wxRect screen = wxGetClientDisplayRect();
    const bool slid = menu.GetBottom() >= screen.GetBottom() - 1 && menu.y <= row.y &&
                      menu.GetBottom() >= row.GetBottom();
    return (down || up || slid) && menu.x >= row.x && menu.x <= row.GetRight();
}

// Whether the menu opened at `point`: with an edge there (its left one, or
// its right one where the screen's edge flips it), and over the point (it
// slides up or down to stay on the screen).
inline bool MenuStandsAt(const wxRect& menu, const wxPoint& point) {
    const bool edge =
        std::abs(menu.x - point.x) <= 4 || std::abs(menu.GetRight() + 1 - point.x) <= 4;
    return edge && wxRect(menu).Inflate(4).Contains(point);
}

// Runs `press` (the keys or the click that open a context menu) and returns
// the menu's popup window on the screen once it is there, then closes the
// menu with Escape; an empty rectangle when no menu opened.
inline wxRect MenuOpenedAt(const std::function<void()>& press) {
    // Looks for the menu's window while the menu's own loop runs.
    struct Watch : wxEventFilter, wxTimer {
        Watch() { wxEvtHandler::AddFilter(this); }
        ~Watch() override {
            Stop();
            wxEvtHandler::RemoveFilter(this);
        }
        int FilterEvent(wxEvent& event) override {
            if (event.GetEventType() == wxEVT_MENU_OPEN && !menu)
                if (wxMenu* opened = static_cast<wxMenuEvent&>(event).GetMenu()) {
                    menu = opened->m_menu;
                    Start(20);
                }
            return Event_Skip;
        }
        void Notify() override {
            GtkWidget* top = menu ? gtk_widget_get_toplevel(menu) : nullptr;
            GdkWindow* window = top ? gtk_widget_get_window(top) : nullptr;
            if (!at.IsEmpty() || !window || !gdk_window_is_viewable(window))
                return;
            int x = 0, y = 0;
            gdk_window_get_origin(window, &x, &y);
            at = wxRect(x, y, gdk_window_get_width(window), gdk_window_get_height(window));
            Stop();
            SendKey(GDK_KEY_Escape);
        }
        GtkWidget* menu = nullptr;
        wxRect at;
    } watch;
    press();
    PumpUntil([&] { return !watch.at.IsEmpty(); });
    AwaitInputHandled();
    return watch.at;
}

} // namespace qv::test
