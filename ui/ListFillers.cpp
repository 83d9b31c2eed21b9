/*
 * Moves document tables into controls and reads them back. Trigger choices go into one or two
 * combo boxes, each entry holding its item data as an integer in its client-data slot. Recipient
 * users go into a check-box report list, with stored or default column widths. The lists' text,
 * widths, checks and masks come from the document-side helpers; this code only places them in the
 * controls and reads the checks back.
 */
#include "ui/ListFillers.h"

#include <cstdint>
#include <wx/arrstr.h>
#include <wx/ctrlsub.h>

#include "document/ListFillers.h"
#include "document/StringTable.h"
#include "ui/ColumnFit.h"
#include "ui/ReportList.h"
#include "ui/WindowContext.h"

namespace qv {

// On return flags[k] belongs to entry k of `box`; `second`, when given, gets the same entries and
// data.
void FillTriggerCombo(std::vector<uint32_t>& flags, wxItemContainer& box,
                      const TriggerTable& triggers, wxItemContainer* second, bool leadingNone) {
    // In the code page of the window the box is in.
    const WindowContext& context = ContextOf(dynamic_cast<const wxWindow*>(&box));
    const std::vector<TriggerChoice> choices =
        TriggerChoices(triggers, context.codePage, leadingNone);
    wxArrayString texts;
    std::vector<void*> data;
    flags.clear();
    for (const TriggerChoice& c : choices) {
        texts.Add(wxString(c.text));
        // The integer travels in the pointer slot; TriggerNumberOf casts it back.
        data.push_back(reinterpret_cast<void*>(static_cast<intptr_t>(c.itemData)));
        flags.push_back(c.flag);
    }
    // Set keeps each pointer value as an entry's client data, so the local vector may go when the
    // function returns.
    box.Set(texts, data.data());
    if (second)
        second->Set(texts, data.data());
}

int TriggerNumberOf(const wxItemContainer& box, int entry) {
    // An entry out of range, including -1 for no selection, gives 0.
    if (entry < 0 || static_cast<unsigned>(entry) >= box.GetCount())
        return 0;
    return static_cast<int>(reinterpret_cast<intptr_t>(box.GetClientData(entry)));
}

void FillUserList(const UserTable& users, uint16_t mask, ReportList& list, uint32_t codePage,
                  int listNumber) {
    list.ClearAll();
    std::vector<int32_t> saved;
    const ColumnWidthTable& widths = ContextOf(&list).ColumnWidths();
    // A negative or unknown list number leaves `saved` empty, and RecipientColumns chooses the
    // widths.
    if (listNumber >= 0 && static_cast<size_t>(listNumber) < widths.size())
        saved.assign(widths[listNumber].begin(), widths[listNumber].end());
    const std::vector<ColumnLayout> cols = RecipientColumns(listNumber, saved);
    for (size_t c = 0; c < cols.size(); ++c)
        list.AppendColumn(wxString(ResString(kStrRecipientColumns[c])),
                          cols[c].centred ? wxLIST_FORMAT_CENTRE : wxLIST_FORMAT_LEFT,
                          cols[c].width);
    list.ShowGridLines();
    list.EnableCheckBoxes(true);

    const std::vector<RecipientRow> rows = RecipientRows(users, mask, codePage);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Column 0 keeps empty text beside the row's check box; columns 1 to 3 hold the number,
        // the name and the address.
        const long item = list.InsertItem(static_cast<long>(i), wxString());
        list.SetItem(item, 1, wxString(rows[i].number));
        list.SetItem(item, 2, wxString(rows[i].name));
        list.SetItem(item, 3, wxString(rows[i].address));
        list.CheckItem(item, rows[i].checked);
    }
    // Neither a stored width nor a default one cuts a heading or a name.
    WidenColumnsToFit(list);
}

uint16_t GetCheckedMask(const ReportList& list) {
    // checked[i] is row i, in the order FillUserList inserted the rows.
    std::vector<bool> checked;
    for (long i = 0; i < list.GetItemCount(); ++i)
        checked.push_back(list.IsItemChecked(i));
    return MaskOfChecked(checked);
}

} // namespace qv
