/*
 * Recipients pane that edits its own copy of the user table, seeded from copies.users, in a list
 * with check boxes. Nothing reaches the shared copies until SaveToParent assigns UserCopy back.
 * Double click or Enter runs the recipient editor on one row. The Clear button and the Delete key
 * clear the checked rows after a confirmation. Ctrl+A and the Select All command check every row.
 * Each change to the table fills the list again from UserCopy with no rows checked, so list and
 * copy stay in step.
 */
#include "editors/config/ConfigUserDlg.h"

#include <memory>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "document/CommandIds.h"
#include "document/MessageType.h"
#include "editors/config/ConfigUserModel.h"
#include "editors/config/RecipientPaneList.h"
#include "ui/Accessible.h"
#include "ui/DlgBase.h"
#include "ui/EditMenu.h"
#include "ui/ListBindings.h"
#include "ui/ListFillers.h"
#include "ui/MenuPlace.h"
#include "ui/Messages.h"
#include "ui/QVListCtrl.h"
#include "ui/WindowContext.h"

namespace qv {

namespace {
constexpr unsigned kStrClear = 46050, kStrHint = 46051, kStrCategoryName = 5239;
constexpr int kIdClear = 3;
} // namespace

CConfigUserDlg::CConfigUserDlg(wxWindow* parent, CQuorvelDoc& doc, ConfigCopies& copies)
    : CConfigPane(parent, doc, copies), UserCopy(copies.users) {
    UserList = new CQVListCtrl(this, 4980, wxDefaultPosition, wxSize(-1, 330));
    // Mask 0: the list is filled with no rows checked.
    FillUserList(UserCopy, 0, *UserList, ContextOf(this).codePage, kUserListSlot);
    // Named by its category, the heading the pane shows under.
    SetAccessibleName(UserList, Res(kStrCategoryName));
    ClearButton = new wxButton(this, kIdClear, Res(kStrClear));

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(new wxStaticText(this, wxID_ANY, Res(kStrHint)), 1, wxALIGN_CENTER_VERTICAL);
    bottom->Add(ClearButton, 0, wxLEFT, 10);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(UserList, 1, wxEXPAND | wxBOTTOM, 5);
    sizer->Add(bottom, 0, wxEXPAND);
    SetSizer(sizer);

    // A double click and Enter both go through EditRecipient, so both refill and check the edited
    // row the same way.
    BindRowEditor(this, UserList, [this](long row) { EditRecipient(row); });
    // Enter opens the row reached; it never closes the dialog around the pane.
    BindEnterOpensRow(
        UserList, [this](long row) { EditRecipient(row); }, EnterWithoutRow::Stops);
    ClearButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteUsers(); });
    // Clear is this list's delete.
    BindDeleteKey(UserList, [this] { OnDeleteUsers(); });
    // Ctrl+A is caught at pane level, so it checks all rows wherever the focus is inside the pane.
    Bind(wxEVT_CHAR_HOOK, &CConfigUserDlg::OnCharHook, this);
    UserList->Bind(wxEVT_CONTEXT_MENU, &CConfigUserDlg::OnContextMenu, this);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnSelectAll(); }, MenuItemId(cmd::kEditSelectAll));
}

CConfigUserDlg::~CConfigUserDlg() {
    // Column widths are kept under kUserListSlot when the pane is destroyed.
    KeepRecipientColumnWidths(*UserList, kUserListSlot);
}

void CConfigUserDlg::EditRecipient(long row) {
    // Returns false for a row outside the table or a cancelled editor; the list is then left as it
    // was.
    if (!EditRecipientRow(this, Doc, UserCopy, *UserList, row, 0, kUserListSlot))
        return;
    // The refill left every row unchecked, so the edited row is checked again and made the anchor.
    UserList->CheckItem(row, true);
    UserList->SetAnchor(row);
}

void CConfigUserDlg::OnDeleteUsers() {
    // Cancel is the default, as in every other list's delete: Enter clears nothing.
    if (ShowMessageId(kMsgClearCheckedRows, kMbOkCancel | kMbIconQuestion | kMbDefButton2) != kIdOk)
        return;
    // Only checked rows are cleared; the refill then drops every check mark.
    ClearRecipients(UserCopy, UserList->CheckedRows());
    FillUserList(UserCopy, 0, *UserList, ContextOf(this).codePage, kUserListSlot);
}

void CConfigUserDlg::OnSelectAll() {
    UserList->CheckAll();
    UserList->SetFocus();
}

void CConfigUserDlg::OnCharHook(wxKeyEvent& event) {
    if (event.ControlDown() && event.GetKeyCode() == 'A')
        OnSelectAll();
    // Skipped in every case, so Ctrl+A and all other keys still reach the normal handlers.
    event.Skip();
}

void CConfigUserDlg::OnContextMenu(wxContextMenuEvent& event) {
    // When no menu was shown, the event goes on to default handling.
    if (!PopupEditMenu(this, {}, ContextMenuPlace(*this, event)))
        event.Skip();
}

int CConfigUserDlg::SaveToParent() {
    // Always reports success; the table is taken as it stands.
    Copies.users = UserCopy;
    return 0;
}

} // namespace qv
