// The row the keys come back to after its editor closed, heard with the texts
// the list shows now: the toolkit tells the row as the focus returns, which
// may be before the host has filled the list again.
#pragma once
#include <vector>
#include <wx/string.h>

namespace qv {

class ReportList;

// Each row as a reader reads it: its shown cells' texts.
std::vector<wxString> RowsSpoken(const ReportList& list);
// Told after the list was filled again: the reader hears `row` with its new
// texts where they differ from `before` (RowsSpoken before the editor ran).
void TellRowIfChanged(ReportList& list, long row, const std::vector<wxString>& before);
// The reader hears `row` with all its shown cells.
void TellRow(ReportList& list, long row);

} // namespace qv
