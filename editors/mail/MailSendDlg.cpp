/*
 * Implements the modal editor for one mail-send entry. The constructor copies the document's
 * trigger, mail-send and user tables, loads the entry's form from its copy and builds the
 * controls. While the dialog is open, trigger changes are checked against ExcludedFlags, and
 * LastTriggerSel holds the last accepted choice to fall back on. The trigger chooser works on a
 * copy of the mail table, and the recipient editor changes only UserCopy. On OK, StoreMailSendForm
 * turns the controls back into a record, which goes into the document's current table together
 * with UserCopy.
 */
#include "editors/mail/MailSendDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/core/WindowPlacement.h"
#include "document/MessageType.h"
#include "document/QuorvelDoc.h"
#include "editors/mail/MailSendModel.h"
#include "editors/recipients/RecipientEditors.h"
#include "editors/triggers/TriggerListDlg.h"
#include "ui/Accessible.h"
#include "ui/FormRows.h"
#include "ui/ListBindings.h"
#include "ui/ListFillers.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"
#include "ui/WindowContext.h"

namespace qv {

namespace {
constexpr unsigned kStrTitle = 39700, kStrEntry = 39701, kStrTrigger = 39702,
                   kStrChooseTrigger = 39703, kStrRecipients = 39704, kStrShortText = 39705,
                   kStrLongText = 39706, kStrChoice = 39707;
} // namespace

CMailSendDlg::CMailSendDlg(int recordIndex, CQuorvelDoc& doc, wxWindow* parent)
    : CDlgBase(kDlgMailSend, &doc, parent, Res(kStrTitle)), TriggerCopy(doc.Blocks().triggers),
      MailCopy(doc.Blocks().mailSends), UserCopy(doc.Blocks().users), RecordIndex(recordIndex),
      doc_(doc) {
    // RunMailSendEditor refuses indices outside 0..kMailSendCount-1 before this runs, so indexing
    // the copy here needs no check of its own.
    const MailSendForm form =
        LoadMailSendForm(MailCopy[static_cast<size_t>(RecordIndex)], CodePage);

    // Two columns, a label and its field; column 1 is growable so the fields take any extra width
    // of the dialog.
    auto* grid = new wxFlexGridSizer(2, 5, 8);
    grid->AddGrowableCol(1);
    auto label = [&](unsigned id) { AddFormLabel(grid, this, Res(id)); };
    label(kStrEntry);
    // The entry number is 1-based: RecordIndex 0 shows "1".
    Number = new wxStaticText(this, kIdNumber, wxString::Format("%d", RecordIndex + 1));
    grid->Add(Number, 0, wxALIGN_CENTER_VERTICAL);

    label(kStrTrigger);
    TriggerBox = new wxChoice(this, kIdTrigger);
    ChooseTriggerButton = new wxButton(this, kIdChooseTrigger, Res(kStrChooseTrigger));
    auto* triggerRow = new wxBoxSizer(wxHORIZONTAL);
    triggerRow->Add(TriggerBox, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    triggerRow->Add(ChooseTriggerButton, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(triggerRow, 1, wxEXPAND);

    label(kStrShortText);
    ShortTextEdit = new wxTextCtrl(this, kIdShortText, form.shortText);
    // Typing stops at msend::kTextWidth characters, the same width FormatMailSendRow reads the
    // short text back with.
    ShortTextEdit->SetMaxLength(msend::kTextWidth);
    grid->Add(ShortTextEdit, 1, wxEXPAND);

    label(kStrLongText);
    LongTextEdit =
        new wxTextCtrl(this, kIdLongText, form.longText, wxDefaultPosition, wxSize(360, -1));
    LongTextEdit->SetMaxLength(msend::kLongTextWidth);
    grid->Add(LongTextEdit, 1, wxEXPAND);

    ChoiceCheck = new wxCheckBox(this, kIdChoiceOn, Res(kStrChoice));
    ChoiceBox = new wxChoice(this, kIdChoice);
    // The items are "1" to kChoice16Max, and form.choiceIndex is used directly as a position in
    // this list.
    for (int n = 1; n <= msend::kChoice16Max; ++n)
        ChoiceBox->Append(wxString::Format("%d", n));
    grid->Add(ChoiceCheck, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(ChoiceBox, 0);
    ChoiceCheck->SetValue(form.choiceOn);
    // The number list is usable only while its check box is on; OnClickedChoice keeps the two in
    // step.
    ChoiceBox->Enable(form.choiceOn);
    ChoiceBox->SetSelection(form.choiceIndex >= 0 ? form.choiceIndex : wxNOT_FOUND);

    RecipientList =
        new ReportList(this, kIdRecipients, wxDefaultPosition, wxSize(420, 200), wxLC_SINGLE_SEL);
    // form.userMask decides the check marks, and OnBnClickedOk reads them back with
    // GetCheckedMask; the list's widths are kept under kMailRecipientSlot.
    FillUserList(UserCopy, form.userMask, *RecipientList, CodePage, kMailRecipientSlot);

    // The box is filled before anything is selected in it. LastTriggerSel starts at the loaded
    // trigger, so a refused first change returns to it.
    FillTriggers();
    LastTriggerSel = form.trigger;
    TriggerBox->SetSelection(form.trigger >= 0 ? form.trigger : wxNOT_FOUND);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxEXPAND | wxALL, 10);
    auto* recipientsLabel = new wxStaticText(this, wxID_ANY, Res(kStrRecipients));
    TieLabel(recipientsLabel, RecipientList);
    column->Add(recipientsLabel, 0, wxLEFT | wxRIGHT, 10);
    column->Add(RecipientList, 1, wxEXPAND | wxALL, 10);
    column->Add(CreateButtons(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizer(column);
    GetSizer()->SetSizeHints(this);

    // OK does not close the dialog by itself: OnBnClickedOk ends it only after the entry was
    // stored.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnBnClickedOk(); }, wxID_OK);
    ChooseTriggerButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBnClickedTrigger(); });
    TriggerBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelchangeTrigger(); });
    ChoiceCheck->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnClickedChoice(); });
    // A double click and Enter both lead to EditRecipient.
    BindRowEditor(this, RecipientList, [this](long row) { EditRecipient(row); });
    BindEnterOpensRow(
        RecipientList, [this](long row) { EditRecipient(row); }, EnterWithoutRow::Stops);
    ShortTextEdit->SetFocus();
}

CMailSendDlg::~CMailSendDlg() {
    SaveColumnWidths();
}

// The application writes the table into the profile when the program closes.
void CMailSendDlg::SaveColumnWidths() {
    // Column widths go into the application's table under kMailRecipientSlot.
    RecipientList->KeepColumnWidths(kMailRecipientSlot);
}

void CMailSendDlg::FillTriggers() {
    // Clearing first keeps repeated refills, such as the one after the chooser changed triggers,
    // from appending duplicates.
    TriggerBox->Clear();
    FillTriggerCombo(ExcludedFlags, *TriggerBox, TriggerCopy, nullptr, true);
}

// A pick whose flag in ExcludedFlags is non-zero is undone. For example, with LastTriggerSel 2 and
// a pick of 5 whose flag is set, the box goes back to 2, shows the message and keeps focus.
void CMailSendDlg::OnSelchangeTrigger() {
    const int sel = TriggerBox->GetSelection();
    // Positions past the end of ExcludedFlags count as allowed.
    if (sel >= 0 && static_cast<size_t>(sel) < ExcludedFlags.size() && ExcludedFlags[sel]) {
        TriggerBox->SetSelection(LastTriggerSel >= 0 ? LastTriggerSel : wxNOT_FOUND);
        ShowMessageId(kMsgExcludedTrigger, kMbOk);
        TriggerBox->SetFocus();
        return;
    }
    LastTriggerSel = sel;
}

void CMailSendDlg::OnBnClickedTrigger() {
    const int sel = TriggerBox->GetSelection();
    MailSendRecord& record = MailCopy[static_cast<size_t>(RecordIndex)];
    // The box's current choice goes into the copy first, so the chooser opens on that trigger.
    if (sel >= 0)
        record.SetU8(msend::kTrigger, static_cast<uint8_t>(TriggerNumberOf(*TriggerBox, sel)));
    // The chooser's trigger editor clears references to a trigger it restricts
    // in this copy too, so OK does not bring them back.
    OpenerWorkingCopy opener;
    opener.kind = OpenerWorkingCopy::Kind::MailSends;
    opener.mailSends = MailCopy;
    bool changed = false;
    const int trigger = record.U8(msend::kTrigger);
    // Trigger numbers 1..kMailTriggerCount map to rows 0-based: trigger 7 opens on row 6, while 0
    // or a larger number opens on no row (-1).
    const int row = trigger >= 1 && trigger <= kMailTriggerCount ? trigger - 1 : -1;
    const int chosen = RunTriggerChooser(this, doc_, row, &changed, &opener);
    // The mail table comes back from the chooser's working copy, which may have lost references to
    // a restricted trigger.
    SetMailSendTable(opener.mailSends);
    // Triggers are re-read from the document only when the chooser reports a change, and the
    // refill renews the box's items.
    if (changed) {
        TriggerCopy = doc_.Blocks().triggers;
        FillTriggers();
    }
    // The chooser's pick wins, otherwise the last accepted one. If that pick is excluded or past
    // the flags, it falls to 0: chooser -1 with LastTriggerSel 3 flagged gives 0.
    int pick = chosen >= 0 ? chosen : LastTriggerSel;
    if (pick >= 0 && (static_cast<size_t>(pick) >= ExcludedFlags.size() || ExcludedFlags[pick]))
        pick = 0;
    TriggerBox->SetSelection(pick >= 0 ? pick : wxNOT_FOUND);
    LastTriggerSel = pick;
}

void CMailSendDlg::OnClickedChoice() {
    const bool on = ChoiceCheck->GetValue();
    ChoiceBox->Enable(on);
    // Turning the option off resets the number to the first item.
    if (!on)
        ChoiceBox->SetSelection(0);
}

void CMailSendDlg::EditRecipient(long item) {
    // Only rows 0..UserTable::kCount-1 have a user to edit.
    if (item < 0 || item >= static_cast<long>(UserTable::kCount))
        return;
    // The editor works on a copy, so a cancelled edit leaves UserCopy as it was.
    UserTable users = UserCopy;
    if (!RunRecipientEditor(this, doc_, users, static_cast<int>(item)))
        return;
    SetUsers(users);
    // Check marks are read before the refill so the refill keeps them. The edited row is then
    // selected again.
    const uint16_t mask = GetCheckedMask(*RecipientList);
    FillUserList(UserCopy, mask, *RecipientList, CodePage, kMailRecipientSlot);
    RecipientList->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

void CMailSendDlg::OnBnClickedOk() {
    MailSendForm form;
    const int sel = TriggerBox->GetSelection();
    // No selection stores trigger -1; otherwise the box position is turned into its trigger
    // number.
    form.trigger = sel >= 0 ? TriggerNumberOf(*TriggerBox, sel) : -1;
    form.userMask = GetCheckedMask(*RecipientList);
    form.shortText = ShortTextEdit->GetValue().ToStdWstring();
    form.longText = LongTextEdit->GetValue().ToStdWstring();
    form.choiceOn = ChoiceCheck->GetValue();
    form.choiceIndex = ChoiceBox->GetSelection();
    MailSendRecord record = MailCopy[static_cast<size_t>(RecordIndex)];
    // The form is stored into a copy of the entry, so a refusal leaves MailCopy untouched.
    const Refusal refusal = StoreMailSendForm(form, record, CodePage);
    if (refusal.Refused()) {
        ShowMessage(kMbOk, RefusalText(refusal));
        // refusal.field is a control id; the dialog stays open with focus on that control when it
        // exists.
        if (wxWindow* field = FindWindow(refusal.field))
            field->SetFocus();
        return;
    }
    // Only this entry goes in: the document's other entries stay as they are
    // now, whatever another editor did to them since this one opened.
    MailSendTable mails = doc_.Blocks().mailSends;
    mails[static_cast<size_t>(RecordIndex)] = record;
    MailCopy = mails;
    doc_.SetMailSendTable(mails);
    // The users go in whole from UserCopy, including every change made in the recipient editor.
    doc_.SetUsers(UserCopy);
    EndModal(wxID_OK);
}

bool RunMailSendEditor(wxWindow* parent, CQuorvelDoc& doc, int recordIndex) {
    if (recordIndex < 0 || recordIndex >= kMailSendCount)
        return false;
    // Created with new and released with Destroy after the modal loop, as wxWidgets dialogs are.
    auto* editor = new CMailSendDlg(recordIndex, doc, parent);
    const bool stored = editor->ShowModal() == wxID_OK;
    editor->Destroy();
    return stored;
}

} // namespace qv
