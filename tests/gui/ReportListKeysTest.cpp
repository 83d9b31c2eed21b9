// Every kind of list keeps one set of rules, given by keys and clicks on the
// display: Tab, or the key of the label over the list, puts the keys on the
// row the list reached before (the first where none was) and Down goes on
// from it; Space and a
// click on a box toggle it, each click of a double click too, and never open
// the row; Enter never toggles a box: it opens the row where the list has an
// editor and presses the window's default button elsewhere, unless that
// button closes the window; a double click on any other cell opens the row.
// What is drawn as chosen, read from the screen, is what the commands take:
// the ticked rows of a list whose boxes are the choice (the keys' row there
// only framed), the keys' row elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <gtk/gtk.h>

#include "tests/gui/DisplayInput.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "ui/Accessible.h"
#include "ui/ListBindings.h"
#include "ui/QVListCtrl.h"
#include "ui/ReportList.h"

namespace qv {
namespace {

constexpr int kRows = 5;

enum class Kind { Plain, Boxes, CheckMarks };

struct Case {
    const char* what;
    Kind kind;
    bool editor;             // the host opens a row on a double click and on Enter
    int defaultId = wxID_OK; // the window's default button
};

class ReportListKeysTest : public ::testing::TestWithParam<Case> {
protected:
    wxFrame* frame = nullptr;
    wxButton* before = nullptr;
    wxStaticText* label = nullptr; // over the list, with a key
    ReportList* list = nullptr;
    std::vector<long> opened;
    int defaultPressed = 0;
    test::DisplayInput input;

    void SetUp() override {
        const Case& c = GetParam();
        frame = new wxFrame(nullptr, wxID_ANY, "list keys", wxPoint(0, 0), wxSize(460, 320));
        // A panel walks the Tab key through its controls, as a dialog does.
        auto* panel = new wxPanel(frame);
        before = new wxButton(panel, wxID_ANY, "Action");
        list = NewList(panel);
        label = new wxStaticText(panel, wxID_ANY, "&Items");
        auto* ok = new wxButton(panel, c.defaultId, c.defaultId == wxID_OK ? "OK" : "Close");
        frame->SetDefaultItem(ok);
        ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++defaultPressed; });
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(before);
        column->Add(label);
        column->Add(list, 1, wxEXPAND);
        column->Add(ok);
        panel->SetSizer(column);
        TieLabel(label, list);
        if (c.editor) {
            auto open = [this](long row) { opened.push_back(row); };
            BindRowEditor(frame, list, open);
            if (auto* checks = dynamic_cast<CQVListCtrl*>(list))
                BindEnterOpensRow(checks, open);
            else
                BindEnterOpensRow(list, open);
        }
        ASSERT_TRUE(test::ActivateWindow(frame));
        ASSERT_TRUE(test::AwaitShown(list));
        test::RunPendingEvents();
    }
    void TearDown() override {
        frame->Destroy();
        test::RunPendingEvents();
    }
    // A list of the case's kind with its columns and rows.
    ReportList* NewList(wxWindow* parent) const {
        ReportList* made = GetParam().kind == Kind::CheckMarks ? new CQVListCtrl(parent, wxID_ANY)
                                                               : new ReportList(parent, wxID_ANY);
        // Column 0 holds the box where there are boxes.
        made->AppendColumn(wxString(), wxLIST_FORMAT_CENTRE, 40);
        made->AppendColumn("Name", wxLIST_FORMAT_LEFT, 150);
        made->AppendColumn("Place", wxLIST_FORMAT_LEFT, 150);
        if (GetParam().kind == Kind::Boxes)
            made->EnableCheckBoxes(true);
        AddRows(made);
        return made;
    }
    static void AddRows(ReportList* to) {
        for (int r = 0; r < kRows; ++r) {
            to->InsertItem(r, wxString());
            to->SetItem(r, 1, wxString::Format("Meter %d", r + 1));
            to->SetItem(r, 2, wxString::Format("Hall %c", 'A' + r));
        }
    }
    // The row the list reached, without the keys on it: the one checked
    // where the boxes choose, else the selected one.
    void Reach(ReportList* on, long row) const {
        if (BoxesChoose())
            on->CheckItem(row, true);
        else
            on->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    std::string Checked() const {
        std::string s;
        for (int r = 0; r < kRows; ++r)
            s += list->IsItemChecked(r) ? 'X' : '.';
        return s;
    }
    bool HasBoxes() const { return list->HasCheckBoxes(); }
    bool BoxesChoose() const { return GetParam().kind == Kind::CheckMarks; }
    // The rows the commands take: the ticked ones where the boxes are the
    // choice, else the keys' row.
    std::string Chosen() const {
        if (BoxesChoose())
            return Checked();
        std::string s(kRows, '.');
        if (list->CurrentRow() >= 0)
            s[static_cast<size_t>(list->CurrentRow())] = 'X';
        return s;
    }
    // The rows drawn in a selection's colours, read from the screen: 'X'
    // where the far end of a row's last cell (past its text) stands apart
    // from the list's own background below the rows. Read from the native
    // list's window, where its rows are drawn.
    std::string DrawnChosen() const {
        GtkTreeView* tree = GTK_TREE_VIEW(list->GtkGetTreeView());
        GdkWindow* bin = gtk_tree_view_get_bin_window(tree);
        GtkTreeViewColumn* last = gtk_tree_view_get_column(tree, 2);
        if (!bin || !last)
            return "?";
        const auto area = [&](int row) {
            GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
            GdkRectangle r{};
            gtk_tree_view_get_background_area(tree, path, last, &r);
            gtk_tree_path_free(path);
            return r;
        };
        const GdkRectangle foot = area(kRows - 1);
        const int x = foot.x + foot.width - 8;
        const int height = foot.y + foot.height + 16;
        GdkPixbuf* shot = gdk_pixbuf_get_from_window(bin, 0, 0, x + 1, height);
        if (!shot)
            return "?";
        const auto at = [&](int px, int py) {
            const guchar* p = gdk_pixbuf_get_pixels(shot) + py * gdk_pixbuf_get_rowstride(shot) +
                              px * gdk_pixbuf_get_n_channels(shot);
            return wxColour(p[0], p[1], p[2]);
        };
        const wxColour back = at(x, height - 4);
        std::string s;
        for (int r = 0; r < kRows; ++r) {
            const GdkRectangle cell = area(r);
            const wxColour c = at(x, cell.y + cell.height / 2);
            const int apart = std::abs(c.Red() - back.Red()) + std::abs(c.Green() - back.Green()) +
                              std::abs(c.Blue() - back.Blue());
            s += apart > 90 ? 'X' : '.';
        }
        g_object_unref(shot);
        return s;
    }
    // Once painted, the rows drawn as chosen are those the commands take.
    void ExpectDrawnAsChosen(const std::string& step) {
        std::string drawn;
        EXPECT_TRUE(test::PumpUntil([&] { return (drawn = DrawnChosen()) == Chosen(); }, 3000))
            << step << ": rows drawn chosen " << drawn << ", the commands take " << Chosen();
    }
    void Key(int key) {
        input.Char(key);
        test::AwaitInputHandled();
    }
    wxPoint CellMiddle(long row, int column) const {
        wxRect cell;
        EXPECT_TRUE(list->GetSubItemRect(row, column, cell));
        return list->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2);
    }
    wxPoint Box(long row) const { return CellMiddle(row, 0); }
};

TEST_P(ReportListKeysTest, KeysAndClicksFollowTheListRules) {
    const Case& c = GetParam();
    // Tab from the control before it: the keys arrive on row 1, shown
    // selected, and Down goes on to row 2.
    ASSERT_TRUE(test::FocusControl(before));
    Key(WXK_TAB);
    ASSERT_TRUE(test::PumpUntil([&] { return list->HasFocus(); })) << "Tab did not reach the list";
    EXPECT_TRUE(test::PumpUntil([&] { return list->CurrentRow() == 0; }))
        << "the keys are on row " << list->CurrentRow();
    if (BoxesChoose()) {
        EXPECT_EQ(list->SelectedRow(), -1) << "the keys' row is selected, though not ticked";
    } else {
        EXPECT_EQ(list->SelectedRow(), list->CurrentRow()) << "the keys' row is not selected";
    }
    ExpectDrawnAsChosen("Tab");
    Key(WXK_DOWN);
    EXPECT_TRUE(test::PumpUntil([&] { return list->CurrentRow() == 1; }))
        << "Down went to row " << list->CurrentRow();
    EXPECT_EQ(list->SelectedRow(), list->CurrentRow());
    ExpectDrawnAsChosen("Down");
    // The list and its headings are one stop: Shift+Tab goes back to the
    // control before it, and Tab comes back to the same row.
    input.KeyDown(WXK_SHIFT);
    input.Char(WXK_TAB);
    input.KeyUp(WXK_SHIFT);
    test::AwaitInputHandled();
    EXPECT_TRUE(test::PumpUntil([&] { return before->HasFocus(); }))
        << "Shift+Tab stopped at a place nobody sees";
    Key(WXK_TAB);
    EXPECT_TRUE(test::PumpUntil([&] { return list->HasFocus() && list->CurrentRow() == 1; }))
        << "Tab came back to row " << list->CurrentRow();

    // Enter toggles no box: it opens the row drawn as chosen, or presses the
    // default button, never one that closes the window.
    std::string boxes = Checked();
    ExpectDrawnAsChosen("before Enter");
    Key(WXK_RETURN);
    if (c.defaultId != wxID_OK) {
        // A key after it, seen handled, says Enter was handled before it.
        Key(WXK_DOWN);
        EXPECT_TRUE(test::PumpUntil([&] { return list->CurrentRow() == 2; }));
        EXPECT_EQ(defaultPressed, 0) << "Enter in the list pressed the window's Close";
    } else if (c.editor) {
        EXPECT_TRUE(test::PumpUntil([&] { return !opened.empty(); })) << "Enter opened no row";
        EXPECT_EQ(opened, std::vector<long>{1});
        EXPECT_EQ(defaultPressed, 0) << "Enter pressed the default button as well";
    } else {
        EXPECT_TRUE(test::PumpUntil([&] { return defaultPressed == 1; }))
            << "Enter did not press the default button";
        EXPECT_TRUE(opened.empty());
    }
    test::RunPendingEvents();
    EXPECT_EQ(Checked(), boxes) << "Enter toggled a box";
    opened.clear();

    // Space toggles the keys' row's box, and opens nothing.
    Key(WXK_SPACE);
    if (HasBoxes())
        boxes[1] = boxes[1] == 'X' ? '.' : 'X';
    EXPECT_TRUE(test::PumpUntil([&] { return Checked() == boxes; }, 3000))
        << "Space: " << Checked() << ", expected " << boxes;
    test::RunPendingEvents();
    EXPECT_TRUE(opened.empty()) << "Space opened a row";
    ExpectDrawnAsChosen("Space");

    if (!HasBoxes() && c.kind != Kind::CheckMarks) {
        // A double click on a row's first cell opens it.
        input.MouseMove(CellMiddle(3, 0));
        input.MouseDblClick();
        if (c.editor) {
            EXPECT_TRUE(test::PumpUntil([&] { return opened == std::vector<long>{3}; }));
        }
        return;
    }
    // A click on a box toggles it alone; a double click toggles it by each
    // click and never opens the row.
    boxes = Checked();
    input.MouseMove(Box(3));
    input.MouseClick();
    boxes[3] = boxes[3] == 'X' ? '.' : 'X';
    EXPECT_TRUE(test::PumpUntil([&] { return Checked() == boxes; }, 3000))
        << "a click on the box: " << Checked() << ", expected " << boxes;
    EXPECT_TRUE(test::PumpUntil([&] { return list->CurrentRow() == 3; }))
        << "the keys did not follow the click to its row";
    ExpectDrawnAsChosen("a click on a box");
    // A new place, so the double click is not taken with the click before.
    input.MouseMove(Box(2));
    input.MouseDblClick();
    test::AwaitInputHandled();
    test::RunPendingEvents();
    EXPECT_TRUE(test::PumpUntil([&] { return Checked() == boxes; }, 3000))
        << "a double click on a box: " << Checked() << ", expected " << boxes;
    EXPECT_TRUE(opened.empty()) << "a double click on a box opened its row";
    ExpectDrawnAsChosen("a double click on a box");
    // On any other cell a double click opens the row.
    input.MouseMove(CellMiddle(4, 1));
    input.MouseDblClick();
    if (c.editor) {
        EXPECT_TRUE(test::PumpUntil([&] { return opened == std::vector<long>{4}; }))
            << "a double click on a row's text opened " << opened.size() << " rows";
    }
}

// The keys arrive on the row the list reached before (its selected row, or
// in a list whose boxes choose, its first checked one), by Tab as by the key
// of the label over the list, and in a window that opens with the keys on
// the list (where the toolkit sets no row of its own), never on the first
// row instead.
TEST_P(ReportListKeysTest, TheKeysArriveOnTheRowReachedBefore) {
    {
        auto* opening = new wxFrame(nullptr, wxID_ANY, "opening", wxPoint(0, 0), wxSize(460, 320));
        ReportList* first = NewList(new wxPanel(opening));
        first->GetParent()->SetSizer(new wxBoxSizer(wxVERTICAL));
        first->GetParent()->GetSizer()->Add(first, 1, wxEXPAND);
        Reach(first, 3);
        first->SetFocus();
        EXPECT_TRUE(test::ActivateWindow(opening));
        EXPECT_TRUE(test::PumpUntil([&] { return first->HasFocus() && first->CurrentRow() >= 0; }))
            << "the window opened without the keys on a row";
        EXPECT_EQ(first->CurrentRow(), 3) << "the window opened with the keys on row "
                                          << first->CurrentRow() << ", not on the one reached";
        opening->Destroy();
        test::RunPendingEvents();
        ASSERT_TRUE(test::ActivateWindow(frame));
    }
    enum class Way { Tab, LabelKey };
    for (const Way way : {Way::Tab, Way::LabelKey}) {
        const std::string how = way == Way::Tab ? "Tab" : "the label's key";
        // New rows, without the keys' row of an earlier visit.
        list->DeleteAllItems();
        AddRows(list);
        test::RunPendingEvents();
        ASSERT_EQ(list->CurrentRow(), -1) << how;
        Reach(list, 3);
        ASSERT_TRUE(test::FocusControl(before)) << how;
        ASSERT_EQ(list->CurrentRow(), -1) << how;
        if (way == Way::Tab)
            Key(WXK_TAB);
        else {
            input.Char('i', wxMOD_ALT);
            test::AwaitInputHandled();
        }
        // The key is handled: the keys are where it put them.
        test::RunPendingEvents();
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(frame->GetHandle()));
        ASSERT_EQ(focus, list->GtkGetTreeView())
            << how << " put the keys "
            << (focus == list->GetHandle() ? "on the list's frame" : "off the list");
        EXPECT_TRUE(test::PumpUntil([&] { return list->CurrentRow() >= 0; }))
            << how << " did not put the keys on a row";
        EXPECT_EQ(list->CurrentRow(), 3) << how << " put the keys on another row";
        ExpectDrawnAsChosen(how);
    }
}

const Case kCases[] = {
    {"plain", Kind::Plain, true},
    {"plain_no_editor", Kind::Plain, false},
    {"boxes", Kind::Boxes, true},
    {"boxes_no_editor", Kind::Boxes, false},
    {"check_marks", Kind::CheckMarks, true},
    {"check_marks_no_editor", Kind::CheckMarks, false},
    // A tool window's list (the monitor's): its default button closes it.
    {"tool_window", Kind::Plain, false, wxID_CLOSE},
};

INSTANTIATE_TEST_SUITE_P(EveryKind, ReportListKeysTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.what);
                         });

} // namespace
} // namespace qv
