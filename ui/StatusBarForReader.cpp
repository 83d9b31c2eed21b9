/*
 * After each field update, names the bar for a screen reader by joining the texts of its non-empty
 * fields with commas.
 */
#include "ui/StatusBarForReader.h"

#include "ui/Accessible.h"

namespace qv {

CStatusBarForReader::CStatusBarForReader(wxWindow* parent, wxWindowID id, long style,
                                         const wxString& name)
    : wxStatusBar(parent, id, style, name) {
    SetAccessibleRole(this, AccessibleRole::StatusBar);
}

void CStatusBarForReader::DoUpdateStatusText(int number) {
    wxStatusBar::DoUpdateStatusText(number);
    wxString shown;
    // Fields "Ready", "" and "3 items" give "Ready, 3 items"; when every field is empty, the name
    // is empty.
    for (int i = 0; i < GetFieldsCount(); ++i)
        if (!GetStatusText(i).empty())
            shown += (shown.empty() ? "" : ", ") + GetStatusText(i);
    SetAccessibleName(this, shown);
}

} // namespace qv
