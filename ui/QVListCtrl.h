// The report list whose item check boxes are the selection: a click checks a
// row, Ctrl+click toggles one, Shift+click checks a range, Up and Down move a
// single check mark, and a click on a box toggles that box alone. Checked
// rows show the highlight colours; the list's own selection is the row the
// keys are on, which follows the last click or move, for a screen reader.
#pragma once
#include <functional>
#include <vector>

#include "ui/ReportList.h"

namespace qv {

class CQVListCtrl : public ReportList {
public:
    // style as the report list takes it.
    CQVListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

    void UncheckAll();
    void CheckAll();
    // The row of the last click or Up/Down move; -1 when there is none.
    long Anchor() const { return anchor_; }
    void SetAnchor(long item) { anchor_ = item; }
    // The checked rows, in order.
    std::vector<int> CheckedRows() const;
    // The row Enter opens: the anchor, else the keys' row, else the first
    // checked row; -1 for none.
    long RowToOpen() const;
    // Draws the row's colours again (after the host's state of it changed).
    void RepaintRow(long item) { PaintRow(item, IsItemChecked(item)); }

    // A row the host has set aside: a click on it does nothing, and it is
    // drawn grey. None when unset.
    std::function<bool(long)> RowSetAside;

protected:
    bool RowsPressed(const wxMouseEvent& event) override;
    // Space toggles the box of the row the last click or move reached, else
    // of the keys' row.
    long RowForSpace() const override;
    long RowOnEntry() const override;
    // A row set aside takes no click, on its box neither.
    bool BoxTakesClicks(long row) const override;
    // A click on a box leaves the other marks and starts no range.
    void BoxClicked(long) override { anchor_ = -1; }

private:
    void OnKeyDown(wxKeyEvent& event);
    void OnCheckChanged(wxListEvent& event);
    void Click(long item, long column, bool shift, bool ctrl);
    void MoveCheck(long item);
    void PaintRow(long item, bool checked);

    long anchor_ = -1;
};

} // namespace qv
