#include "ui/ListBindings.h"

#include <wx/listctrl.h>
#include <wx/utils.h>

#include "ui/QVListCtrl.h"

namespace qv {

void BindRowEditor(wxWindow* page, wxListCtrl* list, std::function<void(long)> edit) {
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [page, list, edit](wxListEvent& e) {
        const long row = e.GetIndex();
        const wxPoint at = list->ScreenToClient(wxGetMousePosition());
        if (at.x >= 0 && at.x < list->GetColumnWidth(0))
            return;
        page->CallAfter([edit, row] { edit(row); });
    });
}

void BindEnterKey(wxWindow* list, std::function<bool()> act) {
    // The list's own Enter only reports its current row, which it never has:
    // the check marks took its place.
    list->Bind(wxEVT_KEY_DOWN, [act](wxKeyEvent& e) {
        const int key = e.GetKeyCode();
        if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !e.HasAnyModifiers() && act())
            return;
        e.Skip();
    });
}

void BindEnterOpensRow(CQVListCtrl* list, std::function<void(long)> edit) {
    BindEnterKey(list, [list, edit] {
        const long row = list->RowToOpen();
        if (row < 0)
            return false;
        edit(row);
        return true;
    });
}

void BindColumnWidthSaver(wxWindow* page, wxListCtrl* list, std::function<void()> save) {
    list->Bind(wxEVT_LIST_COL_END_DRAG, [page, save](wxListEvent& e) {
        e.Skip();
        page->CallAfter([save] { save(); });
    });
}

} // namespace qv
