// The unit file browser's list as the tests read it: a report list with
// the row's box in column 0 and the entry's name in column 1. The keys
// reach a row by ArrowToFile (tests/gui/UserInput.h).
#pragma once
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <string>
#include <vector>
#include <wx/arrstr.h>

#include "ui/ReportList.h"

namespace qv::test {

constexpr int kFileNameColumn = 1;

// The row showing `name`, -1 (a failure) when none does.
inline int FileRow(ReportList* list, const wxString& name) {
    for (long row = 0; row < list->GetItemCount(); ++row)
        if (list->GetItemText(row, kFileNameColumn) == name)
            return static_cast<int>(row);
    ADD_FAILURE() << "no row shows " << name.utf8_string();
    return -1;
}

inline wxArrayString FileNames(ReportList* list) {
    wxArrayString names;
    for (long row = 0; row < list->GetItemCount(); ++row)
        names.push_back(list->GetItemText(row, kFileNameColumn));
    return names;
}

// The middle of a row's cell on the screen, as the toolkit draws it: column
// 0 holds the box, column 1 the name.
inline wxPoint FileCell(ReportList* list, long row, int column) {
    GtkTreeView* tree = GTK_TREE_VIEW(list->GtkGetTreeView());
    GtkTreePath* path = gtk_tree_path_new_from_indices(static_cast<int>(row), -1);
    GdkRectangle cell{};
    gtk_tree_view_get_cell_area(tree, path, gtk_tree_view_get_column(tree, column), &cell);
    gtk_tree_path_free(path);
    int x = 0, y = 0, left = 0, top = 0;
    gtk_tree_view_convert_bin_window_to_widget_coords(tree, cell.x + cell.width / 2,
                                                      cell.y + cell.height / 2, &x, &y);
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(tree)), &left, &top);
    EXPECT_GT(cell.height, 0) << "row " << row << " is not in sight";
    return {left + x, top + y};
}

} // namespace qv::test
