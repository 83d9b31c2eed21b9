/*
 * Panel that shows the devices of one log file, one row per device number, with four summary
 * labels and a delete button above the list. It keeps table_, its own copy of the document's
 * device table, which RefreshList re-reads from the document and the device editor reads and
 * writes through the owner interface. Copy, cut, paste and delete go through DeviceListModel.
 * Paste and delete work on a scratch copy of the document's table, which is stored and shown again
 * only when the model accepted the step. Check marks are the selection, and rows of a pending cut
 * are set aside through the list's RowSetAside callback.
 */
#include "editors/devices/DeviceListPage.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/core/WindowPlacement.h"
#include "document/CommandIds.h"
#include "document/MessageType.h"
#include "document/QuorvelDoc.h"
#include "editors/devices/DeviceEditDlg.h"
#include "editors/devices/DeviceEditorModel.h"
#include "editors/devices/DeviceTableModel.h"
#include "ui/Accessible.h"
#include "ui/BoxQuestions.h"
#include "ui/ColumnFit.h"
#include "ui/DlgBase.h"
#include "ui/EditMenu.h"
#include "ui/ListBindings.h"
#include "ui/MenuPlace.h"
#include "ui/Messages.h"
#include "ui/QVListCtrl.h"
#include "ui/ReadableColours.h"
#include "ui/RowNotice.h"
#include "ui/WindowContext.h"

namespace qv {

namespace {
// String resource id of the delete button's label.
constexpr unsigned kStrDelete = 39101;
constexpr int kIndexColumn = 1; // the record index: always hidden

// heading is a string resource id; width is the default used by the column-width fitting.
struct Column {
    unsigned heading; // 0: none (the check box column)
    int width;
    wxListColumnFormat align;
};
// One entry per list column, in the same order as kCells; the hidden index column has width 0.
const Column kColumns[] = {{0, 22, wxLIST_FORMAT_CENTRE},    {3073, 0, wxLIST_FORMAT_LEFT},
                           {3068, 60, wxLIST_FORMAT_CENTRE}, {3069, 100, wxLIST_FORMAT_LEFT},
                           {3070, 160, wxLIST_FORMAT_LEFT},  {3071, 100, wxLIST_FORMAT_LEFT},
                           {3072, 120, wxLIST_FORMAT_LEFT}};
// Must match the length of both kColumns and kCells.
constexpr int kColumnCount = 7;

// The DeviceRowText field each column shows. FillRow starts at column 1, so it never reads the
// check box column's null entry.
std::wstring DeviceRowText::*const kCells[kColumnCount] = {nullptr,
                                                           &DeviceRowText::index,
                                                           &DeviceRowText::number,
                                                           &DeviceRowText::name,
                                                           &DeviceRowText::address,
                                                           &DeviceRowText::mode,
                                                           &DeviceRowText::data};
} // namespace

wxWindow* CreateDeviceListPage(wxWindow* parent, CQuorvelDoc& doc, int& copiedRowCount) {
    return new CDeviceSetPage(parent, doc, copiedRowCount);
}

CDeviceSetPage::CDeviceSetPage(wxWindow* parent, CQuorvelDoc& doc, int& copiedRowCount)
    : wxPanel(parent, wxID_ANY), doc_(doc), copiedRowCount_(copiedRowCount),
      codePage_(ContextOf(this).codePage),
      table_(std::make_unique<DeviceTable>(doc.Blocks().devices)) {
    DeleteButton = new wxButton(this, kIdDelete, Res(kStrDelete));
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(DeleteButton, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    // Light blue chips under a light theme, their text's colour with them.
    const ColourPair chip = TintedWindowColours(0.35);
    // ShowFileSummary fills these later in the order name, trigger, quantity, count.
    for (wxStaticText*& field : SummaryFields) {
        field = new wxStaticText(this, wxID_ANY, wxString());
        field->SetBackgroundColour(chip.back);
        field->SetForegroundColour(chip.text);
        LabelsNothing(field); // a summary, not the list's label
        top->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
    }

    List =
        new CQVListCtrl(this, kIdList, wxDefaultPosition, wxDefaultSize, wxLC_HRULES | wxLC_VRULES);
    ColumnWidthTable& widths = ContextOf(this).ColumnWidths();
    LoadListState(ContextOf(this).Profile(), widths, kDeviceListSlot);
    // Sample rows for the unit are passed to FirstColumnWidth with each column's stored and
    // default widths to choose its starting width.
    const std::vector<DeviceRowText> typical = TypicalDeviceRows(doc.Blocks().unit, codePage_);
    for (int i = 0; i < kColumnCount; ++i) {
        const wxString heading = kColumns[i].heading ? Res(kColumns[i].heading) : wxString();
        const int width = i == kIndexColumn ? 0
                                            : FirstColumnWidth(*List, widths[kDeviceListSlot][i],
                                                               kColumns[i].width, heading,
                                                               CellTexts(typical, kCells[i]));
        List->AppendColumn(heading, kColumns[i].align, width);
    }
    // Rows count from 0 and device numbers from 1, so row 4 is device 5.
    List->RowSetAside = [this](long row) {
        return model_.IsCutMarked(fileNo_, static_cast<int>(row) + 1);
    };

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND | wxBOTTOM, 5);
    sizer->Add(List, 1, wxEXPAND);
    SetSizer(sizer);

    DeleteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteRows(); });
    // The index column stays hidden whatever the user drags.
    List->FixColumnWidth(kIndexColumn);
    BindColumnWidthSaver(this, List, [this] { SaveColumnWidths(); });
    // Records the clicked device as current; Skip lets the list still handle the click.
    List->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        int flags = 0;
        const long row = List->HitTest(e.GetPosition(), flags);
        if (row >= 0)
            currentNumber_ = static_cast<int>(row) + 1;
        e.Skip();
    });
    // Double click and Enter both open the device editor on the row.
    BindRowEditor(this, List, [this](long row) { EditRow(row); });
    BindEnterOpensRow(List, [this](long row) { EditRow(row); });
    List->Bind(wxEVT_KEY_DOWN, &CDeviceSetPage::OnListKey, this);
    List->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) { OnContextMenu(e); });
    // The panel handles the edit menu commands with the same actions as the shortcuts in
    // OnListKey.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CopyRows(false); }, MenuItemId(cmd::kEditCopy));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CutRows(); }, MenuItemId(cmd::kEditCut));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { PasteRows(); }, MenuItemId(cmd::kEditPaste));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { SelectAllRows(); }, MenuItemId(cmd::kEditSelectAll));

    // Fills the list for file 1, fileNo_'s default, until Reload chooses another.
    RefreshList();
}

CDeviceSetPage::~CDeviceSetPage() = default;

// The application writes the table into the profile when the program closes.
void CDeviceSetPage::SaveColumnWidths() {
    // The hidden index column keeps its width of 0.
    List->KeepColumnWidths(kDeviceListSlot);
}

// Out-of-range items are clamped, so 0 shows file 1 and anything above kDeviceFileCount shows the
// last file. Check marks are cleared because they belonged to the previous file.
void CDeviceSetPage::Reload(uint32_t item) {
    fileNo_ = std::clamp(static_cast<int>(item), 1, kDeviceFileCount);
    ShowFileSummary();
    UncheckAllRows();
    RefreshList();
}

// The next RefreshList overwrites this again from the document.
void CDeviceSetPage::SetDeviceTableCopy(const DeviceTable& table) {
    *table_ = table;
}

// Reading the document first means the list always shows the stored table, whatever the editor
// left in table_.
void CDeviceSetPage::RefreshList() {
    *table_ = doc_.Blocks().devices;
    // A cut whose devices changed meanwhile (the editor stored) is no cut.
    model_.Sync(*table_);
    const int rows = MaxDeviceNumber(doc_.Blocks().files, fileNo_);
    const std::vector<int> indexes = DeviceRowIndexes(*table_, fileNo_, rows);
    List->Freeze();
    // The list and shown_ grow and shrink together, so shown_ has one entry per row for FillRow. A
    // new row's empty entry makes its first fill write every non-empty cell.
    while (List->GetItemCount() < rows) {
        List->InsertItem(List->GetItemCount(), wxString());
        shown_.emplace_back();
    }
    while (List->GetItemCount() > rows) {
        List->DeleteItem(List->GetItemCount() - 1);
        shown_.pop_back();
    }
    // indexes has exactly rows entries, one per row.
    for (long r = 0; r < rows; ++r)
        FillRow(r, indexes[static_cast<size_t>(r)]);
    // Repaints every row so the cut marks follow a cut that Sync cancelled.
    RepaintRows();
    WidenColumnsToFit(*List);
    List->Thaw();
}

void CDeviceSetPage::FillRow(long row, int index) {
    // index is -1 for a number without a device.
    const DeviceRowText text =
        FormatDeviceRow(*table_, index, static_cast<int>(row) + 1, doc_.Blocks().unit, codePage_);
    DeviceRowText& shown = shown_[static_cast<size_t>(row)];
    // Column 0 is the check box and has no text.
    for (int c = 1; c < kColumnCount; ++c)
        if (shown.*kCells[c] != text.*kCells[c])
            List->SetItem(row, c, text.*kCells[c]);
    shown = text;
}

void CDeviceSetPage::RepaintRows() {
    const long count = List->GetItemCount();
    for (long r = 0; r < count; ++r)
        List->RepaintRow(r);
}

void CDeviceSetPage::ShowFileSummary() {
    const FileSummaryText s =
        FormatFileSummary(doc_.Blocks().files, doc_.Blocks().triggers, fileNo_, codePage_);
    const std::wstring* texts[] = {&s.name, &s.trigger, &s.quantity, &s.count};
    // texts follows the order of SummaryFields.
    for (size_t i = 0; i < std::size(texts); ++i)
        SummaryFields[i]->SetLabel(*texts[i]);
    // Layout lets the labels take the width their new texts need.
    Layout();
}

void CDeviceSetPage::UncheckAllRows() {
    List->UncheckAll();
}

void CDeviceSetPage::SelectAllRows() {
    List->CheckAll();
    List->SetFocus();
}

std::vector<int> CDeviceSetPage::CheckedNumbers() const {
    // Example: checked rows 0 and 4 give numbers 1 and 5.
    std::vector<int> numbers = List->CheckedRows();
    for (int& n : numbers)
        ++n; // device numbers count from 1
    return numbers;
}

bool CDeviceSetPage::CanCopy() const {
    return DeviceListModel::CanCopy(CheckedNumbers());
}

void CDeviceSetPage::CopyRows(bool cut) {
    // With nothing checked Copy declines, and the earlier copy, cut and shared count stay.
    if (!model_.Copy(*table_, fileNo_, CheckedNumbers(), cut))
        return;
    copiedRowCount_ = static_cast<int>(model_.CopiedCount());
    // The cut rows are unchecked so none stays selected while drawn aside.
    if (cut)
        UncheckAllRows();
    RepaintRows(); // an earlier cut's marks went
}

void CDeviceSetPage::PasteRows() {
    // Paste starts from the document's table, not table_, and the document changes only when the
    // model accepted.
    DeviceTable scratch = doc_.Blocks().devices;
    const Refusal refusal = model_.Paste(scratch, doc_.Blocks().files, fileNo_, CheckedNumbers());
    if (refusal.Refused()) {
        ShowMessage(kMbOk, RefusalText(refusal));
        RepaintRows(); // a cut of a changed table is gone
        return;
    }
    doc_.SetDeviceTable(scratch);
    // RefreshList re-reads the stored table and repaints, so a completed cut's marks disappear.
    RefreshList();
}

void CDeviceSetPage::DeleteRows() {
    DeviceTable scratch = doc_.Blocks().devices;
    // BoxQuestions puts the renumber question to the user.
    BoxQuestions questions;
    const DeviceDeletion deletion = model_.Delete(scratch, fileNo_, CheckedNumbers(), questions);
    if (deletion.refusal.Refused()) {
        ShowMessage(kMbOk, RefusalText(deletion.refusal));
        return;
    }
    if (!deletion.deleted)
        return; // cancelled: the rows stay checked
    // Rows are unchecked before storing, since after a renumber the same rows hold other devices.
    UncheckAllRows();
    doc_.SetDeviceTable(scratch);
    RefreshList();
}

void CDeviceSetPage::ClearCutMarks() {
    // Without a cut there are no marks to repaint.
    if (!model_.CutPending())
        return;
    model_.CancelCut();
    RepaintRows();
}

// Example: previous 3 and number 4 unchecks row 2, then checks and scrolls to row 3. A previous
// number of 0 or less unchecks every row. A number outside the list is only recorded as current.
void CDeviceSetPage::MarkCurrentDevice(int previousNumber, int number) {
    const long count = List->GetItemCount();
    if (previousNumber <= 0)
        UncheckAllRows();
    else if (previousNumber <= count)
        List->CheckItem(previousNumber - 1, false);
    if (number >= 1 && number <= count) {
        List->CheckItem(number - 1, true);
        List->EnsureVisible(number - 1);
    }
    currentNumber_ = number;
}

void CDeviceSetPage::EditRow(long row) {
    if (row < 0 || row >= List->GetItemCount())
        return;
    const int number = static_cast<int>(row) + 1;
    // The station flags are set before the lookup. When FindDeviceRecord returns no record, the
    // no-room message shows instead of the editor.
    doc_.SetStationFlagsFromDevice(*table_, number, fileNo_);
    if (CQuorvelDoc::FindDeviceRecord(*table_, fileNo_, number, 2) < 0) {
        ShowMessageId(kMsgNoRoomForDevices, kMbOk);
        return;
    }
    currentNumber_ = number;
    UncheckAllRows();
    // The rows' spoken texts from before editing let TellRowIfChanged announce what the editor
    // changed in the current row.
    const std::vector<wxString> before = RowsSpoken(*List);
    RunDeviceEditor(this, *this, static_cast<int>(row), doc_);
    // The editor may move currentNumber_ through MarkCurrentDevice, and the anchor follows it
    // before the refresh.
    List->SetAnchor(currentNumber_ - 1);
    RefreshList();
    List->SetFocus();
    TellRowIfChanged(*List, currentNumber_ - 1, before);
}

void CDeviceSetPage::OnListKey(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool ctrl = event.ControlDown();
    // Handled keys are not skipped, so the list does not also act on them.
    if (ctrl && key == 'A')
        SelectAllRows();
    else if (ctrl && key == 'C')
        CopyRows(false);
    else if (ctrl && key == 'X')
        CutRows();
    else if (ctrl && key == 'V')
        PasteRows();
    else if (key == WXK_DELETE || key == WXK_NUMPAD_DELETE)
        DeleteRows();
    else if (key == WXK_ESCAPE)
        ClearCutMarks();
    else {
        event.Skip();
        // The list moves its anchor only while handling the key, so the anchor is read afterwards
        // through CallAfter.
        if (key == WXK_UP || key == WXK_DOWN || key == WXK_NUMPAD_UP || key == WXK_NUMPAD_DOWN)
            CallAfter([this] {
                if (List->Anchor() >= 0)
                    currentNumber_ = static_cast<int>(List->Anchor()) + 1;
            });
    }
}

void CDeviceSetPage::OnContextMenu(const wxContextMenuEvent& event) {
    // The copy entries follow CanCopy, and the third flag is whether anything has been copied.
    PopupEditMenu(this, {true, CanCopy(), model_.CopiedCount() != 0},
                  ContextMenuPlace(*this, event, *List));
}

} // namespace qv
