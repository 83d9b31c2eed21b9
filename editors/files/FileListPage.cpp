/*
 * Hosts the log-file list page with its sixteen fixed rows and the history-file pages with a
 * single row, both drawn from the document's file table through the list model's row formatters.
 * Each page sets Document->currentItem to the record index plus one before running the file record
 * editor, then redraws and announces the row if its spoken text changed. Column widths are loaded
 * from a profile slot, helped by the typical row texts, and saved back to the same slot. The
 * log-file page also resets checked rows through ResetFiles on a copy of the table.
 */
#include "editors/files/FileListPage.h"

#include <wx/button.h>

#include "app/core/WindowPlacement.h"
#include "document/QuorvelDoc.h"
#include "editors/files/FileListModel.h"
#include "editors/files/FileSetDlg.h"
#include "ui/BoxQuestions.h"
#include "ui/ColumnFit.h"
#include "ui/ListBindings.h"
#include "ui/Messages.h"
#include "ui/QVListCtrl.h"
#include "ui/RowNotice.h"
#include "ui/WindowContext.h"

namespace qv {

namespace {

// One list column: a heading resource number, a default width and the alignment.
struct Column {
    unsigned heading; // 0: none
    int width;
    wxListColumnFormat align;
};
// Column 0 of the log-file list has neither heading nor cell text; kFileCells holds nullptr at
// that position.
const Column kFileColumns[] = {{0, 22, wxLIST_FORMAT_CENTRE},   {3052, 40, wxLIST_FORMAT_CENTRE},
                               {3053, 150, wxLIST_FORMAT_LEFT}, {3054, 100, wxLIST_FORMAT_LEFT},
                               {3055, 100, wxLIST_FORMAT_LEFT}, {3056, 150, wxLIST_FORMAT_LEFT}};
const Column kHistoryColumns[] = {{4080, 40, wxLIST_FORMAT_CENTRE},
                                  {4081, 200, wxLIST_FORMAT_LEFT},
                                  {4082, 90, wxLIST_FORMAT_LEFT},
                                  {4083, 200, wxLIST_FORMAT_LEFT}};
constexpr unsigned kStrTriggerHistoryHeading = 4086;
// The row text each column shows.
std::wstring FileRowText::*const kFileCells[] = {nullptr,
                                                 &FileRowText::number,
                                                 &FileRowText::name,
                                                 &FileRowText::trigger,
                                                 &FileRowText::quantity,
                                                 &FileRowText::count};
std::wstring FileRowText::*const kHistoryCells[] = {&FileRowText::number, &FileRowText::name,
                                                    &FileRowText::quantity, &FileRowText::count};

// N ties each column to its cell member at compile time, so both arrays must have the same length.
// The stored width for the slot and column, the default width, the heading and the typical rows'
// texts for that cell all go to FirstColumnWidth. A nonzero heading1 replaces only the heading of
// column 1, which the trigger history page uses.
template <size_t N>
void AddColumns(CQVListCtrl* list, const Column (&columns)[N],
                std::wstring FileRowText::*const (&cells)[N], int slot, unsigned heading1) {
    ColumnWidthTable& widths = ContextOf(list).ColumnWidths();
    LoadListState(ContextOf(list).Profile(), widths, slot);
    const std::vector<FileRowText> typical = TypicalFileRows(ContextOf(list).codePage);
    for (size_t i = 0; i < N; ++i) {
        const unsigned number = i == 1 && heading1 ? heading1 : columns[i].heading;
        const wxString heading = number ? Res(number) : wxString();
        list->AppendColumn(heading, columns[i].align,
                           FirstColumnWidth(*list, widths[slot][i], columns[i].width, heading,
                                            CellTexts(typical, cells[i])));
    }
}

// The widths are first kept in the context's table under the slot, then that table is written to
// the profile.
void StoreWidths(CQVListCtrl* list, int slot) {
    list->KeepColumnWidths(slot);
    SaveListState(ContextOf(list).Profile(), ContextOf(list).ColumnWidths(), slot);
}

} // namespace

wxWindow* CreateFileListPage(wxWindow* parent, CQuorvelDoc& doc) {
    return new CFileSetPage(parent, doc);
}

wxWindow* CreateHistoryFilePage(wxWindow* parent, CQuorvelDoc& doc, int mode, int recordIndex) {
    return new CHistoryFileSetPage(parent, doc, mode, recordIndex);
}

CFileSetPage::CFileSetPage(wxWindow* parent, CQuorvelDoc& doc) : CPageBase(&doc, parent) {
    ActionButton->SetLabel(Res(kStrResetFiles));
    ActionButton->SetSize(ActionButton->GetBestSize());
    List->ShowGridLines();
    AddColumns(List, kFileColumns, kFileCells, kFileListSlot, 0);
    // The sixteen rows exist from the start; RefreshList only fills their cells in columns 1 to 5
    // and leaves column 0 alone.
    for (long r = 0; r < 16; ++r)
        List->InsertItem(r, wxString());
    ActionButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ResetChecked(); });
    BindRowEditor(this, List, [this](long row) { EditRow(row); });
    BindEnterOpensRow(List, [this](long row) { EditRow(row); });
    BindColumnWidthSaver(this, List, [this] { SaveColumnWidths(); });
    RefreshList();
    ResizeList();
}

void CFileSetPage::Reload(uint32_t) {
    RefreshList();
}

void CFileSetPage::RefreshList() {
    const ImageBlocks& blocks = Document->Blocks();
    for (long r = 0; r < 16; ++r) {
        const FileRowText t =
            FormatFileSetRow(blocks.files, blocks.triggers, static_cast<int>(r), CodePage);
        List->SetItem(r, 1, t.number);
        List->SetItem(r, 2, t.name);
        List->SetItem(r, 3, t.trigger);
        List->SetItem(r, 4, t.quantity);
        List->SetItem(r, 5, t.count);
    }
    WidenColumnsToFit(*List);
    List->Refresh();
}

void CFileSetPage::ResetChecked() {
    std::vector<bool> checked(16);
    for (long r = 0; r < 16; ++r)
        checked[static_cast<size_t>(r)] = List->IsItemChecked(r);
    // The table as it is now: an editor may have changed it since the rows were drawn.
    FileTable files = Document->Blocks().files;
    BoxQuestions questions;
    // ResetFiles works on the copy; only when it returns true are the copy stored and the checks
    // cleared. The list is redrawn either way.
    if (ResetFiles(files, checked, questions)) {
        List->UncheckAll();
        Document->SetFileTable(files);
    }
    RefreshList();
}

void CFileSetPage::EditRow(long row) {
    if (row < 0 || row >= List->GetItemCount())
        return;
    // CFileSetDlg takes its record index from currentItem less one, so row 0 opens record 0.
    Document->currentItem = static_cast<uint32_t>(row) + 1;
    // Leaves the edited row checked, so a following reset of the checked rows includes it.
    if (!List->IsItemChecked(row))
        List->CheckItem(row, true);
    // The rows as spoken before editing; TellRowIfChanged compares them afterwards to announce a
    // change to this row.
    const std::vector<wxString> before = RowsSpoken(*List);
    RunFileEditor(this, *Document, false);
    RefreshList();
    List->SetAnchor(row);
    List->SetFocus();
    TellRowIfChanged(*List, row, before);
}

void CFileSetPage::SaveColumnWidths() {
    StoreWidths(List, kFileListSlot);
}

CHistoryFileSetPage::CHistoryFileSetPage(wxWindow* parent, CQuorvelDoc& doc, int mode,
                                         int recordIndex)
    : CPageBase(&doc, parent), PageMode(mode), RecordIndex(recordIndex) {
    ActionButton->Hide();
    List->EnableCheckBoxes(false);
    List->ShowGridLines();
    // The system history record gets its own width slot and keeps the default headings; any other
    // record uses the trigger history slot and its own heading for column 1.
    const bool system = recordIndex == static_cast<int>(file::kSystemHistoryIndex);
    AddColumns(List, kHistoryColumns, kHistoryCells,
               system ? kSystemHistorySlot : kTriggerHistorySlot,
               system ? 0 : kStrTriggerHistoryHeading);
    // The number column is written once here; RefreshList sets only columns 1 to 3.
    List->InsertItem(0, wxT("1"));
    // A double click anywhere in the list, below the row as well.
    List->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) {
        e.Skip();
        // Skip lets the list handle the click as well; CallAfter runs the modal editor only after
        // this event has been processed.
        CallAfter([this] { EditRecord(); });
    });
    // The page's one row is the record, wherever the list's mark is.
    BindEnterKey(List, [this] {
        EditRecord();
        return true;
    });
    BindColumnWidthSaver(this, List, [this] { SaveColumnWidths(); });
    RefreshList();
    ResizeList();
}

void CHistoryFileSetPage::Reload(uint32_t) {
    RefreshList();
}

void CHistoryFileSetPage::RefreshList() {
    const ImageBlocks& blocks = Document->Blocks();
    const FileRowText t = FormatHistoryRow(blocks.files, blocks.triggers, RecordIndex, CodePage);
    List->SetItem(0, 1, t.name);
    List->SetItem(0, 2, t.quantity);
    List->SetItem(0, 3, t.count);
    WidenColumnsToFit(*List);
    List->Refresh();
}

void CHistoryFileSetPage::EditRecord() {
    Document->currentItem = static_cast<uint32_t>(RecordIndex) + 1;
    const std::vector<wxString> before = RowsSpoken(*List);
    // true makes the editor disable its trigger box.
    RunFileEditor(this, *Document, true);
    RefreshList();
    List->SetAnchor(0);
    List->SetFocus();
    TellRowIfChanged(*List, 0, before);
}

void CHistoryFileSetPage::SaveColumnWidths() {
    // Must pick the same slot as the constructor, so the widths are saved where they were loaded
    // from.
    StoreWidths(List, RecordIndex == static_cast<int>(file::kSystemHistoryIndex)
                          ? kSystemHistorySlot
                          : kTriggerHistorySlot);
}

} // namespace qv
