#include "ui/ColumnFit.h"

#include <algorithm>
#include <wx/listctrl.h>
#include <wx/renderer.h>

namespace qv {

namespace {
// The list draws a cell's text 6 pixels in from either side of its column,
// and a heading inside the margins of its header button.
constexpr int kCellMargin = 12;
constexpr int kHeaderMargin = 16;
} // namespace

int FitColumnWidth(const wxListCtrl& list, int width, const wxString& heading,
                   const std::vector<std::wstring>& texts, int lead) {
    if (!heading.empty())
        width = std::max(width, list.GetTextExtent(heading).x + kHeaderMargin);
    width = std::max(width, lead);
    for (const std::wstring& text : texts)
        if (!text.empty())
            width = std::max(width, lead + list.GetTextExtent(wxString(text)).x + kCellMargin);
    return width;
}

int FirstColumnWidth(const wxListCtrl& list, int stored, int width, const wxString& heading,
                     const std::vector<std::wstring>& texts) {
    return FitColumnWidth(list, stored >= 0 ? stored : width, heading, texts);
}

int CheckBoxLead(const wxListCtrl& list) {
    // The box with a margin either side of it (the list's own).
    constexpr int kBoxMargin = 5;
    return wxRendererNative::Get().GetCheckBoxSize(const_cast<wxListCtrl*>(&list)).x +
           2 * kBoxMargin;
}

void WidenColumnsToFit(wxListCtrl& list) {
    for (int c = 0; c < list.GetColumnCount(); ++c) {
        const int width = list.GetColumnWidth(c);
        if (width <= 0)
            continue;
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        list.GetColumn(c, column);
        std::vector<std::wstring> texts;
        for (long row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetItemText(row, c).ToStdWstring());
        const int lead = c == 0 && list.HasCheckBoxes() ? CheckBoxLead(list) : 0;
        const int fitted = FitColumnWidth(list, width, column.GetText(), texts, lead);
        if (fitted > width)
            list.SetColumnWidth(c, fitted);
    }
}

} // namespace qv
