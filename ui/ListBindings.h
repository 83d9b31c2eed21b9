// The common bindings of the check-box lists: a double click or Enter that
// opens a row's editor, Delete that deletes as the window's button does, and
// column widths kept after a drag. Space on a
// row's box comes with the boxes themselves (ReportList).
#pragma once
#include <functional>

class wxWindow;

namespace qv {

class CQVListCtrl;
class ReportList;

// A double click on a row runs `edit` with the row once the click's own
// handling is over; a double click on a row's box only toggles the box
// (ReportList's rule).
void BindRowEditor(wxWindow* page, ReportList* list, std::function<void(long)> edit);

// Enter on a list with no row to open: the window's default button, pressed
// as from any other control, unless it closes the window (Close, Cancel);
// false when there is none to press.
bool PressDefaultButton(wxWindow* from);

// Enter (or the keypad's Enter) on the list runs `act`; a key `act` did not
// take (it returned false) goes on, to the dialog's default button where
// there is one.
void BindEnterKey(wxWindow* list, std::function<bool()> act);

// What Enter does on a list with no row to open: it goes on (to the
// dialog's default button, where there is one), or it ends there, so that
// a dialog holding the list is never closed by it.
enum class EnterWithoutRow { GoesOn, Stops };

// Enter on the list opens the row it reached (CQVListCtrl::RowToOpen).
void BindEnterOpensRow(CQVListCtrl* list, std::function<void(long)> edit,
                       EnterWithoutRow without = EnterWithoutRow::GoesOn);
// The same on a plain report list: Enter opens its focused row, else its
// first selected one.
void BindEnterOpensRow(ReportList* list, std::function<void(long)> edit,
                       EnterWithoutRow without = EnterWithoutRow::GoesOn);

// Delete (or the keypad's Delete) on the list runs `remove`: what the
// window's Delete button does, its question too.
void BindDeleteKey(wxWindow* list, std::function<void()> remove);

// After the user dragged a column's edge, `save` keeps the new widths.
void BindColumnWidthSaver(wxWindow* page, ReportList* list, std::function<void()> save);

} // namespace qv
