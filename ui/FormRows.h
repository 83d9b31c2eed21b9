// The rows of a two-column form: a label, centred on its row, beside its
// control or a line of controls. The label names its fields for a screen
// reader, whichever of the two was made first.
#pragma once
#include <wx/defs.h>

class wxSizer;
class wxStaticText;
class wxString;
class wxWindow;

namespace qv {

// The label alone, for a row whose control is added next; `field`, when
// given, is the field it names.
wxStaticText* AddFormLabel(wxSizer* grid, wxWindow* parent, const wxString& label,
                           wxWindow* field = nullptr);
// The label and the control, which takes `flag` and `proportion` in the grid.
wxStaticText* AddFormRow(wxSizer* grid, wxWindow* parent, const wxString& label, wxWindow* control,
                         int flag = wxEXPAND, int proportion = 0);
wxStaticText* AddFormRow(wxSizer* grid, wxWindow* parent, const wxString& label, wxSizer* controls,
                         int flag = wxEXPAND, int proportion = 0);

// Names the fields of a line by the label before them: `label` until a text,
// check box or radio button of the line stands before a field.
void TieLineLabels(wxWindow* label, wxSizer* line);
// Names every field under the window that no label names yet by the label
// before it on its row of the layout (a grid's row, a horizontal line), as a
// person reads the form; a field alone on its row is left as it is.
void TieFormLabels(wxWindow* top);

} // namespace qv
