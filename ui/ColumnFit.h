// First widths of report-list columns that show their heading and the texts
// they usually hold whole: a list opened with the widths the layout names
// cut "Port, station and address" and most trigger conditions short.
#pragma once
#include <string>
#include <vector>
#include <wx/string.h>

namespace qv {

class ReportList;

// At least `width`, and wide enough for the heading in the header and for
// each text in a cell, as the list draws them; `lead` is what a cell holds
// before its text (the check box of a list's first column).
int FitColumnWidth(const ReportList& list, int width, const wxString& heading,
                   const std::vector<std::wstring>& texts, int lead = 0);

// A column's first width: the width the profile holds for it (`stored`, 0 or
// more) as the user left it, else `width`; either fitted as above, so that a
// width stored under another language or a smaller font cuts nothing.
int FirstColumnWidth(const ReportList& list, int stored, int width, const wxString& heading,
                     const std::vector<std::wstring>& texts);

// The room a check box takes in the first column of a list that has them.
int CheckBoxLead(const ReportList& list);

// Widens each shown column of a filled report list (a width of 0 keeps a
// column hidden) to its heading and the texts of its cells; none narrows.
void WidenColumnsToFit(ReportList& list);

// The texts of one column in the rows; none for a column without a cell.
template <class Row>
std::vector<std::wstring> CellTexts(const std::vector<Row>& rows, std::wstring Row::*cell) {
    std::vector<std::wstring> texts;
    if (cell)
        for (const Row& row : rows)
            texts.push_back(row.*cell);
    return texts;
}

} // namespace qv
