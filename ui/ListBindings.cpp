#include "ui/ListBindings.h"

#include <utility>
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

namespace {

long CurrentRow(const wxListCtrl* list) {
    const long focused = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    return focused >= 0 ? focused : list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void BindEnterOpens(wxWindow* list, std::function<long()> row, std::function<void(long)> edit,
                    EnterWithoutRow without) {
    BindEnterKey(list, [row, edit, without] {
        const long r = row();
        if (r < 0)
            return without == EnterWithoutRow::Stops;
        edit(r);
        return true;
    });
}

} // namespace

void BindEnterOpensRow(CQVListCtrl* list, std::function<void(long)> edit, EnterWithoutRow without) {
    BindEnterOpens(
        list, [list] { return list->RowToOpen(); }, std::move(edit), without);
}

void BindEnterOpensRow(wxListCtrl* list, std::function<void(long)> edit, EnterWithoutRow without) {
    BindEnterOpens(
        list, [list] { return CurrentRow(list); }, std::move(edit), without);
}

void BindSpaceTogglesCheck(wxListCtrl* list, std::function<long()> row) {
    list->Bind(wxEVT_KEY_DOWN, [list, row](wxKeyEvent& e) {
        if (e.GetKeyCode() != WXK_SPACE || e.HasAnyModifiers() || !list->HasCheckBoxes()) {
            e.Skip();
            return;
        }
        // Taken here also without a row: the list's own Space must not
        // report a row as activated.
        const long r = row();
        if (r >= 0 && r < list->GetItemCount())
            list->CheckItem(r, !list->IsItemChecked(r));
    });
}

void BindSpaceTogglesCheck(wxListCtrl* list) {
    BindSpaceTogglesCheck(list, [list] { return CurrentRow(list); });
}

void EnableCheckBoxesWithSpace(wxListCtrl* list) {
    if (list->HasCheckBoxes())
        return;
    list->EnableCheckBoxes(true);
    BindSpaceTogglesCheck(list);
}

void BindColumnWidthSaver(wxWindow* page, wxListCtrl* list, std::function<void()> save) {
    list->Bind(wxEVT_LIST_COL_END_DRAG, [page, save](wxListEvent& e) {
        e.Skip();
        page->CallAfter([save] { save(); });
    });
}

} // namespace qv
