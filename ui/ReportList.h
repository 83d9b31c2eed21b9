// A report list drawn by the platform's own list control (a GTK tree view
// through wxWidgets' data view): the theme draws it, and a screen reader
// reads its header, rows, cells and check boxes and hears each move of the
// keyboard's row. It offers the row-and-column calls of a report list the
// windows are written against, and tells its host in list events.
#pragma once
#include <functional>
#include <vector>
#include <wx/dataview.h>
#include <wx/listbase.h>

namespace qv {

class ReportListModel;

class ReportList : public wxDataViewCtrl {
public:
    // style takes wxLC_HRULES, wxLC_VRULES and wxLC_NO_HEADER.
    ReportList(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = 0);
    ~ReportList() override;

    // Columns. A width of 0 hides the column.
    long AppendColumn(const wxString& heading, wxListColumnFormat format = wxLIST_FORMAT_LEFT,
                      int width = -1);
    // Inserts before `column` (its cells move along with it).
    long InsertColumn(long column, const wxString& heading,
                      wxListColumnFormat format = wxLIST_FORMAT_LEFT, int width = -1);
    int GetColumnWidth(int column) const;
    bool SetColumnWidth(int column, int width);
    wxString ColumnHeading(int column) const;
    // The user cannot drag this column's width.
    void FixColumnWidth(int column);
    // The widths of all the columns together.
    int ColumnsWidth() const;
    // Keeps the columns' widths in the program's table as list `slot`'s
    // (the profile stores the table at exit).
    void KeepColumnWidths(int slot) const;
    void DeleteAllColumns();
    // Rows and columns both.
    void ClearAll();

    // Rows.
    long GetItemCount() const;
    long InsertItem(long row, const wxString& text);
    bool SetItem(long row, int column, const wxString& text);
    wxString GetItemText(long row, int column = 0) const;
    bool DeleteItem(long row);
    bool DeleteAllItems();
    void EnsureVisible(long row);
    void RefreshItem(long row);

    // A list whose rows are asked for when drawn: `text` gives a cell's text
    // and `colour` (may be empty) its text colour; SetItemCount sets the rows.
    using CellText = std::function<wxString(long row, int column)>;
    using CellColour = std::function<wxColour(long row, int column)>;
    void SetRowSource(CellText text, CellColour colour = {});
    void SetItemCount(long count);

    // Lines between the rows and the columns.
    void ShowGridLines();

    // Check boxes: column 0 shows the row's box instead of a text. Space
    // and a click on a box toggle it (each click of a double click too);
    // Enter never does. A double click elsewhere on a row opens it (a list
    // event); Enter, where the host does not open the row, presses the
    // window's default button. Without boxes, a list whose checks were its
    // selection selects the keys' row again.
    bool EnableCheckBoxes(bool enable = true);
    bool HasCheckBoxes() const { return checkBoxes_; }
    void CheckItem(long row, bool check);
    bool IsItemChecked(long row) const;

    // Row colours; an unset colour is the theme's.
    void SetItemTextColour(long row, const wxColour& colour);
    void SetItemBackgroundColour(long row, const wxColour& colour);
    wxColour GetItemTextColour(long row) const;
    wxColour GetItemBackgroundColour(long row) const;

    // The keyboard's row (-1 for none), and the list's own selection.
    long CurrentRow() const;
    void SetCurrentRow(long row);
    long SelectedRow() const;
    // The row the keys reached: the current row, else the selected one; -1.
    long RowReached() const;
    void SelectRow(long row);
    // The report list's state calls, for the selected and focused states.
    long GetNextItem(long after, int geometry = wxLIST_NEXT_ALL,
                     int state = wxLIST_STATE_DONTCARE) const;
    bool SetItemState(long row, long state, long mask);

    // Where a row or cell is, in the list's client coordinates.
    bool GetItemRect(long row, wxRect& rect) const;
    bool GetSubItemRect(long row, long column, wxRect& rect) const;
    // The row (-1 for none) and column at a point in client coordinates.
    long HitTest(const wxPoint& point, int& flags, long* column = nullptr) const;

protected:
    // A context menu asked for by the keys (Shift+F10, the Menu key) comes
    // with the keys' row's place, before anyone hears of it.
    bool TryBefore(wxEvent& event) override;
    // A press of the pointer on the rows, before the list handles it; true
    // takes it from the list. The derived list decides the clicks' meaning.
    virtual bool RowsPressed(const wxMouseEvent&) { return false; }
    // The row whose box Space toggles, -1 for none: the keyboard's row, else
    // the first selected one.
    virtual long RowForSpace() const;
    // The row the keys arrive on when the focus comes to a list without
    // one (-1: the first): the selected row.
    virtual long RowOnEntry() const;
    // Whether a click on the row's box toggles it, and what follows a
    // toggle by a click.
    virtual bool BoxTakesClicks(long) const { return true; }
    virtual void BoxClicked(long) {}
    // A row's box was toggled by the user, on the box itself.
    void ToggledByUser(long row);
    void SendListEvent(wxEventType type, long row, int column = -1);
    // The list shows no selection of its own (its check marks are the
    // selection); the keyboard's row still moves and is still heard.
    void HideOwnSelection();

public:
    // The checked rows are the list's selection, as drawn and as a reader
    // is told; the keys' row is drawn with the focus frame alone.
    void ShowChecksAsSelection();

private:
    friend class ReportListModel;
    struct Column {
        wxString heading;
        int width;
        bool fixed;
        wxAlignment align;
        wxDataViewColumn* view;
    };
    struct Row {
        std::vector<wxString> cells;
        bool checked = false;
        wxColour text, back;
    };
    void OnListKey(wxKeyEvent& event);
    // The row's box shown as its selection, where the checks are it.
    void ShowCheck(long row);
    void ShowEveryCheck();
    // The list's own selection again, where its checks were it.
    void ShowOwnSelection();
    // A press on a row's box: toggles it; true when it was one.
    bool BoxPressed(const wxMouseEvent& mouse);
    void AddViewColumn(size_t index);
    void RebuildViewColumns();
    void ConnectPlatform();
    void NoteWidthsBeforeDrag();
    void TakeDraggedWidths();
    bool CellValue(long row, unsigned modelColumn, wxVariant& value) const;
    bool CellColours(long row, unsigned modelColumn, wxDataViewItemAttr& attr) const;
    bool ValidRow(long row) const { return row >= 0 && row < GetItemCount(); }

    friend struct ReportListPlatform;
    ReportListModel* model_;
    std::vector<Column> columns_;
    std::vector<Row> rows_;
    CellText source_;
    CellColour sourceColour_;
    long virtualCount_ = 0;
    bool checkBoxes_ = false;
    bool settingWidths_ = false;
    std::vector<int> widthsBeforeDrag_;
    bool headerPressed_ = false;
    bool selecting_ = false;
    bool checksAreSelection_ = false;
    bool checksShownSelected_ = false;
    bool showingChecks_ = false;
};

} // namespace qv
