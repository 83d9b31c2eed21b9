/*
 * Shows the 128 editable triggers in a check-box list, either as the plain trigger list or as a
 * chooser that other editors open. The dialog works on its own copy, Triggers. Editing a row runs
 * CTrigSetDlg and takes its stored table. Deleting empties the checked records, and deletion, OK
 * and Cancel each write the copy back to the document. Column widths and the window rectangle are
 * read from the profile when the dialog is built and saved in the destructor. The Run functions
 * hold a profile flush around the modal run, so those saves are written out once.
 */
#include "editors/triggers/TriggerListDlg.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include "app/core/WindowPlacement.h"
#include "document/MessageType.h"
#include "document/QuorvelDoc.h"
#include "document/TriggerText.h"
#include "editors/triggers/TriggerEditDlg.h"
#include "editors/triggers/TriggerListModel.h"
#include "ui/BoxQuestions.h"
#include "ui/ColumnFit.h"
#include "ui/EditMenu.h"
#include "ui/ListBindings.h"
#include "ui/MenuPlace.h"
#include "ui/Messages.h"
#include "ui/ProfileMessage.h"
#include "ui/QVListCtrl.h"
#include "ui/RowNotice.h"
#include "ui/StdButtons.h"
#include "ui/WindowContext.h"

namespace qv {

namespace {
constexpr unsigned kStrTitle = 31501;
constexpr unsigned kStrDelete = 31502;
constexpr int kSelectAllId = MenuItemId(57642);

struct Column {
    unsigned heading; // 0: no heading (the check box column)
    int width;
    wxListColumnFormat align;
};
// Each default width goes to FirstColumnWidth together with the stored width, the heading and the
// typical cells, and that call picks the width the column opens with.
const Column kColumns[] = {{0, 22, wxLIST_FORMAT_CENTRE},   {3075, 40, wxLIST_FORMAT_CENTRE},
                           {3076, 110, wxLIST_FORMAT_LEFT}, {3077, 80, wxLIST_FORMAT_LEFT},
                           {3078, 150, wxLIST_FORMAT_LEFT}, {3079, 100, wxLIST_FORMAT_LEFT}};
// Must match the entries of kColumns and kCells, since the column loop indexes both by it.
constexpr int kColumnCount = 6;
// The row text each column shows.
std::wstring TriggerRow::*const kCells[kColumnCount] = {
    nullptr,           &TriggerRow::number,    &TriggerRow::name,
    &TriggerRow::kind, &TriggerRow::condition, &TriggerRow::flag};
} // namespace

CTrigselDlg::CTrigselDlg(wxWindow* parent, CQuorvelDoc& doc, int row, bool chooser,
                         OpenerWorkingCopy* opener)
    : CDlgBase(kDlgTriggerList, &doc, parent, Res(kStrTitle),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      Triggers(doc.Blocks().triggers), doc_(doc), chooser_(chooser), opener_(opener) {
    List = new CQVListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxLC_HRULES | wxLC_VRULES);
    // The stored widths for slot 4 are loaded into the shared width table before any column is
    // built, so the loop below can read them.
    ColumnWidthTable& widths = ContextOf(this).ColumnWidths();
    LoadListState(ContextOf(this).Profile(), widths, kTriggerListSlot);
    // Seven sample records of every kind give the width fitting realistic texts to measure, even
    // when the document's own triggers are empty.
    const std::vector<TriggerRow> typical = TypicalTriggerRows(CodePage, ConditionFormat());
    int total = 0;
    for (int i = 0; i < kColumnCount; ++i) {
        const wxString heading = kColumns[i].heading ? Res(kColumns[i].heading) : wxString();
        const int width = FirstColumnWidth(*List, widths[kTriggerListSlot][i], kColumns[i].width,
                                           heading, CellTexts(typical, kCells[i]));
        List->AppendColumn(heading, kColumns[i].align, width);
        total += width;
    }
    // The minimum width is the sum of the chosen widths plus 24 pixels; with the default widths
    // alone that is 22+40+110+80+150+100 = 502, giving 526.
    List->SetMinSize(wxSize(total + 24, 320));
    // Row i shows trigger number i+1 in column 1; column 0 holds only the check box.
    for (long i = 0; i < kTriggerListRows; ++i) {
        List->InsertItem(i, wxString());
        List->SetItem(i, 1, wxString::Format("%ld", i + 1));
        FillRow(i);
    }
    // Widened only after every row is filled, so the real texts as well as the typical ones are
    // measured.
    WidenColumnsToFit(*List);
    // An out-of-range row, including -1 for none, leaves every box unchecked and no anchor set.
    if (row >= 0 && row < kTriggerListRows) {
        List->CheckItem(row, true);
        List->SetAnchor(row); // Up and Down move on from it, Enter opens it
        List->EnsureVisible(row);
    }

    // OK, Delete and Cancel in a column beside the list.
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* ok = new wxButton(this, wxID_OK, StdButtonLabel(wxID_OK));
    DeleteButton = new wxButton(this, wxID_DELETE, Res(kStrDelete));
    auto* cancel = new wxButton(this, wxID_CANCEL, StdButtonLabel(wxID_CANCEL));
    // As the default button, OK is what Enter on the buttons triggers.
    ok->SetDefault();
    for (wxButton* b : std::initializer_list<wxButton*>{ok, DeleteButton, cancel})
        buttons->Add(b, 0, wxEXPAND | wxBOTTOM, 6);
    auto* row_ = new wxBoxSizer(wxHORIZONTAL);
    row_->Add(List, 1, wxEXPAND | wxALL, 10);
    row_->Add(buttons, 0, wxTOP | wxRIGHT, 10);
    SetSizer(row_);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); }, wxID_DELETE);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnSelectAll(); }, kSelectAllId);
    // A double click, or Enter on the list, edits the keys' row; Enter on
    // the buttons is the dialog's.
    BindRowEditor(this, List, [this](long row) { EditRow(row); });
    BindEnterOpensRow(
        List, [this](long row) { EditRow(row); }, EnterWithoutRow::Stops);
    BindDeleteKey(List, [this] { OnDelete(); });
    // Ctrl+A checks every row; any other key is skipped on to the list's own handling.
    List->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == 'A' && e.ControlDown())
            OnSelectAll();
        else
            e.Skip();
    });
    // Only Select All acts on this list.
    List->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) {
        PopupEditMenu(this, {}, ContextMenuPlace(*this, e, *List));
    });

    // The size hints set the minimum from the sizers first. A stored size then applies only if
    // LoadTriggerListRect finds it sane, and the position is always recentred on the parent.
    GetSizer()->SetSizeHints(this);
    if (auto rect = LoadTriggerListRect(ContextOf(this).Profile()))
        SetSize(rect->width, rect->height);
    CentreOnParent();
    List->SetFocus();
}

// Runs after the modal loop: the control's widths are kept in slot 4, the list state is saved to
// the profile, and the final screen rectangle is saved with it.
CTrigselDlg::~CTrigselDlg() {
    List->KeepColumnWidths(kTriggerListSlot);
    SaveListState(ContextOf(this).Profile(), ContextOf(this).ColumnWidths(), kTriggerListSlot);
    const wxRect r = GetScreenRect();
    SaveTriggerListRect(ContextOf(this).Profile(), {r.x, r.y, r.width, r.height});
}

// The formatter captures the unit block by reference and the code page by value, so it must not
// outlive the document.
TriggerConditionFormat CTrigselDlg::ConditionFormat() const {
    const UnitBlock& unit = doc_.Blocks().unit;
    const uint32_t cp = CodePage;
    return [&unit, cp](const TriggerTable& t, size_t i) {
        return TriggerConditionText(t, static_cast<int>(i), unit, cp, kTriggerListStyle);
    };
}

// Only columns 2 to 5 are rewritten, so a refill leaves the check box column and the number column
// as they were.
void CTrigselDlg::FillRow(long row) {
    const TriggerRow text =
        TriggerListRow(Triggers, static_cast<size_t>(row), CodePage, ConditionFormat());
    List->SetItem(row, 2, text.name);
    List->SetItem(row, 3, text.kind);
    List->SetItem(row, 4, text.condition);
    List->SetItem(row, 5, text.flag);
}

// One flag per row, in row order, as the model's delete and choose functions expect.
std::vector<bool> CTrigselDlg::CheckedRows() const {
    std::vector<bool> checked(kTriggerListRows);
    for (long i = 0; i < kTriggerListRows; ++i)
        checked[static_cast<size_t>(i)] = List->IsItemChecked(i);
    return checked;
}

// A chooser's OK is refused unless exactly one allowed row is checked. On a refusal the message
// shows, focus goes back to the list, and the dialog stays open.
void CTrigselDlg::OnOk() {
    if (chooser_) {
        const TriggerChooserOk choice = ChooseCheckedTrigger(Triggers, CheckedRows());
        if (choice.refusal.Refused()) {
            ShowMessageFocus(RefusalText(choice.refusal), List);
            return;
        }
        Chosen = choice.chosen;
    }
    // Both the list and the chooser hand the working copy to the document before closing.
    doc_.SetTriggerTable(Triggers);
    EndModal(wxID_OK);
}

// Cancel writes the working copy back too, so deletions already made and edits already stored here
// are not undone.
void CTrigselDlg::OnCancel() {
    doc_.SetTriggerTable(Triggers);
    EndModal(wxID_CANCEL);
}

// If nothing is checked, the refusal is shown; if the question is cancelled, nothing changes.
// Otherwise the emptied rows are unchecked and refilled, a chooser is told to refill its trigger
// box, and the document gets the table at once.
void CTrigselDlg::OnDelete() {
    BoxQuestions questions;
    const TriggerDeletion done = DeleteCheckedTriggers(Triggers, CheckedRows(), questions);
    if (done.refusal.Refused()) {
        ShowMessageFocus(RefusalText(done.refusal), List);
        return;
    }
    if (!done.deleted)
        return;
    for (size_t row : done.rows) {
        List->CheckItem(static_cast<long>(row), false);
        FillRow(static_cast<long>(row));
    }
    if (chooser_)
        TriggersChanged = true;
    doc_.SetTriggerTable(Triggers);
}

void CTrigselDlg::OnSelectAll() {
    List->CheckAll();
    List->SetFocus();
}

// The spoken rows are recorded before the editor runs, so TellRowIfChanged can announce whether
// this row's text changed afterwards.
bool CTrigselDlg::EditRow(long row) {
    if (row < 0 || row >= kTriggerListRows)
        return false;
    CTrigSetDlg editor(this, doc_, static_cast<int>(row), opener_);
    const std::vector<wxString> before = RowsSpoken(*List);
    const bool stored = editor.ShowModal() == wxID_OK;
    if (stored) {
        // Every row is refilled, not just this one, because the editor's OK may also have emptied
        // combination records elsewhere in the table.
        Triggers = editor.Copies.triggers;
        for (long i = 0; i < kTriggerListRows; ++i)
            FillRow(i);
        if (chooser_)
            TriggersChanged = true;
    }
    List->SetFocus(); // the keyboard goes on where it was
    TellRowIfChanged(*List, row, before);
    return stored;
}

// The plain list opens with row 0 checked and anchored.
void RunTriggerList(wxWindow* parent, CQuorvelDoc& doc) {
    // Its rectangle and widths are written once, after the dialog.
    const FlushProfileOrSayAtEnd flush(ContextOf(parent).Profile());
    CTrigselDlg dlg(parent, doc, 0);
    dlg.ShowModal();
}

// Gives the 1-based number on OK and -1 otherwise. triggersChanged is written even on Cancel,
// since edits and deletions may already be in the document.
int RunTriggerChooser(wxWindow* parent, CQuorvelDoc& doc, int row, bool* triggersChanged,
                      OpenerWorkingCopy* opener) {
    const FlushProfileOrSayAtEnd flush(ContextOf(parent).Profile());
    CTrigselDlg dlg(parent, doc, row, true, opener);
    const int result = dlg.ShowModal();
    if (triggersChanged)
        *triggersChanged = dlg.TriggersChanged;
    return result == wxID_OK ? dlg.Chosen : -1;
}

} // namespace qv
