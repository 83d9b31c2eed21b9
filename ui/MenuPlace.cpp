#include "ui/MenuPlace.h"

#include <gtk/gtk.h>
#include <wx/event.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "ui/ReportList.h"

namespace qv {

wxRect KeyRowScreenRect(ReportList& list) {
    long row = list.CurrentRow();
    if (row < 0)
        row = list.SelectedRow();
    if (row < 0 && list.GetItemCount() > 0)
        row = 0;
    if (row < 0)
        return wxRect();
    list.EnsureVisible(row);
    // Asked of the native list itself: its rows lie below its header.
    GtkTreeView* tree = GTK_TREE_VIEW(list.GtkGetTreeView());
    GtkTreePath* path = gtk_tree_path_new_from_indices(static_cast<int>(row), -1);
    GdkRectangle area{};
    gtk_tree_view_get_background_area(tree, path, nullptr, &area);
    gtk_tree_path_free(path);
    int scrolledX = 0, y = 0;
    gtk_tree_view_convert_bin_window_to_widget_coords(tree, 0, area.y, &scrolledX, &y);
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(tree));
    if (!window || area.height <= 0)
        return wxRect();
    // The tree view has a window of its own, where its widget coordinates start.
    int left = 0, top = 0;
    gdk_window_get_origin(window, &left, &top);
    // From the list's left edge as it shows, however far it is scrolled.
    return wxRect(left, top + y, gtk_widget_get_allocated_width(GTK_WIDGET(tree)), area.height);
}

wxPoint KeyRowMenuPoint(ReportList& list) {
    const wxRect row = KeyRowScreenRect(list);
    if (row.IsEmpty())
        return list.GetScreenPosition();
    // Inside the row, a little in from its start, so the menu stands by it.
    return wxPoint(row.x + row.height, row.y + row.height / 2);
}

wxPoint ContextMenuPlace(const wxWindow& host, const wxContextMenuEvent& event) {
    const wxPoint at =
        event.GetPosition() != wxDefaultPosition ? event.GetPosition() : wxGetMousePosition();
    return host.ScreenToClient(at);
}

wxPoint ContextMenuPlace(const wxWindow& host, const wxContextMenuEvent& event, ReportList& list) {
    if (event.GetPosition() == wxDefaultPosition)
        return host.ScreenToClient(KeyRowMenuPoint(list));
    return ContextMenuPlace(host, event);
}

} // namespace qv
