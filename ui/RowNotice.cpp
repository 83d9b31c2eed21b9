/*
 * Builds the text a screen reader hears for a list row and passes it to TellReader. RowsSpoken
 * takes a snapshot of every row before an editor runs. TellRowIfChanged then compares the row's
 * new text with that snapshot and speaks only on a difference, while TellRow always speaks a row
 * that exists.
 */
#include "ui/RowNotice.h"

#include "ui/ReaderNotice.h"
#include "ui/ReportList.h"

namespace qv {

namespace {

// Joins the non-empty texts of columns wider than zero with ", ": cells "a", "b", "c" with column
// 1 at width 0 give "a, c"; a row of empty cells gives an empty string.
wxString RowSpoken(const ReportList& list, long row) {
    wxString text;
    for (int c = 0; c < static_cast<int>(list.GetColumnCount()); ++c) {
        if (list.GetColumnWidth(c) == 0)
            continue; // a hidden column is never read
        const wxString cell = list.GetItemText(row, c);
        if (cell.empty())
            continue;
        if (!text.empty())
            text += ", ";
        text += cell;
    }
    return text;
}

} // namespace

std::vector<wxString> RowsSpoken(const ReportList& list) {
    std::vector<wxString> rows;
    for (long r = 0; r < list.GetItemCount(); ++r)
        rows.push_back(RowSpoken(list, r));
    return rows;
}

void TellRowIfChanged(ReportList& list, long row, const std::vector<wxString>& before) {
    if (row < 0 || row >= list.GetItemCount())
        return;
    const wxString now = RowSpoken(list, row);
    // A row past the end of `before`, added since the snapshot, is always told.
    if (static_cast<size_t>(row) < before.size() && before[static_cast<size_t>(row)] == now)
        return; // the focus coming back tells it as it is
    TellReader(&list, now);
}

void TellRow(ReportList& list, long row) {
    if (row >= 0 && row < list.GetItemCount())
        TellReader(&list, RowSpoken(list, row));
}

} // namespace qv
