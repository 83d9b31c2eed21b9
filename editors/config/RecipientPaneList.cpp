/*
 * Helpers the two recipient panes share. EditRecipientRow refuses rows outside the table, runs the
 * recipient editor, and refills the list only when the editor reports OK.
 */
#include "editors/config/RecipientPaneList.h"

#include "app/core/WindowPlacement.h"
#include "editors/recipients/RecipientEditors.h"
#include "ui/ListFillers.h"
#include "ui/ReportList.h"
#include "ui/WindowContext.h"

namespace qv {

void KeepRecipientColumnWidths(const ReportList& list, int slot) {
    list.KeepColumnWidths(slot);
}

bool EditRecipientRow(wxWindow* pane, CQuorvelDoc& doc, UserTable& users, ReportList& list,
                      long row, uint16_t mask, int slot) {
    // A negative row, such as Enter with no row reached, or one past kCount does nothing.
    if (row < 0 || row >= static_cast<long>(UserTable::kCount))
        return false;
    if (!RunRecipientEditor(pane, doc, users, static_cast<int>(row)))
        return false;
    FillUserList(users, mask, list, ContextOf(pane).codePage, slot);
    return true;
}

} // namespace qv
