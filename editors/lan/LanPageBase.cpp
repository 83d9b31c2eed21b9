/*
 * Holds the behaviour shared by the three LAN pages and the free helpers that build and read their
 * rows. Each page keeps a reference to the dialog's copies and its code page. ShowRefusal and
 * FreezeMinSize serve the pages' save and construction paths, and the choice and address helpers
 * convert between controls and form values.
 */
#include "editors/lan/LanPageBase.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/core/LanguageProfile.h"
#include "ui/FormRows.h"
#include "ui/IpAddressCtrl.h"
#include "ui/Messages.h"
#include "ui/WindowContext.h"

namespace qv {

CLanPage::CLanPage(wxWindow* parent, LanCopies& copies, uint32_t codePage)
    : wxPanel(parent, wxID_ANY), Copies(copies), CodePage(codePage) {}

// Field 0 means the refusal names no control, so only the message is shown.
void CLanPage::ShowRefusal(const Refusal& refusal) {
    ShowMessage(0, wxString(RefusalText(refusal)));
    wxWindow* control = refusal.field ? FindWindow(refusal.field) : nullptr;
    if (!control)
        return;
    if (auto* address = dynamic_cast<IpAddressCtrl*>(control)) {
        // Straight to the field that holds no octet, if one does.
        const int bad = address->InvalidField();
        // Focuses the field InvalidField reports; a blank control, or one with no bad field, gets
        // field 0.
        address->FocusField(bad >= 0 && !address->IsBlank() ? bad : 0);
        return;
    }
    control->SetFocus();
}

// Call this after every control exists and before any is hidden, so the best size covers all of
// them.
void CLanPage::FreezeMinSize() {
    Layout();
    SetMinSize(GetBestSize());
}

bool LanDoubleByteUi(const wxWindow* window) {
    // Any interface language other than English counts as double-byte here.
    return ContextOf(window).languageIndex != kLangEnglish;
}

wxChoice* CreateValueChoice(wxWindow* parent, int id, const std::vector<int>& values) {
    auto* list = new wxChoice(parent, id);
    for (int v : values)
        list->Append(wxString::Format("%d", v));
    return list;
}

void SelectValue(wxChoice* list, const std::vector<int>& values, int value) {
    // A negative value never matches, even if the list held one.
    const int index = value < 0 ? -1 : IndexOfValue(values, value);
    list->SetSelection(index >= 0 ? index : wxNOT_FOUND);
}

int ChosenValue(const wxChoice* list, const std::vector<int>& values) {
    const int index = list->GetSelection();
    return index >= 0 && index < static_cast<int>(values.size())
               ? values[static_cast<size_t>(index)]
               : -1;
}

// A blank control returns the default entry untouched; otherwise valid is whatever GetOctets
// reports.
IpEntry ReadIpCtrl(const IpAddressCtrl* ctrl) {
    IpEntry entry;
    if (ctrl->IsBlank())
        return entry;
    entry.valid = ctrl->GetOctets(entry.octets.data());
    return entry;
}

void ShowIpEntry(IpAddressCtrl* ctrl, const IpEntry& entry) {
    ctrl->SetOctets(entry.octets.data());
}

wxStaticText* AddRow(wxSizer* grid, wxWindow* parent, unsigned labelId, wxWindow* control) {
    return AddFormRow(grid, parent, Res(labelId), control, wxALIGN_CENTER_VERTICAL | wxEXPAND);
}

void AddLabelledRow(wxSizer* grid, wxWindow* parent, unsigned labelId, wxSizer* row) {
    AddFormRow(grid, parent, Res(labelId), row, wxALIGN_CENTER_VERTICAL | wxEXPAND);
}

wxSizer* ListWithUnit(wxWindow* parent, wxWindow* list, unsigned unitId) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(list, 0, wxALIGN_CENTER_VERTICAL);
    // The unit texts carry the report's spacing.
    row->Add(new wxStaticText(parent, wxID_ANY, Res(unitId).Strip(wxString::both)), 0,
             wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    return row;
}

} // namespace qv
