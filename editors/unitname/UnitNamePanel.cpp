/*
 * Shows the unit's name as read-only text beside a button that changes it, plus a two-item option
 * list. The name changes only through RunUnitNameDialog. After that dialog is accepted, the name
 * and the option are stored into the document's unit block and the shown name is read back from
 * it. The option alone is stored on each choice and again when the list loses focus.
 */
#include "editors/unitname/UnitNamePanel.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/CodeText.h"
#include "document/QuorvelDoc.h"
#include "editors/unitname/UnitNameDlg.h"
#include "editors/unitname/UnitNameModel.h"
#include "ui/Accessible.h"
#include "ui/Messages.h"
#include "ui/ReadOnlyText.h"

namespace qv {

namespace {
constexpr unsigned kStrName = 46240;
constexpr unsigned kStrChange = 46241;
constexpr unsigned kStrOption = 46242;
constexpr int kNameButton = 1187;
} // namespace

CMainSetDlg::CMainSetDlg(wxWindow* parent, CQuorvelDoc& doc)
    : wxPanel(parent, wxID_ANY), doc_(doc) {
    // Three columns of label, control and button, with the middle column growing as the panel
    // widens.
    auto* grid = new wxFlexGridSizer(3, wxSize(10, 8));
    grid->AddGrowableCol(1);
    auto* nameLabel = new wxStaticText(this, wxID_ANY, Res(kStrName));
    grid->Add(nameLabel, 0, wxALIGN_CENTER_VERTICAL);
    NameText = NewReadOnlyText(this, kUnitNameField, {}, wxSize(FromDIP(260), -1));
    TieLabel(nameLabel, NameText);
    grid->Add(NameText, 0, wxALIGN_CENTER_VERTICAL | wxEXPAND);
    NameButton = new wxButton(this, kNameButton, Res(kStrChange));
    grid->Add(NameButton, 0, wxALIGN_CENTER_VERTICAL);
    auto* optionLabel = new wxStaticText(this, wxID_ANY, Res(kStrOption));
    grid->Add(optionLabel, 0, wxALIGN_CENTER_VERTICAL);
    OptionList = new wxChoice(this, kUnitOptionField);
    TieLabel(optionLabel, OptionList);
    OptionList->Append(wxString(GetUnitOptionName(0)));
    OptionList->Append(wxString(GetUnitOptionName(1)));
    grid->Add(OptionList, 0, wxALIGN_CENTER_VERTICAL);
    // The option row has no button, so an empty spacer fills its third cell.
    grid->AddSpacer(0);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(grid, 0, wxALL | wxEXPAND, 12);
    SetSizer(outer);

    NameButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNameSet(); });
    OptionList->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SaveToDoc(); });
    OptionList->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        SaveToDoc();
        e.Skip();
    });
    LoadFromDoc();
}

void CMainSetDlg::LoadFromDoc() {
    const UnitNameForm form = LoadUnitName(doc_.Blocks().unit, doc_.CodePage());
    NameText->ChangeValue(wxString(form.name));
    // A negative stored option leaves the list with nothing selected.
    OptionList->SetSelection(form.option >= 0 ? form.option : wxNOT_FOUND);
}

void CMainSetDlg::SaveToDoc() {
    // Only the option: the port settings and the rest stay as the document has them.
    StoreUnitOption(OptionList->GetSelection(), doc_.Blocks().unit);
}

// The current text seeds the dialog; if the dialog is not accepted, nothing is stored.
void CMainSetDlg::OnNameSet() {
    std::wstring name = NameText->GetValue().ToStdWstring();
    if (!RunUnitNameDialog(this, name))
        return;
    UnitBlock& current = doc_.Blocks().unit;
    StoreUnitName(name, current, doc_.CodePage());
    StoreUnitOption(OptionList->GetSelection(), current);
    // The name is read back from the block, so the edit shows the name as the document now holds
    // it in its code page rather than as typed.
    NameText->ChangeValue(wxString(LoadUnitName(current, doc_.CodePage()).name));
}

} // namespace qv
