#include "ui/ColumnFit.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/renderer.h>

#include "ui/ReportList.h"

namespace qv {

namespace {
// The list draws a cell's text 6 pixels in from either side of its column,
// and a heading inside the margins of its header button.
constexpr int kCellMargin = 12;
constexpr int kHeaderMargin = 16;

// The heading's width in the font its header button draws it in: the theme
// draws headings in a font of its own (bold), not in the list's. Asked of a
// header button of the list; before the list has one, the list's font made
// bold stands in.
int HeadingExtent(const ReportList& list, const wxString& heading) {
    auto& view = const_cast<ReportList&>(list);
    GtkTreeView* tree = GTK_TREE_VIEW(view.GtkGetTreeView());
    GtkTreeViewColumn* column = tree ? gtk_tree_view_get_column(tree, 0) : nullptr;
    GtkWidget* button = column ? gtk_tree_view_column_get_button(column) : nullptr;
    if (!button) {
        wxFont bold = list.GetFont();
        bold.MakeBold();
        int width = 0, height = 0;
        list.GetTextExtent(heading, &width, &height, nullptr, nullptr, &bold);
        return width;
    }
    // The label inside the button takes the button's font.
    PangoLayout* layout = gtk_widget_create_pango_layout(button, heading.utf8_str());
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    return width;
}
} // namespace

int FitColumnWidth(const ReportList& list, int width, const wxString& heading,
                   const std::vector<std::wstring>& texts, int lead) {
    if (!heading.empty())
        width = std::max(width, HeadingExtent(list, heading) + kHeaderMargin);
    width = std::max(width, lead);
    for (const std::wstring& text : texts)
        if (!text.empty())
            width = std::max(width, lead + list.GetTextExtent(wxString(text)).x + kCellMargin);
    return width;
}

int FirstColumnWidth(const ReportList& list, int stored, int width, const wxString& heading,
                     const std::vector<std::wstring>& texts) {
    return FitColumnWidth(list, stored >= 0 ? stored : width, heading, texts);
}

int CheckBoxLead(const ReportList& list) {
    // The box with a margin either side of it (the list's own).
    constexpr int kBoxMargin = 5;
    return wxRendererNative::Get().GetCheckBoxSize(const_cast<ReportList*>(&list)).x +
           2 * kBoxMargin;
}

void WidenColumnsToFit(ReportList& list) {
    wxClientDC dc(&list);
    dc.SetFont(list.GetFont());
    for (int c = 0; c < static_cast<int>(list.GetColumnCount()); ++c) {
        const int width = list.GetColumnWidth(c);
        if (width <= 0)
            continue;
        // One device context for the column: a list of hundreds of rows is
        // measured at every refresh.
        const int lead = c == 0 && list.HasCheckBoxes() ? CheckBoxLead(list) : 0;
        int widest = 0;
        for (long row = 0; row < list.GetItemCount(); ++row) {
            const wxString text = list.GetItemText(row, c);
            if (!text.empty())
                widest = std::max(widest, dc.GetTextExtent(text).x);
        }
        int fitted = FitColumnWidth(list, width, list.ColumnHeading(c), {}, lead);
        if (widest > 0)
            fitted = std::max(fitted, lead + widest + kCellMargin);
        if (fitted > width)
            list.SetColumnWidth(c, fitted);
    }
}

} // namespace qv
