#include "ui/FormRows.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

namespace qv {

wxStaticText* AddFormLabel(wxSizer* grid, wxWindow* parent, const wxString& label) {
    auto* text = new wxStaticText(parent, wxID_ANY, label);
    grid->Add(text, 0, wxALIGN_CENTER_VERTICAL);
    return text;
}

wxStaticText* AddFormRow(wxSizer* grid, wxWindow* parent, const wxString& label, wxWindow* control,
                         int flag, int proportion) {
    wxStaticText* text = AddFormLabel(grid, parent, label);
    grid->Add(control, proportion, flag);
    return text;
}

wxStaticText* AddFormRow(wxSizer* grid, wxWindow* parent, const wxString& label, wxSizer* controls,
                         int flag, int proportion) {
    wxStaticText* text = AddFormLabel(grid, parent, label);
    grid->Add(controls, proportion, flag);
    return text;
}

} // namespace qv
