/*
 * Runs the modal file record editor for the record picked by the document's currentItem. The
 * constructor copies the document's trigger, file, user and group tables, and all editing works on
 * those copies: LoadFileEditor fills form_, TransferDataToWindow shows it, TransferDataFromWindow
 * reads it back, and StoreFileEditor checks it and writes it into FileCopy. Only an accepted OK
 * writes the file, user and group copies to the document; Cancel drops them. The trigger chooser
 * and the LAN settings dialog can change the document themselves while the editor is open.
 */
#include "editors/files/FileSetDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/MessageType.h"
#include "document/QuorvelDoc.h"
#include "document/ResText.h"
#include "editors/lan/LanSetDlg.h"
#include "editors/recipients/RecipientEditors.h"
#include "editors/shared/FileNameEdit.h"
#include "editors/triggers/TriggerListDlg.h"
#include "ui/Accessible.h"
#include "ui/ColumnFit.h"
#include "ui/EditBalloon.h"
#include "ui/ExpanderButton.h"
#include "ui/ListBindings.h"
#include "ui/ListFillers.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"
#include "ui/StdButtons.h"

namespace qv {

namespace {

constexpr unsigned kStrSystemHistoryCaption = 3002;
constexpr unsigned kStrTriggerHistoryCaption = 3003;
constexpr unsigned kStrCaption = 39602, kStrNumber = 39603, kStrName = 39604, kStrTrigger = 39605,
                   kStrTriggers = 39606, kStrMode64 = 39607, kStrQuantity = 39608,
                   kStrMode1 = 39609, kStrMode2 = 39610, kStrByCount = 39611, kStrBySecond = 39612,
                   kStrRecipients = 39613, kStrMail = 39614, kStrMailServer = 39615,
                   kStrFtp = 39616, kStrFtpSettings = 39617, kStrGroups = 39618;

wxStaticText* Label(wxWindow* parent, unsigned id) {
    return new wxStaticText(parent, wxID_ANY, Res(id));
}

} // namespace

// RecordIndex comes from doc.currentItem, which the caller must set before constructing;
// currentItem 1 gives record 0.
CFileSetDlg::CFileSetDlg(wxWindow* parent, CQuorvelDoc& doc, bool fromHistoryPage)
    : CDlgBase(kDlgFileEditor, &doc, parent, Res(kStrCaption)),
      RecordIndex(FileRecordIndex(doc.currentItem)), doc_(doc) {
    const ImageBlocks& blocks = doc.Blocks();
    TriggerCopy = blocks.triggers;
    FileCopy = blocks.files;
    UserCopy = blocks.users;
    GroupCopy = blocks.groups;
    // currentItem 32 to 64 takes the trigger history caption and anything above 64 the system
    // history caption, e.g. 33 and 65; log files keep the editor caption.
    if (doc.currentItem >= 32)
        SetTitle(Res(doc.currentItem <= 64 ? kStrTriggerHistoryCaption : kStrSystemHistoryCaption));

    auto* grid = new wxFlexGridSizer(2, 5, 8);
    grid->AddGrowableCol(1);
    NumberText = new wxStaticText(this, 1005, wxString());
    grid->Add(Label(this, kStrNumber), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(NumberText, 0, wxALIGN_CENTER_VERTICAL);
    NameEdit = new wxTextCtrl(this, 1006);
    // The name box takes at most kFileNameChars characters, the length read from the record's name
    // field.
    NameEdit->SetMaxLength(kFileNameChars);
    grid->Add(Label(this, kStrName), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(NameEdit, 0, wxEXPAND);
    TriggerBox = new wxChoice(this, 1015);
    TriggerButton = new wxButton(this, 1012, Res(kStrTriggers));
    auto* triggerRow = new wxBoxSizer(wxHORIZONTAL);
    triggerRow->Add(TriggerBox, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    triggerRow->Add(TriggerButton, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(Label(this, kStrTrigger), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(triggerRow, 0, wxEXPAND);
    QuantityBox = new wxChoice(this, 1019);
    // Entries 1 to kFileQuantityMax, so a box index is the quantity less one, as
    // form_.quantityIndex holds it.
    for (int q = 1; q <= kFileQuantityMax; ++q)
        QuantityBox->Append(wxString::Format("%d", q));
    grid->Add(Label(this, kStrQuantity), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(QuantityBox, 0);

    Mode64Check = new wxCheckBox(this, 1197, Res(kStrMode64));
    ModeRadio[0] =
        new wxRadioButton(this, 4988, Res(kStrMode1), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    ModeRadio[1] = new wxRadioButton(this, 4989, Res(kStrMode2));
    // wxRB_GROUP starts a second radio group here, so the count and second-trigger pair switches
    // independently of the two mode buttons.
    CountRadio = new wxRadioButton(this, 1018, Res(kStrByCount), wxDefaultPosition, wxDefaultSize,
                                   wxRB_GROUP);
    CountEdit = new wxTextCtrl(this, 1030);
    // Six characters fit the largest count, 100000; whether the count is in range is left to
    // StoreFileEditor.
    CountEdit->SetMaxLength(6);
    SecondRadio = new wxRadioButton(this, 1017, Res(kStrBySecond));
    SecondBox = new wxChoice(this, 1016);
    auto* modeRow = new wxBoxSizer(wxHORIZONTAL);
    modeRow->Add(ModeRadio[0], 0, wxRIGHT, 10);
    modeRow->Add(ModeRadio[1], 0);
    auto* switchGrid = new wxFlexGridSizer(2, 5, 8);
    switchGrid->AddGrowableCol(1);
    switchGrid->Add(CountRadio, 0, wxALIGN_CENTER_VERTICAL);
    switchGrid->Add(CountEdit, 0, wxALIGN_CENTER_VERTICAL);
    switchGrid->Add(SecondRadio, 0, wxALIGN_CENTER_VERTICAL);
    switchGrid->Add(SecondBox, 1, wxEXPAND);

    DetailsButton = new wxButton(this, 1020, Res(kStrRecipients) + wxT(" >>"));
    Details = new wxPanel(this, wxID_ANY);
    MailCheck = new wxCheckBox(Details, 4971, Res(kStrMail));
    MailServerButton = new wxButton(Details, 4967, Res(kStrMailServer));
    FtpCheck = new wxCheckBox(Details, 4987, Res(kStrFtp));
    FtpButton = new wxButton(Details, 4985, Res(kStrFtpSettings));
    // The LAN settings dialog writes the document on its own OK, whatever
    // becomes of this editor.
    MailServerButton->Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { RunLanSettingsDialog(this, doc_, kLanPageMail); });
    FtpButton->Bind(wxEVT_BUTTON,
                    [this](wxCommandEvent&) { RunLanSettingsDialog(this, doc_, kLanPageFtp); });
    GroupsCheck = new wxCheckBox(Details, 4986, Res(kStrGroups));
    RecipientList = new ReportList(Details, 4980, wxDefaultPosition, wxSize(-1, 200),
                                   wxLC_HRULES | wxLC_VRULES);
    RecipientList->EnableCheckBoxes(true);
    SetAccessibleName(RecipientList,
                      wxString(WithoutAccessKey(Res(kStrRecipients).ToStdWstring())));
    // Mail and FTP side by side, and the Recipients button beside OK and
    // Cancel: expanded, the editor fits a screen 768 pixels high.
    auto* detailRow = new wxBoxSizer(wxHORIZONTAL);
    detailRow->Add(MailCheck, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    detailRow->Add(MailServerButton, 0, wxRIGHT, 20);
    detailRow->Add(FtpCheck, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    detailRow->Add(FtpButton, 0);
    auto* detailSizer = new wxBoxSizer(wxVERTICAL);
    detailSizer->Add(detailRow, 0, wxBOTTOM, 5);
    detailSizer->Add(GroupsCheck, 0, wxBOTTOM, 5);
    detailSizer->Add(RecipientList, 1, wxEXPAND);
    Details->SetSizer(detailSizer);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 10);
    sizer->Add(Mode64Check, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    sizer->Add(modeRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
    sizer->Add(switchGrid, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    sizer->Add(Details, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    sizer->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->Add(DetailsButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 20);
    buttonRow->AddStretchSpacer();
    buttonRow->Add(CreateStdButtons(this, wxOK | wxCANCEL, false), 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(buttonRow, 0, wxEXPAND | wxALL, 10);
    SetSizer(sizer);
    // What the button shows is made right after it, so Tab goes from the
    // button into it.

    if (!IsLogFile(RecordIndex))
        Mode64Check->Hide();
    if (fromHistoryPage)
        TriggerBox->Disable();
    // The boxes are filled before the form is loaded and shown, since the selections shown are
    // indexes into these entries.
    FillTriggerBoxes();
    form_ = LoadFileEditor(FileCopy, RecordIndex, CodePage);
    // A stored trigger the box has no entry for arrives as -1, which SetSelection shows as no
    // selection and TransferDataFromWindow turns back into -1, so the store keeps the stored
    // value.
    TransferDataToWindow();
    GetSizer()->SetSizeHints(this);
    Details->Hide(); // opens collapsed
    SetExpanderState(DetailsButton, false);
    GetSizer()->SetSizeHints(this);

    RefuseFileNameCharacters(NameEdit);
    TriggerBox->Bind(wxEVT_CHOICE,
                     [this](wxCommandEvent&) { OnTriggerChoice(TriggerBox, lastTrigger_); });
    SecondBox->Bind(wxEVT_CHOICE,
                    [this](wxCommandEvent&) { OnTriggerChoice(SecondBox, lastSecond_); });
    CountRadio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        UpdateSwitchControls();
        CountEdit->SetFocus();
    });
    SecondRadio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateSwitchControls(); });
    TriggerButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseTrigger(); });
    DetailsButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ToggleDetails(); });
    GroupsCheck->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { SwitchRecipients(); });
    BindRowEditor(this, RecipientList, [this](long row) { EditRecipient(row); });
    BindEnterOpensRow(
        RecipientList, [this](long row) { EditRecipient(row); }, EnterWithoutRow::Stops);
    // This handler does not skip the event; OnOk ends the dialog itself with EndModal, and only
    // once the record is stored.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    NameEdit->SetFocus();
}

void CFileSetDlg::FillTriggerBoxes() {
    // Passes excluded_ along, the per-entry flags that OnTriggerChoice and ChooseTrigger consult
    // for both boxes.
    FillTriggerCombo(excluded_, *TriggerBox, TriggerCopy, SecondBox, true);
}

bool CFileSetDlg::TransferDataToWindow() {
    NumberText->SetLabel(wxString::Format("%d", ShownFileNumber(doc_.currentItem)));
    NameEdit->ChangeValue(form_.name);
    // lastTrigger_ and lastSecond_ hold the shown selections so OnTriggerChoice can go back to
    // them.
    lastTrigger_ = form_.trigger;
    TriggerBox->SetSelection(form_.trigger);
    QuantityBox->SetSelection(form_.quantityIndex);
    ModeRadio[form_.modeFlag ? 1 : 0]->SetValue(true);
    (form_.bySecondTrigger ? SecondRadio : CountRadio)->SetValue(true);
    lastSecond_ = form_.secondTrigger;
    SecondBox->SetSelection(form_.secondTrigger);
    CountEdit->ChangeValue(form_.count);
    Mode64Check->SetValue(form_.mode64);
    MailCheck->SetValue(form_.mailFlag);
    GroupsCheck->SetValue(form_.byGroups);
    FtpCheck->SetValue(form_.ftpFlag);
    FillRecipients();
    UpdateSwitchControls();
    return true;
}

bool CFileSetDlg::TransferDataFromWindow() {
    form_.name = NameEdit->GetValue().ToStdWstring();
    // -1: a stored value the box has no entry for, kept by the store.
    form_.trigger = TriggerBox->GetSelection() < 0
                        ? -1
                        : TriggerNumberOf(*TriggerBox, TriggerBox->GetSelection());
    form_.quantityIndex = QuantityBox->GetSelection();
    form_.modeFlag = ModeRadio[1]->GetValue();
    form_.bySecondTrigger = SecondRadio->GetValue();
    form_.secondTrigger =
        SecondBox->GetSelection() < 0 ? -1 : TriggerNumberOf(*SecondBox, SecondBox->GetSelection());
    form_.count = CountEdit->GetValue().ToStdWstring();
    form_.mode64 = Mode64Check->GetValue();
    form_.mailFlag = MailCheck->GetValue();
    form_.ftpFlag = FtpCheck->GetValue();
    form_.byGroups = GroupsCheck->GetValue();
    (form_.byGroups ? form_.groupMask : form_.userMask) = GetCheckedMask(*RecipientList);
    return true;
}

void CFileSetDlg::UpdateSwitchControls() {
    const bool byCount = CountRadio->GetValue();
    // Exactly one of the count box and the second-trigger box is enabled, following the radio
    // pair.
    CountEdit->Enable(byCount);
    SecondBox->Enable(!byCount);
}

void CFileSetDlg::OnTriggerChoice(wxChoice* box, int& last) {
    const int sel = box->GetSelection();
    // An excluded entry is refused and the box returns to the last accepted selection, e.g.
    // picking excluded entry 4 with last 2 shows entry 2 again.
    if (sel >= 0 && static_cast<size_t>(sel) < excluded_.size() &&
        excluded_[static_cast<size_t>(sel)]) {
        box->SetSelection(last);
        ShowMessageId(kMsgExcludedTrigger, kMbOk);
        box->SetFocus();
        return;
    }
    last = sel;
}

void CFileSetDlg::FillRecipients() {
    if (form_.byGroups)
        FillGroupList();
    else
        FillUserList(UserCopy, form_.userMask, *RecipientList, CodePage, kFileRecipientSlot);
}

void CFileSetDlg::FillGroupList() {
    // ClearAll drops the columns as well as the rows, so each fill rebuilds the four columns
    // before the sixteen group rows.
    RecipientList->ClearAll();
    RecipientList->AppendColumn(wxString(), wxLIST_FORMAT_CENTRE, 22);
    RecipientList->AppendColumn(Res(3092), wxLIST_FORMAT_CENTRE, 35);
    RecipientList->AppendColumn(Res(3093), wxLIST_FORMAT_LEFT, 70);
    RecipientList->AppendColumn(Res(3094), wxLIST_FORMAT_LEFT, 140);
    for (long g = 0; g < 16; ++g) {
        const SendGroupRecord& group = GroupCopy[static_cast<size_t>(g)];
        RecipientList->InsertItem(g, wxString());
        RecipientList->SetItem(g, 1, wxString::Format("%ld", g + 1));
        RecipientList->SetItem(g, 2, GroupName(group, CodePage));
        RecipientList->SetItem(g, 3, GroupMemberText(group, UserCopy, CodePage));
        // Bit g of groupMask checks row g, e.g. mask 5 checks the groups numbered 1 and 3.
        if (form_.groupMask & (1u << g))
            RecipientList->CheckItem(g, true);
    }
    WidenColumnsToFit(*RecipientList);
}

void CFileSetDlg::SwitchRecipients() {
    // The list still shows the previous kind when its checks are read, so they go to that kind's
    // mask before the refill replaces the rows.
    qv::SwitchRecipients(form_, GroupsCheck->GetValue(), GetCheckedMask(*RecipientList));
    FillRecipients();
}

void CFileSetDlg::EditRecipient(long item) {
    // Only the sixteen user or group rows open an editor.
    if (item < 0 || item >= 16)
        return;
    const bool groups = GroupsCheck->GetValue();
    const bool ok =
        groups ? RunSendGroupEditor(this, doc_, GroupCopy, UserCopy, static_cast<int>(item))
               : RunRecipientEditor(this, doc_, UserCopy, static_cast<int>(item));
    if (!ok)
        return;
    (groups ? form_.groupMask : form_.userMask) = GetCheckedMask(*RecipientList);
    FillRecipients();
    RecipientList->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

void CFileSetDlg::ChooseTrigger() {
    const int first = TriggerBox->GetSelection();
    const int second = SecondBox->GetSelection();
    const int number = TriggerNumberOf(*TriggerBox, first);
    OpenerWorkingCopy opener;
    opener.kind = OpenerWorkingCopy::Kind::Files;
    // The chooser gets a copy of the file table carrying the box selections not yet stored, so it
    // sees this record's current trigger references.
    opener.files = FileCopy;
    if (first >= 0)
        opener.files[static_cast<size_t>(RecordIndex)].SetU16(file::kTrigger,
                                                              static_cast<uint16_t>(number));
    if (second >= 0)
        opener.files[static_cast<size_t>(RecordIndex)].SetU8(
            file::kTrigger2, static_cast<uint8_t>(TriggerNumberOf(*SecondBox, second)));
    bool changed = false;
    const int chosen = RunTriggerChooser(this, doc_, number - 1, &changed, &opener);
    // The trigger editor may have cleared references to a trigger in the table.
    FileCopy = opener.files;
    // After a change the triggers are read again from the document and the boxes refilled with
    // them.
    if (changed) {
        TriggerCopy = doc_.Blocks().triggers;
        FillTriggerBoxes();
    }
    // An excluded entry falls back to index 0, the box's first entry; e.g. a chosen trigger that
    // is now excluded leaves the box on entry 0.
    auto allowed = [this](int index) {
        return index >= 0 && static_cast<size_t>(index) < excluded_.size() &&
                       excluded_[static_cast<size_t>(index)]
                   ? 0
                   : index;
    };
    // A chosen trigger replaces the first box's earlier selection; without one, the earlier
    // selection stays.
    TriggerBox->SetSelection(allowed(chosen >= 0 ? chosen : first));
    SecondBox->SetSelection(allowed(second));
    // Both last selections follow what the boxes now show, so a later refused choice returns to
    // them.
    lastTrigger_ = TriggerBox->GetSelection();
    lastSecond_ = SecondBox->GetSelection();
}

void CFileSetDlg::ToggleDetails() {
    Details->Show(!Details->IsShown());
    SetExpanderState(DetailsButton, Details->IsShown());
    // SetSizeHints fits the dialog to the sizer's new minimum, so the dialog grows or shrinks with
    // the panel.
    GetSizer()->SetSizeHints(this);
    Layout();
}

bool CFileSetDlg::StoreRecord() {
    TransferDataFromWindow();
    const Refusal r =
        StoreFileEditor(form_, RecordIndex, FileCopy, doc_.Blocks().devices, CodePage);
    if (r.Refused()) {
        // The refused field names the control that gets the focus; kFileEdNone gives none.
        wxWindow* field = r.field == kFileEdName            ? static_cast<wxWindow*>(NameEdit)
                          : r.field == kFileEdCount         ? static_cast<wxWindow*>(CountEdit)
                          : r.field == kFileEdSecondTrigger ? static_cast<wxWindow*>(SecondBox)
                                                            : nullptr;
        // Balloons always point at the name box; a missing name takes its own title, and any other
        // balloon takes the character title.
        if (r.balloon) {
            const unsigned title = r.messageId == kMsgFileNameMissing ? kStrFileNameMissingTitle
                                                                      : kStrFileNameCharacterTitle;
            ShowEditBalloon(NameEdit, Res(title), Res(r.messageId));
        } else {
            ShowMessage(kMbOk, RefusalText(r));
        }
        if (field)
            field->SetFocus();
        // Refused: nothing has reached the document, and the editor stays open.
        return false;
    }
    // Users and groups are written too, since the recipient editors change those copies.
    doc_.SetFileTable(FileCopy);
    doc_.SetUsers(UserCopy);
    doc_.SetGroups(GroupCopy);
    return true;
}

void CFileSetDlg::OnOk() {
    if (!StoreRecord())
        return;
    // The notice follows only a stored log record with 64-bit mode set.
    if (IsLogFile(RecordIndex) && form_.mode64)
        ShowMessageId(kMsgWideFileStored, kMbOk | kMbIconInformation);
    EndModal(wxID_OK);
}

bool RunFileEditor(wxWindow* parent, CQuorvelDoc& doc, bool fromHistoryPage) {
    CFileSetDlg dlg(parent, doc, fromHistoryPage);
    // The document is already written when OK returns; Cancel leaves it as the trigger chooser and
    // the LAN settings dialog left it.
    return dlg.ShowModal() == wxID_OK;
}

} // namespace qv
