#include "ui/ReportList.h"
#include "ui/Accessible.h"
#include "ui/ListBindings.h"
#include "ui/MenuPlace.h"
#include "ui/ReadableColours.h"
#include "ui/RowNotice.h"
#include "ui/WindowContext.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/toplevel.h>

namespace qv {

// The rows as the platform's list asks for them: column 0 is the box when
// the list has check boxes; colours come with each cell.
class ReportListModel : public wxDataViewVirtualListModel {
public:
    explicit ReportListModel(ReportList& list) : list_(list) {}
    void GetValueByRow(wxVariant& value, unsigned row, unsigned column) const override {
        list_.CellValue(row, column, value);
    }
    bool SetValueByRow(const wxVariant& value, unsigned row, unsigned column) override {
        // Only the box is ever changed in place, by the user.
        if (column != 0 || !list_.checkBoxes_ || !list_.ValidRow(row))
            return false;
        if (value.GetBool() != list_.IsItemChecked(row))
            list_.ToggledByUser(row);
        return true;
    }
    bool GetAttrByRow(unsigned row, unsigned column, wxDataViewItemAttr& attr) const override {
        return list_.CellColours(row, column, attr);
    }

private:
    ReportList& list_;
};

// What the list hears from the toolkit below wxWidgets: presses on its rows
// (wxWidgets gives them to the native list only) and the end of a drag of
// a column's edge.
struct ReportListPlatform {
    static gboolean Pressed(GtkWidget* widget, GdkEventButton* event, gpointer data) {
        auto* list = static_cast<ReportList*>(data);
        GtkTreeView* tree = GTK_TREE_VIEW(widget);
        if (event->window != gtk_tree_view_get_bin_window(tree)) {
            if (event->button == 1 && event->type == GDK_BUTTON_PRESS)
                list->NoteWidthsBeforeDrag();
            return FALSE;
        }
        wxEventType type = wxEVT_NULL;
        if (event->button == 1 && event->type == GDK_BUTTON_PRESS)
            type = wxEVT_LEFT_DOWN;
        else if (event->button == 1 && event->type == GDK_2BUTTON_PRESS)
            type = wxEVT_LEFT_DCLICK;
        else if (event->button == 3 && event->type == GDK_BUTTON_PRESS)
            type = wxEVT_RIGHT_DOWN;
        if (type == wxEVT_NULL)
            return FALSE;
        int x = 0, y = 0;
        gtk_tree_view_convert_bin_window_to_widget_coords(tree, static_cast<int>(event->x),
                                                          static_cast<int>(event->y), &x, &y);
        wxMouseEvent mouse(type);
        mouse.SetEventObject(list);
        mouse.SetId(list->GetId());
        mouse.SetPosition(wxPoint(x, y));
        mouse.SetShiftDown((event->state & GDK_SHIFT_MASK) != 0);
        mouse.SetControlDown((event->state & GDK_CONTROL_MASK) != 0);
        mouse.SetAltDown((event->state & GDK_MOD1_MASK) != 0);
        mouse.SetTimestamp(event->time);
        // The host hears the press first, as on any window.
        if (list->GetEventHandler()->ProcessEvent(mouse) && !mouse.GetSkipped())
            return TRUE;
        if (list->BoxPressed(mouse))
            return TRUE;
        if (type == wxEVT_RIGHT_DOWN) {
            wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, list->GetId(), wxGetMousePosition());
            menu.SetEventObject(list);
            list->ProcessWindowEvent(menu);
            return TRUE;
        }
        return list->RowsPressed(mouse) ? TRUE : FALSE;
    }
    static void HeadingClickable(GObject* column, GParamSpec*, gpointer) {
        if (gtk_tree_view_column_get_clickable(GTK_TREE_VIEW_COLUMN(column)))
            gtk_tree_view_column_set_clickable(GTK_TREE_VIEW_COLUMN(column), FALSE);
    }
    // Rows are selected only as their boxes are checked: neither the
    // toolkit's keys nor its clicks move the selection of such a list.
    static gboolean MaySelect(GtkTreeSelection*, GtkTreeModel*, GtkTreePath*, gboolean,
                              gpointer data) {
        return static_cast<ReportList*>(data)->showingChecks_ ? TRUE : FALSE;
    }
    // A label's access key takes the keys to the rows, where Tab puts them:
    // the frame the toolkit would focus shows no row and sends Down on to
    // the next control.
    static gboolean AccessKey(GtkWidget* frame, gboolean, gpointer data) {
        auto* list = static_cast<ReportList*>(data);
        if (list->IsEnabled())
            list->SetFocus();
        else
            gtk_widget_error_bell(frame);
        return TRUE;
    }
    static gboolean Released(GtkWidget*, GdkEventButton* event, gpointer data) {
        auto* list = static_cast<ReportList*>(data);
        if (event->button == 1 && list->headerPressed_)
            list->CallAfter([list] { list->TakeDraggedWidths(); });
        return FALSE;
    }
};

namespace {

long DataViewStyle(long style) {
    long dv = wxDV_SINGLE;
    if (style & wxLC_HRULES)
        dv |= wxDV_HORIZ_RULES;
    if (style & wxLC_VRULES)
        dv |= wxDV_VERT_RULES;
    if (style & wxLC_NO_HEADER)
        dv |= wxDV_NO_HEADER;
    return dv;
}

wxAlignment AlignmentOf(wxListColumnFormat format) {
    switch (format) {
    case wxLIST_FORMAT_CENTRE:
        return wxALIGN_CENTER;
    case wxLIST_FORMAT_RIGHT:
        return wxALIGN_RIGHT;
    default:
        return wxALIGN_LEFT;
    }
}

constexpr int kDefaultWidth = 80;

} // namespace

ReportList::ReportList(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style)
    : wxDataViewCtrl(parent, id, pos, size, DataViewStyle(style)),
      model_(new ReportListModel(*this)) {
    AssociateModel(model_);
    model_->DecRef();
    ConnectPlatform();
    // Named by its window until its host names it by a label of its own.
    if (wxWindow* top = wxGetTopLevelParent(this))
        SetAccessibleName(this, top->GetLabel());
    Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, [this](wxDataViewEvent& e) {
        // A list whose checks are its selection reports its own activations.
        if (e.GetItem().IsOk() && !checksAreSelection_)
            SendListEvent(wxEVT_LIST_ITEM_ACTIVATED, model_->GetRow(e.GetItem()));
    });
    // Bound first, so heard last: a host's own keys come before these.
    Bind(wxEVT_KEY_DOWN, &ReportList::OnListKey, this);
    // The keys arrive on a row: Down goes on from it, Enter and Space act on
    // it, and the reader is told of it, also when the focus comes back from
    // a window this list opened.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        e.Skip();
        // A reader reads a whole row only where its number differs from the
        // row it read last, in any list: from another list's row of the same
        // number (the monitor's group 1 and its first item), it would read
        // one cell alone.
        const auto* from = dynamic_cast<const ReportList*>(e.GetWindow());
        const long fromRow = from && from != this ? from->CurrentRow() : -1;
        // After the toolkit has told of the list's own focus: the row is
        // told next.
        CallAfter([this, fromRow] {
            if (!HasFocus())
                return;
            long row = CurrentRow();
            if (row < 0 && GetItemCount() > 0) {
                row = RowOnEntry();
                row = ValidRow(row) ? row : 0;
            }
            SetCurrentRow(row);
            if (row >= 0 && row == fromRow)
                TellRow(*this, row);
        });
    });
    Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, [this](wxDataViewEvent&) {
        const long row = SelectedRow();
        if (selecting_)
            return;
        if (row >= 0)
            SendListEvent(wxEVT_LIST_ITEM_SELECTED, row);
    });
}

ReportList::~ReportList() = default;

// Space and Enter never reach the toolkit: its Space and Enter report the
// row as activated, and its Enter toggles the box of the cursor's cell.
// Space toggles the row's box; Enter, unless the host opened the row
// already, presses the window's default button.
void ReportList::OnListKey(wxKeyEvent& e) {
    const int key = e.GetKeyCode();
    if (e.HasAnyModifiers() || (key != WXK_SPACE && key != WXK_RETURN && key != WXK_NUMPAD_ENTER)) {
        e.Skip();
        return;
    }
    if (key != WXK_SPACE) {
        PressDefaultButton(this);
        return;
    }
    const long row = RowForSpace();
    if (checkBoxes_ && ValidRow(row))
        ToggledByUser(row);
}

bool ReportList::TryBefore(wxEvent& event) {
    if (event.GetEventType() == wxEVT_CONTEXT_MENU && event.GetEventObject() == this) {
        auto& menu = static_cast<wxContextMenuEvent&>(event);
        if (menu.GetPosition() == wxDefaultPosition)
            menu.SetPosition(KeyRowMenuPoint(*this));
    }
    return wxDataViewCtrl::TryBefore(event);
}

bool ReportList::BoxPressed(const wxMouseEvent& mouse) {
    if (!checkBoxes_ ||
        (mouse.GetEventType() != wxEVT_LEFT_DOWN && mouse.GetEventType() != wxEVT_LEFT_DCLICK))
        return false;
    int flags = 0;
    long column = -1;
    const long row = HitTest(mouse.GetPosition(), flags, &column);
    if (!ValidRow(row) || column != 0 || !BoxTakesClicks(row))
        return false;
    // Each press toggles the box, the second of a double click too, as on
    // the toolkit's own check boxes; a double click never opens the row.
    if (mouse.GetEventType() == wxEVT_LEFT_DOWN) {
        gtk_widget_grab_focus(GtkGetTreeView());
        SetCurrentRow(row);
        ToggledByUser(row);
        BoxClicked(row);
    }
    return true;
}

void ReportList::ConnectPlatform() {
    GtkWidget* tree = GtkGetTreeView();
    // Every row as high as the first: a row has its place as soon as it is
    // added (the columns are all of fixed width), and long lists stay quick.
    gtk_tree_view_set_fixed_height_mode(GTK_TREE_VIEW(tree), TRUE);
    // Letters typed on the list go to the window, not to a search box.
    gtk_tree_view_set_enable_search(GTK_TREE_VIEW(tree), FALSE);
    g_signal_connect(tree, "button-press-event", G_CALLBACK(ReportListPlatform::Pressed), this);
    g_signal_connect(tree, "button-release-event", G_CALLBACK(ReportListPlatform::Released), this);
    g_signal_connect(GetHandle(), "mnemonic-activate", G_CALLBACK(ReportListPlatform::AccessKey),
                     this);
}

void ReportList::HideOwnSelection() {
    checksAreSelection_ = true;
    ShowChecksAsSelection();
}

namespace {

// The theme's selection colours are not always readable (white on Adwaita's
// blue is 3.8:1): the checked rows, which are the selection, take the pair
// the checked rows have always had, focused or not.
void ReadableSelection(GtkWidget* tree) {
    const ColourPair pair = CheckedRowColours();
    const wxString css = wxString::Format(
        "treeview.view:selected, treeview.view:selected:focus, "
        "treeview.view:selected:backdrop { background-color: %s; color: %s; }",
        pair.back.GetAsString(wxC2S_CSS_SYNTAX), pair.text.GetAsString(wxC2S_CSS_SYNTAX));
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.utf8_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(tree), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

} // namespace

void ReportList::ShowChecksAsSelection() {
    // The toolkit's selection is the checked rows, drawn in its selection
    // colours and told to a reader as selected; the keys' row is only its
    // cursor, drawn with the focus frame, so a row the keys merely reached
    // never looks chosen, and a reader hears its box as it is.
    SetWindowStyleFlag(GetWindowStyleFlag() | wxDV_MULTIPLE);
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(GtkGetTreeView()));
    showingChecks_ = true;
    gtk_tree_selection_unselect_all(selection);
    gtk_tree_selection_set_mode(selection, GTK_SELECTION_MULTIPLE);
    showingChecks_ = false;
    gtk_tree_selection_set_select_function(selection, ReportListPlatform::MaySelect, this, nullptr);
    ReadableSelection(GtkGetTreeView());
    // The boxes tell what is chosen: the keys' row is not also "not selected".
    KeysCellToldSelected(this);
    checksShownSelected_ = true;
    ShowEveryCheck();
}

void ReportList::ShowOwnSelection() {
    checksAreSelection_ = false;
    checksShownSelected_ = false;
    SetWindowStyleFlag(GetWindowStyleFlag() & ~wxDV_MULTIPLE);
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(GtkGetTreeView()));
    gtk_tree_selection_set_select_function(selection, nullptr, nullptr, nullptr);
    gtk_tree_selection_set_mode(selection, GTK_SELECTION_SINGLE);
}

void ReportList::ShowEveryCheck() {
    if (!checksShownSelected_)
        return;
    for (long row = 0; row < GetItemCount(); ++row)
        ShowCheck(row);
}

void ReportList::ShowCheck(long row) {
    if (!checksShownSelected_ || !ValidRow(row))
        return;
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(GtkGetTreeView()));
    GtkTreePath* path = gtk_tree_path_new_from_indices(static_cast<int>(row), -1);
    showingChecks_ = true;
    selecting_ = true;
    if (IsItemChecked(row))
        gtk_tree_selection_select_path(selection, path);
    else
        gtk_tree_selection_unselect_path(selection, path);
    selecting_ = false;
    showingChecks_ = false;
    gtk_tree_path_free(path);
}

void ReportList::ShowGridLines() {
    gtk_tree_view_set_grid_lines(GTK_TREE_VIEW(GtkGetTreeView()), GTK_TREE_VIEW_GRID_LINES_BOTH);
}

long ReportList::AppendColumn(const wxString& heading, wxListColumnFormat format, int width) {
    columns_.push_back(
        {heading, width < 0 ? kDefaultWidth : width, false, AlignmentOf(format), nullptr});
    AddViewColumn(columns_.size() - 1);
    return static_cast<long>(columns_.size()) - 1;
}

long ReportList::InsertColumn(long column, const wxString& heading, wxListColumnFormat format,
                              int width) {
    if (column < 0 || static_cast<size_t>(column) >= columns_.size())
        return AppendColumn(heading, format, width);
    columns_.insert(columns_.begin() + column, {heading, width < 0 ? kDefaultWidth : width, false,
                                                AlignmentOf(format), nullptr});
    for (Row& row : rows_)
        if (row.cells.size() > static_cast<size_t>(column))
            row.cells.insert(row.cells.begin() + column, wxString());
    RebuildViewColumns();
    return column;
}

void ReportList::AddViewColumn(size_t index) {
    Column& column = columns_[index];
    wxDataViewRenderer* renderer = nullptr;
    if (index == 0 && checkBoxes_)
        renderer =
            new wxDataViewToggleRenderer("bool", wxDATAVIEW_CELL_ACTIVATABLE, wxALIGN_CENTER);
    else
        renderer = new wxDataViewTextRenderer("string", wxDATAVIEW_CELL_INERT, column.align);
    int flags = column.fixed ? 0 : wxDATAVIEW_COL_RESIZABLE;
    if (column.width == 0)
        flags |= wxDATAVIEW_COL_HIDDEN;
    settingWidths_ = true;
    column.view =
        new wxDataViewColumn(column.heading, renderer, static_cast<unsigned>(index),
                             column.width > 0 ? column.width : kDefaultWidth, column.align, flags);
    wxDataViewCtrl::AppendColumn(column.view);
    settingWidths_ = false;
    // The list and its headings are one stop for Tab: the toolkit makes the
    // heading of a column that can be clicked a stop nobody sees focused,
    // and wxWidgets makes every heading clickable again after it is added.
    // Nothing sorts by a heading; its edge is still dragged.
    GtkTreeViewColumn* view = GTK_TREE_VIEW_COLUMN(column.view->GetGtkHandle());
    gtk_tree_view_column_set_clickable(view, FALSE);
    g_signal_connect(view, "notify::clickable", G_CALLBACK(ReportListPlatform::HeadingClickable),
                     nullptr);
}

void ReportList::RebuildViewColumns() {
    ClearColumns();
    for (size_t c = 0; c < columns_.size(); ++c)
        AddViewColumn(c);
}

int ReportList::GetColumnWidth(int column) const {
    if (column < 0 || static_cast<size_t>(column) >= columns_.size())
        return 0;
    return columns_[static_cast<size_t>(column)].width;
}

bool ReportList::SetColumnWidth(int column, int width) {
    if (column < 0 || static_cast<size_t>(column) >= columns_.size())
        return false;
    Column& c = columns_[static_cast<size_t>(column)];
    c.width = width < 0 ? kDefaultWidth : width;
    settingWidths_ = true;
    c.view->SetHidden(c.width == 0);
    if (c.width > 0)
        c.view->SetWidth(c.width);
    settingWidths_ = false;
    return true;
}

wxString ReportList::ColumnHeading(int column) const {
    if (column < 0 || static_cast<size_t>(column) >= columns_.size())
        return wxString();
    return columns_[static_cast<size_t>(column)].heading;
}

void ReportList::FixColumnWidth(int column) {
    if (column < 0 || static_cast<size_t>(column) >= columns_.size())
        return;
    columns_[static_cast<size_t>(column)].fixed = true;
    columns_[static_cast<size_t>(column)].view->SetResizeable(false);
}

int ReportList::ColumnsWidth() const {
    int total = 0;
    for (const Column& c : columns_)
        total += c.width;
    return total;
}

void ReportList::KeepColumnWidths(int slot) const {
    ColumnWidthTable& table = ContextOf(this).ColumnWidths();
    if (slot < 0 || static_cast<size_t>(slot) >= table.size())
        return;
    auto& widths = table[static_cast<size_t>(slot)];
    for (size_t c = 0; c < columns_.size() && c < widths.size(); ++c)
        widths[c] = columns_[c].width;
}

void ReportList::DeleteAllColumns() {
    ClearColumns();
    columns_.clear();
}

void ReportList::ClearAll() {
    DeleteAllItems();
    DeleteAllColumns();
}

long ReportList::GetItemCount() const {
    return source_ ? virtualCount_ : static_cast<long>(rows_.size());
}

long ReportList::InsertItem(long row, const wxString& text) {
    if (source_)
        return -1;
    row = std::clamp(row, 0L, static_cast<long>(rows_.size()));
    Row added;
    added.cells.push_back(text);
    rows_.insert(rows_.begin() + row, added);
    model_->RowInserted(static_cast<unsigned>(row));
    ShowEveryCheck();
    return row;
}

bool ReportList::SetItem(long row, int column, const wxString& text) {
    if (source_ || !ValidRow(row) || column < 0)
        return false;
    std::vector<wxString>& cells = rows_[static_cast<size_t>(row)].cells;
    if (cells.size() <= static_cast<size_t>(column))
        cells.resize(static_cast<size_t>(column) + 1);
    cells[static_cast<size_t>(column)] = text;
    model_->RowValueChanged(static_cast<unsigned>(row), static_cast<unsigned>(column));
    return true;
}

wxString ReportList::GetItemText(long row, int column) const {
    if (!ValidRow(row) || column < 0)
        return wxString();
    if (source_)
        return source_(row, column);
    const std::vector<wxString>& cells = rows_[static_cast<size_t>(row)].cells;
    return static_cast<size_t>(column) < cells.size() ? cells[static_cast<size_t>(column)]
                                                      : wxString();
}

bool ReportList::DeleteItem(long row) {
    if (source_ || !ValidRow(row))
        return false;
    rows_.erase(rows_.begin() + row);
    model_->RowDeleted(static_cast<unsigned>(row));
    ShowEveryCheck();
    SendListEvent(wxEVT_LIST_DELETE_ITEM, row);
    return true;
}

bool ReportList::DeleteAllItems() {
    rows_.clear();
    virtualCount_ = 0;
    model_->Reset(0);
    SendListEvent(wxEVT_LIST_DELETE_ALL_ITEMS, -1);
    return true;
}

void ReportList::EnsureVisible(long row) {
    if (ValidRow(row))
        wxDataViewCtrl::EnsureVisible(model_->GetItem(static_cast<unsigned>(row)));
}

void ReportList::RefreshItem(long row) {
    if (ValidRow(row))
        model_->RowChanged(static_cast<unsigned>(row));
}

void ReportList::SetRowSource(CellText text, CellColour colour) {
    rows_.clear();
    source_ = std::move(text);
    sourceColour_ = std::move(colour);
    virtualCount_ = 0;
    model_->Reset(0);
}

void ReportList::SetItemCount(long count) {
    if (!source_)
        return;
    virtualCount_ = std::max(0L, count);
    model_->Reset(static_cast<unsigned>(virtualCount_));
}

long ReportList::RowForSpace() const {
    const long current = CurrentRow();
    return current >= 0 ? current : SelectedRow();
}

long ReportList::RowOnEntry() const {
    return SelectedRow();
}

bool ReportList::EnableCheckBoxes(bool enable) {
    if (enable == checkBoxes_)
        return true;
    checkBoxes_ = enable;
    // Without boxes no check can be the selection: the keys' row is, drawn
    // and told as selected.
    if (!enable && checksAreSelection_)
        ShowOwnSelection();
    RebuildViewColumns();
    return true;
}

void ReportList::CheckItem(long row, bool check) {
    if (!checkBoxes_ || source_ || !ValidRow(row))
        return;
    Row& r = rows_[static_cast<size_t>(row)];
    if (r.checked == check)
        return;
    r.checked = check;
    ShowCheck(row);
    // A changed row, not a redrawn cell: the toolkit tells the reader the
    // box's new state only of a row that changed.
    model_->RowChanged(static_cast<unsigned>(row));
    SendListEvent(check ? wxEVT_LIST_ITEM_CHECKED : wxEVT_LIST_ITEM_UNCHECKED, row);
}

bool ReportList::IsItemChecked(long row) const {
    return checkBoxes_ && !source_ && ValidRow(row) && rows_[static_cast<size_t>(row)].checked;
}

void ReportList::ToggledByUser(long row) {
    CheckItem(row, !IsItemChecked(row));
}

void ReportList::SetItemTextColour(long row, const wxColour& colour) {
    if (source_ || !ValidRow(row) || rows_[static_cast<size_t>(row)].text == colour)
        return;
    rows_[static_cast<size_t>(row)].text = colour;
    model_->RowChanged(static_cast<unsigned>(row));
}

void ReportList::SetItemBackgroundColour(long row, const wxColour& colour) {
    if (source_ || !ValidRow(row) || rows_[static_cast<size_t>(row)].back == colour)
        return;
    rows_[static_cast<size_t>(row)].back = colour;
    model_->RowChanged(static_cast<unsigned>(row));
}

wxColour ReportList::GetItemTextColour(long row) const {
    if (source_ || !ValidRow(row) || !rows_[static_cast<size_t>(row)].text.IsOk())
        return GetForegroundColour();
    return rows_[static_cast<size_t>(row)].text;
}

wxColour ReportList::GetItemBackgroundColour(long row) const {
    if (source_ || !ValidRow(row) || !rows_[static_cast<size_t>(row)].back.IsOk())
        return GetBackgroundColour();
    return rows_[static_cast<size_t>(row)].back;
}

// The keyboard's row is the native list's cursor, asked of it directly:
// wxWidgets' own call also selects the row.
long ReportList::CurrentRow() const {
    GtkTreePath* path = nullptr;
    gtk_tree_view_get_cursor(GTK_TREE_VIEW(const_cast<ReportList*>(this)->GtkGetTreeView()), &path,
                             nullptr);
    if (!path)
        return -1;
    const long row = gtk_tree_path_get_depth(path) > 0 ? gtk_tree_path_get_indices(path)[0] : -1;
    gtk_tree_path_free(path);
    return ValidRow(row) ? row : -1;
}

void ReportList::SetCurrentRow(long row) {
    if (!ValidRow(row))
        return;
    GtkTreePath* path = gtk_tree_path_new_from_indices(static_cast<int>(row), -1);
    gtk_tree_view_set_cursor(GTK_TREE_VIEW(GtkGetTreeView()), path, nullptr, FALSE);
    gtk_tree_path_free(path);
}

long ReportList::SelectedRow() const {
    const wxDataViewItem item = GetSelection();
    return item.IsOk() ? static_cast<long>(model_->GetRow(item)) : -1;
}

long ReportList::RowReached() const {
    const long current = CurrentRow();
    return current >= 0 ? current : SelectedRow();
}

void ReportList::SelectRow(long row) {
    if (!ValidRow(row)) {
        UnselectAll();
        return;
    }
    const wxDataViewItem item = model_->GetItem(static_cast<unsigned>(row));
    selecting_ = true;
    SetCurrentRow(row);
    Select(item);
    selecting_ = false;
}

long ReportList::GetNextItem(long after, int geometry, int state) const {
    long row = -1;
    if (state & wxLIST_STATE_SELECTED)
        row = SelectedRow();
    else if (state & wxLIST_STATE_FOCUSED)
        row = CurrentRow();
    else
        row = after + 1 < GetItemCount() ? after + 1 : -1;
    return row > after ? row : -1;
}

bool ReportList::SetItemState(long row, long state, long mask) {
    if (!ValidRow(row))
        return false;
    const wxDataViewItem item = model_->GetItem(static_cast<unsigned>(row));
    // The toolkit's own word on these changes would come once per step.
    selecting_ = true;
    if (mask & wxLIST_STATE_FOCUSED && state & wxLIST_STATE_FOCUSED)
        SetCurrentRow(row);
    if (mask & wxLIST_STATE_SELECTED && state & wxLIST_STATE_SELECTED)
        Select(item);
    else if (mask & wxLIST_STATE_SELECTED)
        Unselect(item);
    selecting_ = false;
    if (mask & wxLIST_STATE_SELECTED) {
        if (state & wxLIST_STATE_SELECTED) {
            // As the user's choice would: the host hears of it.
            SendListEvent(wxEVT_LIST_ITEM_SELECTED, row);
        }
    }
    return true;
}

bool ReportList::GetItemRect(long row, wxRect& rect) const {
    if (!ValidRow(row))
        return false;
    rect = wxDataViewCtrl::GetItemRect(model_->GetItem(static_cast<unsigned>(row)));
    return !rect.IsEmpty();
}

bool ReportList::GetSubItemRect(long row, long column, wxRect& rect) const {
    if (!ValidRow(row) || column < 0 || static_cast<size_t>(column) >= columns_.size())
        return false;
    rect = wxDataViewCtrl::GetItemRect(model_->GetItem(static_cast<unsigned>(row)),
                                       columns_[static_cast<size_t>(column)].view);
    return !rect.IsEmpty();
}

long ReportList::HitTest(const wxPoint& point, int& flags, long* column) const {
    wxDataViewItem item;
    wxDataViewColumn* view = nullptr;
    wxDataViewCtrl::HitTest(point, item, view);
    if (column) {
        *column = -1;
        for (size_t c = 0; c < columns_.size(); ++c)
            if (columns_[c].view == view)
                *column = static_cast<long>(c);
    }
    flags = item.IsOk() ? wxLIST_HITTEST_ONITEM : wxLIST_HITTEST_NOWHERE;
    return item.IsOk() ? static_cast<long>(model_->GetRow(item)) : -1;
}

void ReportList::SendListEvent(wxEventType type, long row, int column) {
    wxListEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetIndex(row);
    event.SetColumn(column);
    event.m_item.SetId(row);
    ProcessWindowEvent(event);
}

void ReportList::NoteWidthsBeforeDrag() {
    headerPressed_ = true;
    widthsBeforeDrag_.clear();
    for (const Column& c : columns_)
        widthsBeforeDrag_.push_back(
            gtk_tree_view_column_get_width(GTK_TREE_VIEW_COLUMN(c.view->GetGtkHandle())));
}

void ReportList::TakeDraggedWidths() {
    headerPressed_ = false;
    if (widthsBeforeDrag_.size() != columns_.size())
        return;
    // The toolkit gives the last shown column the list's spare width: it
    // counts as dragged only when no other column was.
    std::vector<size_t> changed;
    size_t lastShown = columns_.size();
    for (size_t c = 0; c < columns_.size(); ++c) {
        if (columns_[c].width == 0)
            continue;
        lastShown = c;
        const int now =
            gtk_tree_view_column_get_width(GTK_TREE_VIEW_COLUMN(columns_[c].view->GetGtkHandle()));
        if (now != widthsBeforeDrag_[c] && !columns_[c].fixed)
            changed.push_back(c);
    }
    if (changed.size() > 1)
        changed.erase(std::remove(changed.begin(), changed.end(), lastShown), changed.end());
    for (size_t c : changed) {
        columns_[c].width =
            gtk_tree_view_column_get_width(GTK_TREE_VIEW_COLUMN(columns_[c].view->GetGtkHandle()));
        SendListEvent(wxEVT_LIST_COL_END_DRAG, -1, static_cast<int>(c));
    }
}

bool ReportList::CellValue(long row, unsigned column, wxVariant& value) const {
    if (!ValidRow(row))
        return false;
    if (column == 0 && checkBoxes_) {
        value = IsItemChecked(row);
        return true;
    }
    value = GetItemText(row, static_cast<int>(column));
    return true;
}

bool ReportList::CellColours(long row, unsigned column, wxDataViewItemAttr& attr) const {
    if (!ValidRow(row))
        return false;
    if (source_) {
        const wxColour colour =
            sourceColour_ ? sourceColour_(row, static_cast<int>(column)) : wxColour();
        if (!colour.IsOk())
            return false;
        attr.SetColour(colour);
        return true;
    }
    const Row& r = rows_[static_cast<size_t>(row)];
    if (r.text.IsOk())
        attr.SetColour(r.text);
    if (r.back.IsOk())
        attr.SetBackgroundColour(r.back);
    return r.text.IsOk() || r.back.IsOk();
}

} // namespace qv
