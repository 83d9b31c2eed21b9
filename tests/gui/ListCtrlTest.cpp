// The check-box list: clicks, modifier clicks and Up/Down against the check
// marks, with the list's own selection on the keyboard's row alone.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include "tests/gui/DisplayInput.h"
#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "ui/QVListCtrl.h"
#include "ui/ReadableColours.h"

namespace qv {
namespace {

constexpr int kRows = 10;

// One thing the user does: a click (with modifiers held) in a row and
// column, a click on a row's check box or below the rows, a key pressed and
// released, or a key held down until the case ends.
struct Step {
    enum Kind { Click, Box, Below, Key, Hold } kind;
    int row = 0; // or the key code
    int column = 0;
    int modifiers = wxMOD_NONE;
};
Step At(int row, int column, int modifiers = wxMOD_NONE) {
    return {Step::Click, row, column, modifiers};
}
Step BoxOf(int row) {
    return {Step::Box, row};
}
Step Below() {
    return {Step::Below};
}
Step Press(int key) {
    return {Step::Key, key};
}
Step Hold(int key) {
    return {Step::Hold, key};
}

class ListCtrlTest : public ::testing::Test {
protected:
    wxGUIEventLoop loop;
    wxEventLoopActivator active{&loop};
    wxFrame* frame = nullptr;
    CQVListCtrl* list = nullptr;
    test::DisplayInput sim;
    std::vector<int> held;

    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "list", wxPoint(0, 0), wxSize(500, 420));
        // Another control to lose the focus to, as on a page.
        auto* button = new wxButton(frame, 3, "Action");
        list = new CQVListCtrl(frame, 1108);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(button);
        column->Add(list, 1, wxEXPAND);
        frame->SetSizer(column);
        for (int c = 0; c < 3; ++c)
            list->InsertColumn(c, wxString::Format("Column %d", c), wxLIST_FORMAT_LEFT, 110);
        Fill();
        // Settled first: an activation arriving in the middle of a case moves
        // the focus, and the list's own current row with it.
        ASSERT_TRUE(test::FocusControl(list));
        ASSERT_TRUE(test::PumpUntil([this] { return Area()->GetSize().y > 200; }));
    }
    void TearDown() override {
        frame->Destroy();
        test::RunPendingEvents();
    }

    // A reload, as the pages do it.
    void Fill(const std::string& checked = std::string(kRows, '.')) {
        list->DeleteAllItems();
        for (int r = 0; r < kRows; ++r) {
            list->InsertItem(r, wxString::Format("Row %d", r));
            list->SetItem(r, 1, "value");
            list->SetItem(r, 2, "text");
            if (checked[r] == 'X')
                list->CheckItem(r, true);
        }
        // The list lays its new rows out before a hand can reach them.
        test::RunPendingEvents();
    }
    // The platform's list is one window, its header inside it.
    wxWindow* Area() const { return list; }
    wxPoint ToArea(wxPoint inList) const {
        return Area()->ScreenToClient(list->ClientToScreen(inList));
    }
    wxRect Cell(int row, int column) const {
        wxRect r;
        EXPECT_TRUE(list->GetSubItemRect(row, column, r));
        return r;
    }
    // Row cells away from the check box, the box itself, and below the last row.
    wxPoint CellPoint(int row, int column) const {
        const wxRect r = Cell(row, column);
        return ToArea(wxPoint(r.GetRight() - 10, r.y + r.height / 2));
    }
    wxPoint BoxPoint(int row) const {
        const wxRect r = Cell(row, 0);
        const wxSize box = wxRendererNative::Get().GetCheckBoxSize(Area());
        return ToArea(wxPoint(r.x + 5 + box.x / 2, r.y + r.height / 2));
    }
    wxPoint BelowPoint() const {
        const wxRect r = Cell(kRows - 1, 1);
        return ToArea(wxPoint(r.x + 10, r.GetBottom() + 30));
    }

    // Everything goes through the display, as a user's hand does.
    void Click(wxPoint inArea, int modifiers = wxMOD_NONE) {
        if (modifiers & wxMOD_CONTROL)
            sim.KeyDown(WXK_CONTROL);
        if (modifiers & wxMOD_SHIFT)
            sim.KeyDown(WXK_SHIFT);
        sim.MouseMove(Area()->ClientToScreen(inArea));
        sim.MouseClick();
        if (modifiers & wxMOD_SHIFT)
            sim.KeyUp(WXK_SHIFT);
        if (modifiers & wxMOD_CONTROL)
            sim.KeyUp(WXK_CONTROL);
    }
    void Do(const Step& s) {
        switch (s.kind) {
        case Step::Click:
            Click(CellPoint(s.row, s.column), s.modifiers);
            break;
        case Step::Box:
            Click(BoxPoint(s.row));
            break;
        case Step::Below:
            Click(BelowPoint());
            break;
        case Step::Key:
            sim.Char(s.row);
            break;
        case Step::Hold:
            sim.KeyDown(s.row);
            held.push_back(s.row);
            break;
        }
        test::AwaitInputHandled();
    }
    // Lets go of the keys still held, so the next case starts with none.
    void LetGo() {
        for (int key : held)
            sim.KeyUp(key);
        held.clear();
        test::AwaitInputHandled();
    }
    // Runs the steps, then waits until the list shows `checked` with the
    // anchor on `anchor`; false when it never did.
    bool Reaches(const std::vector<Step>& steps, const std::string& checked, long anchor) {
        for (const Step& s : steps)
            Do(s);
        LetGo();
        return test::PumpUntil([&] { return Checked() == checked && list->Anchor() == anchor; },
                               3000);
    }

    std::string Checked() const {
        std::string s;
        for (int r = 0; r < list->GetItemCount(); ++r)
            s += list->IsItemChecked(r) ? 'X' : '.';
        return s;
    }
    // The check marks show in the highlight colours and are the list's own
    // selection, row for row, so a screen reader speaks a row as selected
    // only while it is ticked; the keyboard's row is the anchor.
    void ExpectOnlyCheckMarksShow(const std::string& where) const {
        const std::vector<int> ticked = list->CheckedRows();
        EXPECT_EQ(list->GetSelectedItemsCount(), static_cast<int>(ticked.size())) << where;
        GtkTreeSelection* selection =
            gtk_tree_view_get_selection(GTK_TREE_VIEW(list->GtkGetTreeView()));
        for (int r : ticked) {
            GtkTreePath* path = gtk_tree_path_new_from_indices(r, -1);
            EXPECT_TRUE(gtk_tree_selection_path_is_selected(selection, path))
                << where << " row " << r;
            gtk_tree_path_free(path);
        }
        if (list->Anchor() >= 0) {
            EXPECT_EQ(list->CurrentRow(), list->Anchor()) << where;
        }
        const wxColour back = CheckedRowColours().back;
        const wxColour text = CheckedRowColours().text;
        for (int r = 0; r < list->GetItemCount(); ++r) {
            if (list->IsItemChecked(r)) {
                EXPECT_EQ(list->GetItemBackgroundColour(r), back) << where << " row " << r;
                EXPECT_EQ(list->GetItemTextColour(r), text) << where << " row " << r;
            } else {
                EXPECT_NE(list->GetItemBackgroundColour(r), back) << where << " row " << r;
            }
        }
    }
};

TEST_F(ListCtrlTest, ClicksAndArrowKeysMoveTheCheckMarks) {
    struct Case {
        const char* what;
        std::string before;
        std::vector<Step> steps;
        std::string after;
        long anchor;
    };
    const int ctrl = wxMOD_CONTROL, shift = wxMOD_SHIFT;
    const Case cases[] = {
        {"plain click in the second column", "X.X....X..", {At(5, 1)}, ".....X....", 5},
        {"plain click in the last column", "XXXXXXXXXX", {At(3, 2)}, "...X......", 3},
        {"ctrl+click unchecks only that row", "...XXX....", {At(4, 1, ctrl)}, "...X.X....", 4},
        {"ctrl+click adds a row", "X.........", {At(6, 2, ctrl)}, "X.....X...", 6},
        {"shift+click checks the range and keeps the rest",
         ".........X",
         {At(2, 1, ctrl), At(6, 1, shift)},
         "..XXXXX..X",
         6},
        {"shift+click inside the range adds nothing, moves the anchor",
         ".........X",
         {At(2, 1, ctrl), At(6, 1, shift), At(4, 2, shift)},
         "..XXXXX..X",
         4},
        {"shift+click above the anchor",
         "..........",
         {At(7, 1), At(3, 2, shift)},
         "...XXXXX..",
         3},
        {"shift+click without an anchor is a plain click",
         "XX........",
         {At(5, 1, shift)},
         ".....X....",
         5},
        {"after a first-column click shift+click is a plain click",
         "..........",
         {At(3, 1), At(7, 0), At(5, 1, shift)},
         ".....X....",
         5},
        {"the box of a row toggles it", "..........", {At(1, 1), BoxOf(4)}, ".X..X.....", -1},
        {"the box of a checked row unchecks it",
         "..........",
         {At(1, 1), BoxOf(1)},
         "..........",
         -1},
        {"a click below the rows forgets the anchor",
         "..........",
         {At(2, 1), Below()},
         "..X.......",
         -1},
        {"Down without an anchor checks row 0 alone",
         "...X.....X",
         {Press(WXK_DOWN)},
         "X.........",
         0},
        {"Up on row 0 changes nothing", "..........", {At(0, 1), Press(WXK_UP)}, "X.........", 0},
        {"Down on the last row changes nothing",
         "..........",
         {At(9, 1), Press(WXK_DOWN)},
         ".........X",
         9},
        {"Down leaves one mark below the anchor",
         "..........",
         {At(2, 1, ctrl), At(6, 1, ctrl), Press(WXK_DOWN)},
         ".......X..",
         7},
        {"Up twice", "..........", {At(5, 1), Press(WXK_UP), Press(WXK_UP)}, "...X......", 3},
        {"Ctrl pressed earlier does not make a plain click a toggle",
         "..........",
         {At(2, 1), Press(WXK_CONTROL), At(5, 1)},
         ".....X....",
         5},
        {"Shift still held after another key's release makes a range",
         "..........",
         {At(2, 1), Hold(WXK_SHIFT), Press('b'), At(5, 1, shift)},
         "..XXXX....",
         5},
    };
    for (const Case& c : cases) {
        Fill(c.before);
        EXPECT_TRUE(Reaches(c.steps, c.after, c.anchor))
            << c.what << ": " << Checked() << ", anchor " << list->Anchor() << "; expected "
            << c.after << ", anchor " << c.anchor;
        ExpectOnlyCheckMarksShow(c.what);
    }
}

TEST_F(ListCtrlTest, DoubleClickStillReachesTheHost) {
    long activated = -1;
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [&](wxListEvent& e) { activated = e.GetIndex(); });
    sim.MouseMove(Area()->ClientToScreen(CellPoint(3, 1)));
    sim.MouseDblClick();
    EXPECT_TRUE(test::PumpUntil([&] { return activated == 3; })) << activated;
    EXPECT_EQ(Checked(), "...X......");
    ExpectOnlyCheckMarksShow("double click");
}

TEST_F(ListCtrlTest, ReloadAndUncheckAllLeaveNoMarkOrAnchor) {
    EXPECT_TRUE(Reaches({At(4, 1)}, "....X.....", 4));
    list->CheckAll();
    EXPECT_EQ(Checked(), "XXXXXXXXXX");
    list->UncheckAll();
    EXPECT_EQ(Checked(), "..........");
    ExpectOnlyCheckMarksShow("unchecked");
    Fill();
    EXPECT_EQ(list->Anchor(), -1);
    EXPECT_TRUE(Reaches({Press(WXK_DOWN)}, "X.........", 0)) << Checked();
}

// The same through the display server: real buttons, real modifier keys.
TEST_F(ListCtrlTest, RealMouseAndKeyboard) {
    auto clickAt = [&](wxPoint inArea) {
        sim.MouseMove(Area()->ClientToScreen(inArea));
        sim.MouseClick();
    };
    clickAt(CellPoint(2, 1));
    EXPECT_TRUE(test::PumpUntil([&] { return Checked() == "..X......."; })) << Checked();

    sim.KeyDown(WXK_SHIFT);
    sim.Char('b');
    clickAt(CellPoint(5, 2));
    EXPECT_TRUE(test::PumpUntil([&] { return Checked() == "..XXXX...."; })) << Checked();
    sim.KeyUp(WXK_SHIFT);

    sim.KeyDown(WXK_CONTROL);
    clickAt(CellPoint(3, 1));
    EXPECT_TRUE(test::PumpUntil([&] { return Checked() == "..X.XX...."; })) << Checked();
    sim.KeyUp(WXK_CONTROL);

    clickAt(BoxPoint(8));
    EXPECT_TRUE(test::PumpUntil([&] { return Checked() == "..X.XX..X."; })) << Checked();

    // The keys are on the row whose box was clicked, and go on from it.
    sim.Char(WXK_DOWN);
    EXPECT_TRUE(test::PumpUntil([&] { return Checked() == ".........X"; })) << Checked();
    // Down again at the last row keeps the mark and the focus.
    sim.Char(WXK_DOWN);
    sim.Char(WXK_HOME);
    EXPECT_TRUE(test::PumpUntil([&] { return Checked() == "X........."; })) << Checked();
    sim.Char(WXK_DOWN);
    EXPECT_TRUE(test::PumpUntil([&] { return Checked() == ".X........"; })) << Checked();
    // Up twice: the second press at the first row keeps the mark and the focus.
    sim.Char(WXK_UP);
    sim.Char(WXK_UP);
    sim.Char(WXK_DOWN);
    EXPECT_TRUE(test::PumpUntil([&] { return Checked() == ".X........"; })) << Checked();
    EXPECT_TRUE(list->HasFocus() || Area()->HasFocus());
    ExpectOnlyCheckMarksShow("real input");
}

} // namespace
} // namespace qv
