/*
 * Two modal dialogs, each editing one entry of a table: a recipient's name and address, or a send
 * group's name and members. Each constructor copies the caller's table, loads the entry through
 * its model and lays out the fields. OnOk is bound to the OK button: it rebuilds the form from the
 * controls, lets the model check it, and on a refusal shows the message and focuses the field.
 * Only a passing form is stored into the copy before EndModal. The Run functions show a dialog and
 * copy its table back to the caller only on OK.
 */
#include "editors/recipients/RecipientDlgs.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editors/recipients/RecipientEditors.h"
#include "ui/Accessible.h"
#include "ui/ListFillers.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"
#include "ui/WindowContext.h"

namespace qv {

namespace {
constexpr unsigned kStrUserTitle = 39750;
constexpr unsigned kStrGroupTitle = 39751;
constexpr unsigned kStrUserNumber = 39752;
constexpr unsigned kStrName = 39753;
constexpr unsigned kStrAddress = 39754;
constexpr unsigned kStrGroupNumber = 39755;
constexpr unsigned kStrGroupName = 39756;
constexpr unsigned kStrMembers = 39757;
constexpr int kGroupMemberListKind = 5; // same columns as the file editor's recipients

// A non-zero language index counts as a double-byte interface, and the models' length checks are
// told so.
bool DoubleByteUi(const wxWindow* window) {
    return ContextOf(window).languageIndex != 0;
}

// Shows the refusal and puts the focus on its field.
void ShowRefusal(const Refusal& refusal, wxWindow* field) {
    ShowMessageFocus(wxString(RefusalText(refusal)), field);
}
} // namespace

// The caller's table is copied into UserCopy, so Cancel leaves the caller's data as it was.
CSendUserSetDlg::CSendUserSetDlg(wxWindow* parent, CQuorvelDoc& doc, const UserTable& users,
                                 int index)
    : CDlgBase(kDlgSendUser, &doc, parent, Res(kStrUserTitle)), UserIndex(index), UserCopy(users) {
    // The form is read from the copy, which OnOk later writes into at the same index.
    const RecipientForm form = RecipientModel(CodePage).Load(UserCopy, UserIndex);

    auto* grid = new wxFlexGridSizer(2, wxSize(10, 6));
    grid->AddGrowableCol(1);
    // Labels are created before their fields so that tabbing follows the rows.
    auto* numberLabel = new wxStaticText(this, wxID_ANY, Res(kStrUserNumber));
    // The number shown counts from one: index 0 shows "1".
    NumberText = new wxStaticText(this, wxID_ANY, wxString::Format("%d", UserIndex + 1));
    grid->Add(numberLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(NumberText, 0, wxALIGN_CENTER_VERTICAL);
    auto* nameLabel = new wxStaticText(this, wxID_ANY, Res(kStrName));
    NameEdit = new wxTextCtrl(this, wxID_ANY, wxString(form.name));
    // This limits characters only; the byte width in the record's code page is enforced by the
    // model's Check on OK.
    NameEdit->SetMaxLength(user::kNameWidth);
    grid->Add(nameLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(NameEdit, 0, wxALIGN_CENTER_VERTICAL | wxEXPAND);
    auto* addressLabel = new wxStaticText(this, wxID_ANY, Res(kStrAddress));
    AddressEdit = new wxTextCtrl(this, wxID_ANY, wxString(form.address), wxDefaultPosition,
                                 wxSize(FromDIP(280), -1));
    AddressEdit->SetMaxLength(user::kAddressWidth);
    grid->Add(addressLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(AddressEdit, 0, wxALIGN_CENTER_VERTICAL | wxEXPAND);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 1, wxALL | wxEXPAND, 10);
    column->Add(CreateButtons(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizer(column);
    // The handler calls EndModal itself and does not skip the event, so OK closes the dialog only
    // after the checks pass.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    // Size hints are set after every control is in the sizer, so the minimum size covers them all.
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
    NameEdit->SetFocus();
}

void CSendUserSetDlg::OnOk() {
    const RecipientModel model(CodePage);
    const RecipientForm form{NameEdit->GetValue().ToStdWstring(),
                             AddressEdit->GetValue().ToStdWstring()};
    const Refusal refusal = model.Check(form, DoubleByteUi(this));
    if (refusal.Refused()) {
        // The refusal's field picks the edit to focus: a name refusal goes to the name, any other
        // to the address.
        ShowRefusal(refusal, refusal.field == kRecipientName ? NameEdit : AddressEdit);
        return;
    }
    // Store writes into UserCopy, not the caller's table; RunRecipientEditor copies it back.
    model.Store(form, UserCopy, UserIndex);
    EndModal(wxID_OK);
}

CSendGroupSetDlg::CSendGroupSetDlg(wxWindow* parent, CQuorvelDoc& doc, const GroupTable& groups,
                                   const UserTable& users, int index)
    : CDlgBase(kDlgSendGroup, &doc, parent, Res(kStrGroupTitle)), GroupIndex(index),
      GroupCopy(groups) {
    // As in the recipient dialog, the entry is read from GroupCopy, the dialog's own copy.
    const SendGroupForm form = SendGroupModel(CodePage).Load(GroupCopy, GroupIndex);

    auto* grid = new wxFlexGridSizer(2, wxSize(10, 6));
    grid->AddGrowableCol(1);
    auto* numberLabel = new wxStaticText(this, wxID_ANY, Res(kStrGroupNumber));
    NumberText = new wxStaticText(this, wxID_ANY, wxString::Format("%d", GroupIndex + 1));
    grid->Add(numberLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(NumberText, 0, wxALIGN_CENTER_VERTICAL);
    auto* nameLabel = new wxStaticText(this, wxID_ANY, Res(kStrGroupName));
    NameEdit = new wxTextCtrl(this, wxID_ANY, wxString(form.name));
    // Characters, not bytes: the byte limit is checked on OK.
    NameEdit->SetMaxLength(sgroup::kNameWidth);
    grid->Add(nameLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(NameEdit, 0, wxALIGN_CENTER_VERTICAL | wxEXPAND);

    auto* membersLabel = new wxStaticText(this, wxID_ANY, Res(kStrMembers));
    MemberList =
        new ReportList(this, wxID_ANY, wxDefaultPosition, wxSize(FromDIP(460), FromDIP(300)));
    // form.members is the group's stored members value, which selects the rows of `users` shown as
    // members; OnOk reads the choice back with GetCheckedMask.
    FillUserList(users, form.members, *MemberList, CodePage, kGroupMemberListKind);
    TieLabel(membersLabel, MemberList);

    auto* column = new wxBoxSizer(wxVERTICAL);
    // The grid does not grow here, unlike in the recipient dialog, so the member list below takes
    // any extra height.
    column->Add(grid, 0, wxALL | wxEXPAND, 10);
    column->Add(membersLabel, 0, wxLEFT | wxRIGHT, 10);
    column->Add(MemberList, 1, wxALL | wxEXPAND, 10);
    column->Add(CreateButtons(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizer(column);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
    NameEdit->SetFocus();
}

void CSendGroupSetDlg::OnOk() {
    const SendGroupModel model(CodePage);
    // The members come from the list's checked rows, so unchanged rows keep their stored bits.
    const SendGroupForm form{NameEdit->GetValue().ToStdWstring(), GetCheckedMask(*MemberList)};
    const Refusal refusal = model.Check(form, DoubleByteUi(this));
    if (refusal.Refused()) {
        // The group model checks only the name, so every refusal focuses the name edit.
        ShowRefusal(refusal, NameEdit);
        return;
    }
    model.Store(form, GroupCopy, GroupIndex);
    EndModal(wxID_OK);
}

bool RunRecipientEditor(wxWindow* owner, CQuorvelDoc& doc, UserTable& users, int index) {
    // The dialog lives on the stack; Cancel or closing returns false and leaves `users` untouched.
    CSendUserSetDlg dlg(owner, doc, users, index);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    // The whole table is replaced by the dialog's copy, where only the edited entry can differ.
    users = dlg.UserCopy;
    return true;
}

bool RunSendGroupEditor(wxWindow* owner, CQuorvelDoc& doc, GroupTable& groups,
                        const UserTable& users, int index) {
    CSendGroupSetDlg dlg(owner, doc, groups, users, index);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    groups = dlg.GroupCopy;
    return true;
}

} // namespace qv
