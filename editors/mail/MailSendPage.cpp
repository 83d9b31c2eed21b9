/*
 * Implements the page listing every mail-send entry, one fixed row each, with a leading check
 * column and four text columns. The constructor loads saved widths, sizes each column from them or
 * from the typical rows, inserts empty rows and binds the keys and buttons. RefreshList re-reads
 * the document for each row through FormatRow and rewrites only the cells that changed. Delete
 * clears the checked entries in the document at once. Editing goes through RunMailSendEditor and
 * refreshes only when the editor stored.
 */
#include "editors/mail/MailSendPage.h"

#include <wx/button.h>

#include "app/core/WindowPlacement.h"
#include "document/MessageType.h"
#include "document/QuorvelDoc.h"
#include "editors/mail/MailSendDlg.h"
#include "editors/mail/MailSendListModel.h"
#include "ui/ColumnFit.h"
#include "ui/ListBindings.h"
#include "ui/Messages.h"
#include "ui/QVListCtrl.h"
#include "ui/WindowContext.h"

namespace qv {

namespace {
constexpr unsigned kStrDelete = 39101;

// One column: heading resource, default width and alignment.
struct Column {
    unsigned heading;
    int width;
    wxListColumnFormat align;
};
// The box's heading is a word, as the recipient lists' "To" is: a reader
// says it.
const Column kColumns[] = {{47800, 22, wxLIST_FORMAT_CENTRE},
                           {5132, 40, wxLIST_FORMAT_CENTRE},
                           {5133, 130, wxLIST_FORMAT_LEFT},
                           {5134, 150, wxLIST_FORMAT_LEFT},
                           {5135, 180, wxLIST_FORMAT_LEFT}};
// Must match the length of kColumns and kCells. Column 0 is the check column with no text, hence
// its nullptr cell.
constexpr int kColumnCount = 5;
// The row text each column shows.
std::wstring MailSendRowText::*const kCells[kColumnCount] = {
    nullptr, &MailSendRowText::number, &MailSendRowText::trigger, &MailSendRowText::recipients,
    &MailSendRowText::shortText};
} // namespace

wxWindow* CreateMailSendPage(wxWindow* parent, CQuorvelDoc& doc, CQuorvelView&) {
    return new CMailSendPage(parent, doc);
}

CMailSendPage::CMailSendPage(wxWindow* parent, CQuorvelDoc& doc)
    : CPageBase(&doc, parent), TriggerCopy(doc.Blocks().triggers), MailCopy(doc.Blocks().mailSends),
      UserCopy(doc.Blocks().users) {
    ActionButton->SetLabel(Res(kStrDelete));
    // The button is resized to fit its new label.
    ActionButton->SetSize(ActionButton->GetBestSize());

    ColumnWidthTable& widths = ContextOf(this).ColumnWidths();
    // Saved widths must be loaded before FirstColumnWidth reads widths[kMailSendListSlot].
    LoadListState(ContextOf(this).Profile(), widths, kMailSendListSlot);
    List->ShowGridLines();
    const std::vector<MailSendRowText> typical = TypicalMailSendRows(CodePage);
    for (int c = 0; c < kColumnCount; ++c) {
        const wxString heading = Res(kColumns[c].heading);
        // FirstColumnWidth gets the saved width, the default, the heading and the typical rows'
        // cells for this column.
        List->AppendColumn(heading, kColumns[c].align,
                           FirstColumnWidth(*List, widths[kMailSendListSlot][c], kColumns[c].width,
                                            heading, CellTexts(typical, kCells[c])));
    }
    // Rows are fixed in number; their texts come from RefreshList.
    for (long r = 0; r < kMailSendCount; ++r)
        List->InsertItem(r, wxString());

    ActionButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBnClickedDelete(); });
    BindColumnWidthSaver(this, List, [this] { SaveColumnWidths(); });
    BindRowEditor(this, List, [this](long row) { EditRow(row); });
    BindEnterOpensRow(List, [this](long row) { EditRow(row); });
    // The Delete key does the same as the button, question included.
    BindDeleteKey(List, [this] { OnBnClickedDelete(); });
    RefreshList();
    ResizeList();
}

CMailSendPage::~CMailSendPage() = default;

// The application writes the table into the profile when the program closes.
void CMailSendPage::SaveColumnWidths() {
    List->KeepColumnWidths(kMailSendListSlot);
}

void CMailSendPage::Reload(uint32_t) {
    RefreshList();
}

void CMailSendPage::RefreshList() {
    // Freeze keeps the list from repainting once per row; widening runs once after all rows are
    // set.
    List->Freeze();
    for (long r = 0; r < kMailSendCount; ++r)
        FormatRow(r);
    WidenColumnsToFit(*List);
    List->Thaw();
}

void CMailSendPage::FormatRow(long row) {
    // The copies follow the document: another editor may have changed it.
    const ImageBlocks& blocks = Document->Blocks();
    TriggerCopy = blocks.triggers;
    MailCopy = blocks.mailSends;
    UserCopy = blocks.users;
    const MailSendRowText text =
        FormatMailSendRow(MailCopy, TriggerCopy, UserCopy, static_cast<int>(row), CodePage);
    // Column 0 is skipped, and only cells whose text differs are set.
    for (int c = 1; c < kColumnCount; ++c)
        if (List->GetItemText(row, c) != text.*kCells[c])
            List->SetItem(row, c, text.*kCells[c]);
}

void CMailSendPage::OnBnClickedDelete() {
    const std::vector<int> rows = List->CheckedRows();
    if (rows.empty()) {
        // With no checked rows there is nothing to ask about.
        ShowMessageId(kMsgNothingChecked, kMbOk);
        return;
    }
    // Stored at once, with nothing to take it back: Cancel is the default.
    if (ShowMessageId(kMsgDeleteChecked, kMbOkCancel | kMbIconQuestion | kMbDefButton2) != kIdOk)
        return;
    // The document's table as it is now, not a copy taken before the question.
    MailCopy = Document->Blocks().mailSends;
    ClearMailSends(MailCopy, rows);
    Document->SetMailSendTable(MailCopy);
    // The checks go once the rows are cleared, so a second Delete does not act on them again.
    List->UncheckAll();
    RefreshList();
}

bool CMailSendPage::EditRow(long row) {
    // Double clicks and Enter can report rows outside the list; those open nothing.
    if (row < 0 || row >= List->GetItemCount())
        return false;
    List->CheckItem(row, true);
    const bool stored = RunMailSendEditor(this, *Document, static_cast<int>(row));
    if (stored) {
        RefreshList();
        // After a store, the edited row becomes the anchor; focus returns to the list either way.
        List->SetAnchor(row);
    }
    List->SetFocus();
    return stored;
}

} // namespace qv
