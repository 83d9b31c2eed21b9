/*
 * Shows the monitor dialog. A group list on the left picks one of the file groups or the system
 * group. A virtual item list on the right draws the MonitorModel's rows through CellText and
 * CellColour. Choosing a group goes through SelectGroup and OnGroupChanged, which rebuild the
 * columns only when the layout switches between item and system, then refill the model and reset
 * the row count. A one-shot timer calls PollValues, which lets the model read over the window's
 * own session, redraws only rows whose value text changed, and then rearms the timer. Column
 * widths and the window rectangle are read from the profile on opening and written back on a
 * layout change and on destruction.
 */
#include "online/MonitorWnd.h"

#include <algorithm>
#include <vector>
#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "app/core/WindowPlacement.h"
#include "document/QuorvelDoc.h"
#include "online/ConnectionDlg.h"
#include "ui/Accessible.h"
#include "ui/ColumnFit.h"
#include "ui/Messages.h"
#include "ui/OnScreen.h"
#include "ui/ProfileMessage.h"
#include "ui/ReadableColours.h"
#include "ui/ReportList.h"
#include "ui/WindowContext.h"

namespace qv {

namespace {

constexpr unsigned kStrTitle = 46728;
constexpr unsigned kStrGroupHeading = 43001;
constexpr unsigned kStrFileGroup = 3006;
constexpr unsigned kStrSystemGroup = 43002;
constexpr unsigned kStrClose = 48470;

const wxColour kValueOn(255, 100, 23);
const wxColour kValueOff(23, 100, 255);

} // namespace

// The list keeps a reference to the model, so the model must outlive it. Rows are never copied
// into the list; each cell's text and colour are fetched through the two callbacks when it is
// drawn.
CMonitorItemList::CMonitorItemList(wxWindow* parent, const MonitorModel& model)
    : ReportList(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_HRULES | wxLC_VRULES),
      model_(model) {
    SetRowSource([this](long row, int column) { return CellText(row, column); },
                 [this](long row, int column) { return CellColour(row, column); });
}

// A row outside the model's current rows, or a column outside 0..kMonitorColumns-1, gives an empty
// string. A list whose item count is ahead of the model therefore draws blanks.
wxString CMonitorItemList::CellText(long item, long column) const {
    const auto& rows = model_.Rows();
    if (item < 0 || static_cast<size_t>(item) >= rows.size() || column < 0 ||
        column >= kMonitorColumns)
        return {};
    return wxString(rows[static_cast<size_t>(item)].cells[column]);
}

// Only the value column of a valid row gets a colour. Other cells get an invalid wxColour.
wxColour CMonitorItemList::CellColour(long item, long column) const {
    const auto& rows = model_.Rows();
    if (item < 0 || static_cast<size_t>(item) >= rows.size() || column != kMonitorValueColumn)
        return wxColour();
    // On the list's own background: the values' hues made readable on it.
    const wxColour back = GetBackgroundColour();
    return ReadableOn(back, rows[static_cast<size_t>(item)].on ? kValueOn : kValueOff);
}

// Members are initialised in declaration order: model_ from the document's file blocks, then
// link_, then monitorLink_ wrapping link_. This matches the order written here.
CMonitorWnd::CMonitorWnd(wxWindow* parent, CQuorvelDoc& doc)
    : wxDialog(parent, wxID_ANY, Res(kStrTitle), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      doc_(doc), model_(doc.Blocks().files, ContextOf(this).codePage),
      link_(ContextOf(this).Profile(), ContextOf(this).codePage, nullptr, nullptr, SystemSleeper()),
      monitorLink_(link_) {
    const int gap = FromDIP(6);
    GroupList = new ReportList(this, wxID_ANY);
    GroupList->AppendColumn(Res(kStrGroupHeading), wxLIST_FORMAT_CENTRE, FromDIP(131));
    SetAccessibleName(GroupList, Res(kStrGroupHeading));
    // File groups take rows 0..kMonitorFileGroups-1, with texts numbered from 1. The system group
    // goes in at index kMonitorSystemGroup.
    for (int g = 0; g < kMonitorFileGroups; ++g)
        GroupList->InsertItem(g, wxString::Format(Res(kStrFileGroup), g + 1));
    GroupList->InsertItem(kMonitorSystemGroup, Res(kStrSystemGroup));
    // Tall enough for all 17 rows: a list that almost fits can keep adding
    // and removing its scroll bar, redrawing without end.
    const int line = GroupList->GetCharHeight() + FromDIP(8);
    GroupList->SetMinSize(
        wxSize(FromDIP(131) + gap * 4, std::max(FromDIP(300), line * (kMonitorGroupCount + 2))));
    ItemList = new CMonitorItemList(this, model_);
    ItemList->SetMinSize(FromDIP(wxSize(500, 300)));
    CloseButton = new wxButton(this, wxID_CLOSE, Res(kStrClose));

    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    // Proportion 0 keeps the group list at its own width; the item list takes all extra width.
    lists->Add(GroupList, 0, wxEXPAND | wxRIGHT, 1);
    lists->Add(ItemList, 1, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(lists, 1, wxEXPAND | wxALL, gap * 2);
    column->Add(CloseButton, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, gap * 2);
    SetSizer(column);
    GetSizer()->SetSizeHints(this);

    // Esc ends the window, and Enter on the Close button; Enter in a list
    // leaves it open (the list presses no Close).
    SetEscapeId(wxID_CLOSE);
    SetAffirmativeId(wxID_CLOSE);
    CloseButton->SetDefault();
    // The Close button ends the modal loop with wxID_CANCEL, not with its own id.
    CloseButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
    GroupList->Bind(wxEVT_LIST_ITEM_SELECTED,
                    [this](wxListEvent& e) { OnGroupChanged(static_cast<int>(e.GetIndex())); });
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); });

    // Of the stored rectangle only the size is used: the window opens centred.
    // At its first size the item list shows every column whole; a stored size
    // is widened no further than the value column needs.
    const MonitorRect rect = LoadMonitorRect(ContextOf(this).Profile());
    // Example with no stored size, at 1:1 DIP. If all columns of the wider layout sum to 620 px,
    // the scroll bar is 17 px and the gap 6 px, then listNeeds is 643. The item list's minimum is
    // 500, so the dialog grows 143 px past its fitted width.
    wxSize size = GetSize();
    const bool stored = rect.width > 0 && rect.height > 0;
    if (stored)
        size = wxSize(rect.width, rect.height);
    // With a stored size, only columns up to the value column must fit; otherwise every column
    // must fit.
    const size_t lastShown = stored ? kMonitorValueColumn : kMonitorColumns - 1;
    const int listNeeds =
        std::max(WidthToColumnEnd(false, lastShown), WidthToColumnEnd(true, lastShown)) +
        wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) + gap;
    size.x = std::max(size.x, GetSize().x + listNeeds - ItemList->GetMinSize().x);
    // Both sides are capped to the work area of the parent's screen, or of this window when there
    // is no parent.
    const wxRect area = WorkAreaOf(parent ? parent : this);
    SetSize(wxSize(std::min(size.x, area.width), std::min(size.y, area.height)));
    CentreOnParent();

    // currentGroup_ starts at -1, so group 0 is not skipped as unchanged. Its columns and rows
    // therefore exist before the first timer poll.
    SelectGroup(0);
    GroupList->SetFocus();
    timer_.StartOnce(kMonitorPollMs);
}

// The timer is stopped first so no poll runs while widths and the rectangle are saved. The full
// screen rectangle is stored, though only its size is read back.
CMonitorWnd::~CMonitorWnd() {
    timer_.Stop();
    SaveColumnWidths();
    const wxRect r = GetScreenRect();
    SaveMonitorRect(ContextOf(this).Profile(), {r.x, r.y, r.width, r.height});
}

// Setting the selection may raise wxEVT_LIST_ITEM_SELECTED, which calls OnGroupChanged a second
// time. The currentGroup_ test makes that second call do nothing.
void CMonitorWnd::SelectGroup(int group) {
    GroupList->SetItemState(group, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    GroupList->EnsureVisible(group);
    OnGroupChanged(group); // the selection event may come later or not at all
}

void CMonitorWnd::OnGroupChanged(int group) {
    // Out-of-range groups and the group already shown are ignored.
    if (group < 0 || group >= kMonitorGroupCount || group == currentGroup_)
        return;
    // Columns are rebuilt before the model is refilled. SetColumns sets the count to 0 first, so
    // rows are never drawn against the other layout's columns.
    SetColumns(group == kMonitorSystemGroup);
    model_.FillGroup(group, doc_.Blocks());
    ItemList->SetItemCount(static_cast<long>(model_.Rows().size()));
    ItemList->Refresh();
    pollBusy_ = false;
    currentGroup_ = group;
}

// This loads the layout's slot from the profile into the shared width table. For each column it
// measures a default from the column's DIP width, its heading and typical rows. A stored width of
// 0 or more wins; a negative stored width means none is stored, and the measured default is used.
std::vector<int> CMonitorWnd::ColumnWidths(bool system) {
    const int slot = system ? kMonitorSystemSlot : kMonitorItemSlot;
    ColumnWidthTable& widths = ContextOf(this).ColumnWidths();
    LoadListState(ContextOf(this).Profile(), widths, slot);
    std::vector<int> result;
    const std::vector<MonitorColumn> columns = MonitorColumns(system);
    const std::vector<MonitorRow> typical =
        TypicalMonitorRows(system, doc_.Blocks().unit, ContextOf(this).codePage);
    for (size_t i = 0; i < columns.size(); ++i) {
        // A hidden column (width 0) stays hidden.
        std::vector<std::wstring> texts;
        for (const MonitorRow& row : typical)
            texts.push_back(row.cells[i]);
        const int width = columns[i].width == 0
                              ? 0
                              : FitColumnWidth(*ItemList, FromDIP(columns[i].width),
                                               Res(columns[i].heading), texts);
        const int saved = widths[static_cast<size_t>(slot)][i];
        result.push_back(saved >= 0 ? saved : width);
    }
    return result;
}

// Sums widths 0..last and stops early if the layout has fewer columns. For example, widths {80,
// 120, 200} with last 1 give 200.
int CMonitorWnd::WidthToColumnEnd(bool system, size_t last) {
    const std::vector<int> widths = ColumnWidths(system);
    int sum = 0;
    for (size_t i = 0; i <= last && i < widths.size(); ++i)
        sum += widths[i];
    return sum;
}

void CMonitorWnd::SetColumns(bool system) {
    // columnMode_ is 0 before any layout, so the first call always builds columns.
    const int mode = system ? 2 : 1;
    if (mode == columnMode_)
        return;
    // The outgoing layout's widths are saved before its columns are deleted, so returning to that
    // layout reads them back.
    SaveColumnWidths();
    columnMode_ = mode;
    // The count is cleared before the columns are removed, so no row is drawn with missing
    // columns.
    ItemList->SetItemCount(0);
    ItemList->DeleteAllColumns();
    const std::vector<MonitorColumn> columns = MonitorColumns(system);
    const std::vector<int> widths = ColumnWidths(system);
    for (size_t i = 0; i < columns.size(); ++i)
        ItemList->AppendColumn(Res(columns[i].heading),
                               columns[i].centred ? wxLIST_FORMAT_CENTRE : wxLIST_FORMAT_LEFT,
                               widths[i]);
}

// Does nothing before the first layout. Otherwise it copies the list's current widths into the
// table for the mode's slot and writes that slot to the profile.
void CMonitorWnd::SaveColumnWidths() {
    if (columnMode_ == 0)
        return;
    const int slot = columnMode_ == 2 ? kMonitorSystemSlot : kMonitorItemSlot;
    ItemList->KeepColumnWidths(slot);
    SaveListState(ContextOf(this).Profile(), ContextOf(this).ColumnWidths(), slot);
}

// A call made while a poll is running returns at once.
void CMonitorWnd::PollValues() {
    if (pollBusy_)
        return;
    pollBusy_ = true;
    // Only rows whose value changed are drawn again: a still unit costs nothing.
    const auto& rows = model_.Rows();
    std::vector<std::wstring> before;
    before.reserve(rows.size());
    for (const MonitorRow& row : rows)
        before.push_back(row.cells[kMonitorValueColumn]);
    // rows is a reference into the model, so after Poll it holds the new texts. The loop is
    // bounded by both sizes in case the row count changed.
    model_.Poll(monitorLink_);
    for (size_t i = 0; i < rows.size() && i < before.size(); ++i)
        if (rows[i].cells[kMonitorValueColumn] != before[i])
            ItemList->RefreshItem(static_cast<long>(i));
    pollBusy_ = false;
}

void CMonitorWnd::OnTimer() {
    // The next poll is timed from the end of this one, so polls never overlap.
    PollValues();
    timer_.StartOnce(kMonitorPollMs);
}

// If the connection dialog is refused, no window opens. flush is declared before wnd, so it is
// destroyed after wnd's destructor has stored the rectangle and widths.
void RunMonitorWindow(wxWindow* parent, CQuorvelDoc& doc) {
    if (!RunConnectionDialog(parent, ConnectionAction::Tool, doc))
        return;
    // Its rectangle and widths are written once, after the window.
    const FlushProfileOrSayAtEnd flush(ContextOf(parent).Profile());
    CMonitorWnd wnd(parent, doc);
    wnd.ShowModal();
}

} // namespace qv
