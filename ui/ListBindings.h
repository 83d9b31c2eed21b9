// The common bindings of the check-box lists: a double click or Enter that
// opens a row's editor, Space that toggles a row's box, and column widths
// kept after a drag.
#pragma once
#include <functional>

class wxWindow;

namespace qv {

class CQVListCtrl;
class ReportList;

// A double click on a row runs `edit` with the row once the click's own
// handling is over; a double click on the check-box column (column 0) only
// toggles the box.
void BindRowEditor(wxWindow* page, ReportList* list, std::function<void(long)> edit);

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

// Space on the list toggles the check box of the row the keys reached
// (`row`; -1 for none), as the platform's lists with check boxes do. The
// list's own Space would only select the row again, or report it as
// activated, which opens a row's editor.
void BindSpaceTogglesCheck(ReportList* list, std::function<long()> row);
// The same on a plain report list: its focused row, else its first selected one.
void BindSpaceTogglesCheck(ReportList* list);
// Gives a plain report list its check boxes and the Space that toggles them,
// once: a list filled again keeps the one binding, and a list that has its
// boxes already (the program's own check-box list) keeps its own Space.
void EnableCheckBoxesWithSpace(ReportList* list);

// After the user dragged a column's edge, `save` keeps the new widths.
void BindColumnWidthSaver(wxWindow* page, ReportList* list, std::function<void()> save);

} // namespace qv
