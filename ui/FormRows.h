// The rows of a two-column form: a label, centred on its row, beside its
// control or a line of controls.
#pragma once
#include <wx/defs.h>

class wxSizer;
class wxStaticText;
class wxString;
class wxWindow;

namespace qv {

// The label alone, for a row whose control is added next.
wxStaticText* AddFormLabel(wxSizer* grid, wxWindow* parent, const wxString& label);
// The label and the control, which takes `flag` and `proportion` in the grid.
wxStaticText* AddFormRow(wxSizer* grid, wxWindow* parent, const wxString& label, wxWindow* control,
                         int flag = wxEXPAND, int proportion = 0);
wxStaticText* AddFormRow(wxSizer* grid, wxWindow* parent, const wxString& label, wxSizer* controls,
                         int flag = wxEXPAND, int proportion = 0);

} // namespace qv
