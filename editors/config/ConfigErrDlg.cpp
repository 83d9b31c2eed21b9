/*
 * Shows the error-notification pane of the settings dialog: check boxes for the error switches, a
 * checked list of recipients drawn from the user table, and a button that opens the mail-server
 * page of the LAN settings. The pane works on its own copies of the user table and the error
 * block, taken from the dialog's shared copies. Recipient row edits go into the user copy.
 * SaveToParent rebuilds the form from the controls and writes both copies back into the shared
 * copies.
 */
#include "editors/config/ConfigErrDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "editors/config/RecipientPaneList.h"
#include "editors/lan/LanSetDlg.h"
#include "resources/SystemSettingsTexts.h"
#include "ui/Accessible.h"
#include "ui/FrameBox.h"
#include "ui/ListBindings.h"
#include "ui/ListFillers.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"
#include "ui/WindowContext.h"

namespace qv {

namespace {
constexpr unsigned kStrMailServer = 39615;
} // namespace

CConfigErrDlg::CConfigErrDlg(wxWindow* parent, CQuorvelDoc& doc, ConfigCopies& copies)
    : CConfigPane(parent, doc, copies), UserCopy(copies.users), ErrorCopy(copies.errors) {
    // The form is read once here. The check boxes and the list's checks start from it, and the
    // block is not read again until SaveToParent stores a new form into it.
    const ConfigErrForm form = LoadConfigErr(ErrorCopy);
    auto* switches = NewFrameSizer(wxVERTICAL, this, Res(systemtext::kSwitches));
    // Two columns, so the switches fill the grid row by row, two to a row.
    auto* grid = new wxGridSizer(2, 2, 10);
    for (size_t i = 0; i < kErrorSwitchCount; ++i) {
        // Control ids run on from 5200, one for each switch in order.
        SwitchChecks[i] = new wxCheckBox(switches->GetStaticBox(), 5200 + static_cast<int>(i),
                                         Res(systemtext::kFirstSwitch + static_cast<unsigned>(i)));
        SwitchChecks[i]->SetValue(form.switches[i]);
        grid->Add(SwitchChecks[i]);
    }
    switches->Add(grid, 0, wxALL, 3);

    RecipientList = new ReportList(this, 1108, wxDefaultPosition, wxSize(-1, 260));
    // The list shows the users of the copy, checked by the form's recipient mask. Its column
    // widths are kept under kErrRecipientSlot, the same slot the destructor saves them to.
    FillUserList(UserCopy, form.recipients, *RecipientList, ContextOf(this).codePage,
                 kErrRecipientSlot);
    LanButton = new wxButton(this, 4967, Res(kStrMailServer));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(switches, 0, wxEXPAND | wxBOTTOM, 8);
    auto* recipientsLabel = new wxStaticText(this, wxID_ANY, Res(systemtext::kRecipients));
    TieLabel(recipientsLabel, RecipientList);
    sizer->Add(recipientsLabel, 0, wxBOTTOM, 3);
    sizer->Add(RecipientList, 1, wxEXPAND | wxBOTTOM, 5);
    sizer->Add(LanButton, 0, wxALIGN_RIGHT);
    SetSizer(sizer);

    // Both the row-editor binding and Enter send the row index to EditRecipient.
    BindRowEditor(this, RecipientList, [this](long row) { EditRecipient(row); });
    BindEnterOpensRow(
        RecipientList, [this](long row) { EditRecipient(row); }, EnterWithoutRow::Stops);
    LanButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLanSettings(); });
}

CConfigErrDlg::~CConfigErrDlg() {
    KeepRecipientColumnWidths(*RecipientList, kErrRecipientSlot);
}

void CConfigErrDlg::EditRecipient(long row) {
    // The current checks go along as a mask. When EditRecipientRow returns false, the selection
    // and focus are left as they are.
    if (!EditRecipientRow(this, Doc, UserCopy, *RecipientList, row, GetCheckedMask(*RecipientList),
                          kErrRecipientSlot))
        return;
    // After an edit, the edited row is selected and focused again, and the list takes the focus
    // back.
    RecipientList->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    RecipientList->SetFocus();
}

void CConfigErrDlg::OnLanSettings() {
    RunLanSettingsDialog(this, Doc, kLanPageMail);
}

// Returns 0 in every case, so a category switch or OK always goes on past this pane. Only the
// check states read from the controls now are stored.
int CConfigErrDlg::SaveToParent() {
    ConfigErrForm form;
    for (size_t i = 0; i < kErrorSwitchCount; ++i)
        form.switches[i] = SwitchChecks[i]->GetValue();
    form.recipients = GetCheckedMask(*RecipientList);
    StoreConfigErr(form, ErrorCopy);
    // The user table goes back as well, because recipient edits were made in UserCopy.
    Copies.users = UserCopy;
    Copies.errors = ErrorCopy;
    return 0;
}

} // namespace qv
