#include "ui/QVListCtrl.h"

#include <algorithm>

#include "ui/ListBindings.h"
#include "ui/ReadableColours.h"

namespace qv {

CQVListCtrl::CQVListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style)
    : ReportList(parent, id, pos, size, style) {
    EnableCheckBoxes(true);
    HideOwnSelection();
    Bind(wxEVT_KEY_DOWN, &CQVListCtrl::OnKeyDown, this);
    Bind(wxEVT_LIST_ITEM_CHECKED, &CQVListCtrl::OnCheckChanged, this);
    Bind(wxEVT_LIST_ITEM_UNCHECKED, &CQVListCtrl::OnCheckChanged, this);
    auto forgetAnchor = [this](wxListEvent& event) {
        anchor_ = -1;
        event.Skip();
    };
    Bind(wxEVT_LIST_DELETE_ITEM, forgetAnchor);
    Bind(wxEVT_LIST_DELETE_ALL_ITEMS, forgetAnchor);
}

void CQVListCtrl::UncheckAll() {
    if (!HasCheckBoxes())
        return;
    const long count = GetItemCount();
    for (long i = 0; i < count; ++i)
        if (IsItemChecked(i))
            CheckItem(i, false);
}

void CQVListCtrl::CheckAll() {
    if (!HasCheckBoxes())
        return;
    const long count = GetItemCount();
    for (long i = 0; i < count; ++i)
        if (!IsItemChecked(i))
            CheckItem(i, true);
}

bool CQVListCtrl::RowsPressed(const wxMouseEvent& event) {
    int flags = 0;
    long column = -1;
    const long item = HitTest(event.GetPosition(), flags, &column);
    if (event.GetEventType() == wxEVT_LEFT_DCLICK) {
        // The list took a double click on a box as its clicks.
        if (item >= 0 && !(RowSetAside && RowSetAside(item)))
            SendListEvent(wxEVT_LIST_ITEM_ACTIVATED, item, static_cast<int>(column));
        return true;
    }
    if (event.GetEventType() != wxEVT_LEFT_DOWN)
        return false;
    // The modifiers are those of this click, not of some earlier key press.
    Click(item, column, event.ShiftDown(), event.ControlDown());
    if (anchor_ >= 0)
        SetCurrentRow(anchor_);
    SetFocus();
    return true;
}

bool CQVListCtrl::BoxTakesClicks(long row) const {
    return !(RowSetAside && RowSetAside(row));
}

long CQVListCtrl::RowOnEntry() const {
    return RowToOpen();
}

long CQVListCtrl::RowForSpace() const {
    return anchor_ >= 0 && anchor_ < GetItemCount() ? anchor_ : CurrentRow();
}

void CQVListCtrl::Click(long item, long column, bool shift, bool ctrl) {
    // Column 0 is the box, where the rows have boxes.
    const long firstText = HasCheckBoxes() ? 1 : 0;
    if (item < 0 || column < firstText || (RowSetAside && RowSetAside(item))) {
        anchor_ = -1;
        return;
    }
    // A list without check boxes only remembers the row.
    if (!HasCheckBoxes()) {
        anchor_ = item;
        return;
    }
    if (shift && anchor_ >= 0) {
        for (long i = std::min(anchor_, item); i <= std::max(anchor_, item); ++i)
            if (!IsItemChecked(i))
                CheckItem(i, true);
    } else if (ctrl) {
        CheckItem(item, !IsItemChecked(item));
    } else {
        UncheckAll();
        CheckItem(item, true);
    }
    anchor_ = item;
}

void CQVListCtrl::OnKeyDown(wxKeyEvent& event) {
    const long count = GetItemCount();
    if (anchor_ >= count)
        anchor_ = -1;
    // The keys go on from the row they are on.
    if (anchor_ < 0 && !event.HasAnyModifiers())
        anchor_ = CurrentRow();
    const long page = std::max(1, GetCountPerPage() - 1);
    // The keys that move the keyboard's row move the single check mark with
    // it, from the last click or move.
    switch (event.GetKeyCode()) {
    case WXK_UP:
    case WXK_NUMPAD_UP:
        if (anchor_ > 0)
            MoveCheck(anchor_ - 1);
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        if (anchor_ < count - 1)
            MoveCheck(anchor_ + 1);
        break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        if (count > 0)
            MoveCheck(0);
        break;
    case WXK_END:
    case WXK_NUMPAD_END:
        if (count > 0)
            MoveCheck(count - 1);
        break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        if (count > 0)
            MoveCheck(std::max(0L, anchor_ - page));
        break;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        if (count > 0)
            MoveCheck(std::min(count - 1, std::max(anchor_, 0L) + page));
        break;
    default:
        event.Skip();
        break;
    }
}

void CQVListCtrl::MoveCheck(long item) {
    // The row reached is checked before the keyboard's row moves there, and
    // the others lose their marks after: a screen reader hears the row once,
    // with its box as it stays.
    anchor_ = item;
    if (HasCheckBoxes())
        CheckItem(item, true);
    SetCurrentRow(item);
    EnsureVisible(item);
    for (long r = 0; r < GetItemCount(); ++r)
        if (r != item && IsItemChecked(r))
            CheckItem(r, false);
}

void CQVListCtrl::OnCheckChanged(wxListEvent& event) {
    event.Skip();
    if (event.GetIndex() >= 0 && event.GetIndex() < GetItemCount())
        PaintRow(event.GetIndex(), IsItemChecked(event.GetIndex()));
}

void CQVListCtrl::PaintRow(long item, bool checked) {
    if (RowSetAside && RowSetAside(item)) {
        // Greyed, yet still readable on the theme's background.
        SetItemBackgroundColour(item, wxNullColour);
        SetItemTextColour(item, FadedOn(GetBackgroundColour(), GetForegroundColour(), 0.5));
        return;
    }
    // Unchecked rows keep the theme's own colours.
    const ColourPair highlight = CheckedRowColours();
    SetItemBackgroundColour(item, checked ? highlight.back : wxNullColour);
    SetItemTextColour(item, checked ? highlight.text : wxNullColour);
}

std::vector<int> CQVListCtrl::CheckedRows() const {
    std::vector<int> rows;
    for (long r = 0; r < GetItemCount(); ++r)
        if (IsItemChecked(r))
            rows.push_back(static_cast<int>(r));
    return rows;
}

long CQVListCtrl::RowToOpen() const {
    if (anchor_ >= 0)
        return anchor_;
    if (CurrentRow() >= 0)
        return CurrentRow();
    for (long r = 0; r < GetItemCount(); ++r)
        if (IsItemChecked(r))
            return r;
    return -1;
}

} // namespace qv
