#include "ui/ListBindings.h"

#include <utility>
#include <wx/button.h>
#include <wx/toplevel.h>

#include "ui/PageBase.h"
#include "ui/QVListCtrl.h"
#include "ui/ReportList.h"

namespace qv {

void BindRowEditor(wxWindow* page, ReportList* list, std::function<void(long)> edit) {
    // The list reports no double click on a box as an activation.
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [page, edit](wxListEvent& e) {
        const long row = e.GetIndex();
        page->CallAfter([edit, row] { edit(row); });
    });
}

bool PressDefaultButton(wxWindow* from) {
    // A page's list never presses a button of the window around the page,
    // whose keys it does not share.
    for (wxWindow* w = from; w && !w->IsTopLevel(); w = w->GetParent())
        if (dynamic_cast<CPageBase*>(w))
            return false;
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(from));
    auto* button = top ? dynamic_cast<wxButton*>(top->GetDefaultItem()) : nullptr;
    if (!button || !button->IsEnabled() || !button->IsShownOnScreen())
        return false;
    // Only a button that takes what the window shows (a dialog's OK): a
    // tool window's Close or Cancel is never pressed from a list.
    if (button->GetId() == wxID_CLOSE || button->GetId() == wxID_CANCEL)
        return false;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    return true;
}

void BindEnterKey(wxWindow* list, std::function<bool()> act) {
    // Taken before the list's own Enter, which would report its keyboard row
    // as activated: in a check-box list the checks choose the row.
    list->Bind(wxEVT_KEY_DOWN, [list, act](wxKeyEvent& e) {
        const int key = e.GetKeyCode();
        if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !e.HasAnyModifiers() &&
            (act() || PressDefaultButton(list)))
            return;
        e.Skip();
    });
}

namespace {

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

void BindEnterOpensRow(ReportList* list, std::function<void(long)> edit, EnterWithoutRow without) {
    BindEnterOpens(
        list, [list] { return list->RowReached(); }, std::move(edit), without);
}

void BindDeleteKey(wxWindow* list, std::function<void()> remove) {
    list->Bind(wxEVT_KEY_DOWN, [remove](wxKeyEvent& e) {
        const int key = e.GetKeyCode();
        if ((key == WXK_DELETE || key == WXK_NUMPAD_DELETE) && !e.HasAnyModifiers())
            remove();
        else
            e.Skip();
    });
}

void BindColumnWidthSaver(wxWindow* page, ReportList* list, std::function<void()> save) {
    list->Bind(wxEVT_LIST_COL_END_DRAG, [page, save](wxListEvent& e) {
        e.Skip();
        page->CallAfter([save] { save(); });
    });
}

} // namespace qv
