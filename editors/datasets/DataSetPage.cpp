/*
 * Shows the 128 data sets as a checkable list, with a delete button and a dialog that edits a row.
 * The constructor loads the saved column widths, sizes each column from its heading and the
 * typical rows, and inserts 128 empty rows. Only after that does it bind the events and fill the
 * rows. RefreshList formats every row from the document again. FillRow keeps the last texts it set
 * in shown_, so it only sets the cells that changed. Deleting and editing both change the
 * document's table first and then refresh the list.
 */
#include "editors/datasets/DataSetPage.h"

#include <wx/button.h>

#include "app/core/WindowPlacement.h"
#include "document/MessageType.h"
#include "document/QuorvelDoc.h"
#include "editors/datasets/DataSetDlg.h"
#include "ui/BoxQuestions.h"
#include "ui/ColumnFit.h"
#include "ui/ListBindings.h"
#include "ui/Messages.h"
#include "ui/QVListCtrl.h"
#include "ui/RowNotice.h"
#include "ui/WindowContext.h"

namespace qv {

namespace {
constexpr unsigned kStrDelete = 39101;
constexpr int kRows = 128;

struct Column {
    unsigned heading; // 0: none (the check box column)
    int width;
    wxListColumnFormat align;
};
// Default widths and alignment per column; the first column holds the check box and has no
// heading.
const Column kColumns[] = {{0, 22, wxLIST_FORMAT_CENTRE},   {5122, 40, wxLIST_FORMAT_CENTRE},
                           {5123, 150, wxLIST_FORMAT_LEFT}, {5124, 80, wxLIST_FORMAT_LEFT},
                           {5125, 180, wxLIST_FORMAT_LEFT}, {5126, 80, wxLIST_FORMAT_LEFT}};
constexpr int kColumnCount = 6;
// The row-text member each column shows; the check-box column has none, so the cell loops start at
// column 1.
std::wstring DataSetRowText::*const kCells[kColumnCount] = {nullptr,
                                                            &DataSetRowText::number,
                                                            &DataSetRowText::name,
                                                            &DataSetRowText::trigger,
                                                            &DataSetRowText::target,
                                                            &DataSetRowText::trigger2};
} // namespace

wxWindow* CreateDataSetPage(wxWindow* parent, CQuorvelDoc& doc, CQuorvelView&) {
    return new CDataSetPage(parent, doc);
}

CDataSetPage::CDataSetPage(wxWindow* parent, CQuorvelDoc& doc)
    : CPageBase(&doc, parent), doc_(doc) {
    ActionButton->SetLabel(Res(kStrDelete));
    ActionButton->SetSize(ActionButton->GetBestSize());
    List->ShowGridLines();
    ColumnWidthTable& widths = ContextOf(this).ColumnWidths();
    LoadListState(ContextOf(this).Profile(), widths, kDataSetListSlot);
    const std::vector<DataSetRowText> typical = TypicalDataSetRows(doc.Blocks().unit, CodePage);
    for (int i = 0; i < kColumnCount; ++i) {
        const wxString heading = kColumns[i].heading ? Res(kColumns[i].heading) : wxString();
        List->AppendColumn(heading, kColumns[i].align,
                           FirstColumnWidth(*List, widths[kDataSetListSlot][i], kColumns[i].width,
                                            heading, CellTexts(typical, kCells[i])));
    }
    // Rows start empty, and shown_ starts as empty texts, so the first fill sets every cell that
    // has text.
    for (long r = 0; r < kRows; ++r)
        List->InsertItem(r, wxString());
    shown_.resize(kRows);

    ActionButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteRows(); });
    BindColumnWidthSaver(this, List, [this] { SaveColumnWidths(); });
    BindRowEditor(this, List, [this](long row) { EditRow(row); });
    BindEnterOpensRow(List, [this](long row) { EditRow(row); });
    BindDeleteKey(List, [this] { DeleteRows(); });
    RefreshList();
}

void CDataSetPage::Reload(uint32_t) {
    RefreshList();
    // Check marks are cleared, since they may point at records that the reload has replaced.
    List->UncheckAll();
}

void CDataSetPage::RefreshList() {
    // Freeze and Thaw around the work, so the list is drawn once rather than once per cell.
    List->Freeze();
    for (long r = 0; r < kRows; ++r)
        FillRow(r);
    for (long r = 0; r < kRows; ++r)
        List->RepaintRow(r);
    WidenColumnsToFit(*List);
    List->Thaw();
}

void CDataSetPage::FillRow(long row) {
    const ImageBlocks& b = doc_.Blocks();
    const DataSetRowText text =
        FormatDataSetRow(b.dataSets, b.triggers, b.unit, static_cast<int>(row), CodePage);
    DataSetRowText& shown = shown_[static_cast<size_t>(row)];
    // The number column is set on every fill; the other cells only when their text differs from
    // the one last set.
    for (int c = 1; c < kColumnCount; ++c)
        if (shown.*kCells[c] != text.*kCells[c] || c == 1)
            List->SetItem(row, c, text.*kCells[c]);
    shown = text;
}

void CDataSetPage::DeleteRows() {
    // The document's table as it is now, never a copy from before an editor ran.
    DataSetTable table = doc_.Blocks().dataSets;
    BoxQuestions questions;
    Refusal refusal;
    if (!DeleteDataSets(table, List->CheckedRows(), questions, refusal)) {
        if (refusal.Refused())
            ShowMessage(kMbOk, RefusalText(refusal));
        return;
    }
    // Reached only after the question was accepted and rows were cleared; a refusal or cancel
    // leaves the checks and the document as they were.
    List->UncheckAll();
    doc_.SetDataSetTable(table);
    RefreshList();
}

bool CDataSetPage::EditRow(long row) {
    if (row < 0 || row >= kRows)
        return false;
    // The edited row is checked before the dialog opens.
    List->CheckItem(row, true);
    CDataSetDlg editor(static_cast<int>(row), doc_, this);
    // The rows' spoken texts from before the dialog, compared afterwards so a screen reader hears
    // only a change.
    const std::vector<wxString> before = RowsSpoken(*List);
    const bool stored = editor.ShowModal() == wxID_OK;
    // The list is refilled only when the dialog stored; anchor, repaint and focus happen either
    // way.
    if (stored)
        RefreshList();
    List->SetAnchor(row);
    List->RepaintRow(row);
    List->SetFocus();
    // The reader hears the row as the editor left it.
    TellRowIfChanged(*List, row, before);
    return stored;
}

// The application writes the table into the profile when the program closes.
void CDataSetPage::SaveColumnWidths() {
    List->KeepColumnWidths(kDataSetListSlot);
}

} // namespace qv
