// The dialog and page bases: what a dialog keeps, and the page's list
// layout, keys and right-button menu, driven through the display server.
#include <gtest/gtest.h>

#include "tests/gui/DisplayInput.h"
#include <set>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "app/QuorvelApp.h"
#include "document/CommandIds.h"
#include "document/QuorvelDoc.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "ui/DlgBase.h"
#include "ui/Messages.h"
#include "ui/PageBase.h"
#include "ui/QVListCtrl.h"
#include "ui/WindowContext.h"

namespace qv {
namespace {

// A frame that hands its windows a context of its own, as the main window does.
class ContextFrame : public wxFrame, public WindowContextHolder {
public:
    // The context is handed to WindowContextHolder, so a dialog parented to this frame can read
    // the code page set on it rather than the program's own.
    explicit ContextFrame(const WindowContext& context)
        : wxFrame(nullptr, wxID_ANY, "frame"), WindowContextHolder(context) {}
};

TEST(DlgBaseTest, KeepsOwnerParentAndTheCodePageOfItsConstruction) {
    // The document and the frame's context both carry 936, so a dialog can only report 936 if it
    // took the value from its owner or parent chain.
    CQuorvelDoc doc(936);
    WindowContext context = wxGetApp().Context();
    context.codePage = 936;
    ContextFrame frame(context);
    // Owner and parent are given separately: this one is owned by the document, the next by
    // another dialog, and the last two by nothing.
    CDlgBase editor(333, &doc, &frame);
    CDlgBase pane(442, &editor, &editor);
    CDlgBase lanLink(354, nullptr, &frame);
    // With neither owner nor parent, nothing carries the 936 context, so this dialog is expected
    // to fall back to the program's own code page.
    CDlgBase alone(354, nullptr, nullptr);
    CPageBase page(&doc, &frame);
    EXPECT_EQ(page.CodePage, 936u);
    EXPECT_EQ(editor.CodePage, 936u);
    EXPECT_EQ(pane.CodePage, 936u);
    EXPECT_EQ(lanLink.CodePage, 936u);
    EXPECT_EQ(alone.CodePage, wxGetApp().codePage); // the program's context
    // Owner names either a document or a holder, not both: a dialog owned by a dialog reports no
    // document, and a null owner reads as none.
    EXPECT_EQ(editor.Owner.Document(), &doc);
    EXPECT_EQ(pane.Owner.Holder(), &editor);
    EXPECT_EQ(pane.Owner.Document(), nullptr);
    EXPECT_TRUE(lanLink.Owner.IsNone());
    // Parent is kept as given and is also the wx parent window.
    EXPECT_EQ(editor.Parent, &frame);
    EXPECT_EQ(editor.GetParent(), &frame);
    EXPECT_EQ(pane.GetParent(), &editor);
}

// A page in a dialog with a default button and a Cancel button, so that a
// key leaking out of the page would show.
class PageBaseTest : public ::testing::Test {
protected:
    // Declared first, so the loop is active before the dialog is built and is torn down only after
    // everything else in the fixture.
    wxGUIEventLoop loop;
    wxEventLoopActivator active{&loop};
    test::ScopedGuiLanguage language;
    CQuorvelDoc doc{932};
    wxDialog* dialog = nullptr;
    CPageBase* page = nullptr;
    // Counts every wxEVT_BUTTON that reaches the dialog; the tests expect 0 wherever a key or a
    // page button must stop at the page.
    int dialogButtons = 0;

    void SetUp() override {
        // 520x420 leaves room for the page to grow past the 200 pixels that SetUp waits for.
        dialog = new wxDialog(nullptr, wxID_ANY, "host", wxPoint(0, 0), wxSize(520, 420));
        page = new CPageBase(&doc, dialog);
        page->ActionButton->SetLabel("Delete");
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(page, 1, wxEXPAND);
        column->Add(dialog->CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL, 5);
        dialog->SetSizer(column);
        dialog->Layout();
        // Skip keeps the dialog's default handling, so counting changes nothing: OK would still
        // end the dialog and show as a close.
        dialog->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
            ++dialogButtons;
            e.Skip();
        });
        // Six rows in two columns; CheckedCount reaching 6 therefore means every row is ticked.
        CQVListCtrl& list = *page->List;
        list.InsertColumn(0, "No.", wxLIST_FORMAT_LEFT, 80);
        list.InsertColumn(1, "Name", wxLIST_FORMAT_LEFT, 200);
        for (int r = 0; r < 6; ++r) {
            list.InsertItem(r, wxString::Format("%d", r + 1));
            list.SetItem(r, 1, wxString::Format("Name %d", r + 1));
        }
        ASSERT_TRUE(test::ActivateWindow(dialog));
        // The tests read layout rects and take mouse positions from screen rects, so they start
        // only once the sizer has given the page its height.
        ASSERT_TRUE(test::PumpUntil([this] { return page->GetSize().y > 200; }));
    }
    void TearDown() override {
        // Destroy only queues the window for deletion; running pending events lets that happen
        // before the next test builds its own dialog.
        dialog->Destroy();
        test::RunPendingEvents();
    }
    int CheckedCount() const {
        int n = 0;
        for (int r = 0; r < page->List->GetItemCount(); ++r)
            n += page->List->IsItemChecked(r);
        return n;
    }
    // The focus may sit on a child window of the list rather than the list itself, so either
    // counts as the list having the keys.
    bool ListHasFocus() const {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && (focus == page->List || focus->GetParent() == page->List);
    }
    // Aims at the centre of the window's screen rect: a rect at (100, 50) of size 80x30 gives the
    // point (140, 65).
    void MoveMouseInto(wxWindow* window) {
        const wxRect r = window->GetScreenRect();
        sim.MouseMove(r.GetPosition() + r.GetSize() / 2);
    }
    test::DisplayInput sim;
};

TEST_F(PageBaseTest, ListSitsUnderTheActionButtonOrAtTheTop) {
    struct Case {
        bool buttonShown;
        wxSize page;
    };
    for (const Case c : {Case{true, {400, 300}}, Case{false, {400, 300}}, Case{true, {640, 90}}}) {
        page->ActionButton->Show(c.buttonShown);
        page->SetSize(c.page);
        page->ResizeList();
        // With the button hidden, h is 0 and the list starts 5 pixels down; with a 30-pixel button
        // and a 400x300 client area the expected rect is (0, 35, 400, 265).
        const int h = c.buttonShown ? page->ActionButton->GetSize().y : 0;
        const wxSize client = page->GetClientSize();
        EXPECT_EQ(page->List->GetRect(), wxRect(0, h + 5, client.x, client.y - h - 5))
            << c.buttonShown << " " << c.page.x << "x" << c.page.y;
    }
    // A new page size moves the list by itself.
    page->ActionButton->Show();
    // No ResizeList call here, so only the page's own size handling can have placed the list.
    page->SetSize(500, 260);
    const int h = page->ActionButton->GetSize().y;
    EXPECT_EQ(page->List->GetRect(),
              wxRect(0, h + 5, page->GetClientSize().x, page->GetClientSize().y - h - 5));
}

TEST_F(PageBaseTest, CtrlAChecksEveryRowFocusesTheListAndGoesOn) {
    int hooksAbove = 0;
    dialog->Bind(wxEVT_CHAR_HOOK, [&](wxKeyEvent& e) {
        // Counted at the dialog: exactly one means the key passed up once, neither swallowed below
        // the dialog nor delivered twice. Letter keys arrive by their upper-case code, hence 'A'.
        hooksAbove += e.GetKeyCode() == 'A' && e.ControlDown();
        e.Skip();
    });
    // Starting on the action button makes moving the focus to the list part of what Ctrl+A has to
    // do.
    page->ActionButton->SetFocus();
    ASSERT_TRUE(test::PumpUntil([this] { return page->ActionButton->HasFocus(); }));
    sim.Char('a', wxMOD_CONTROL);
    EXPECT_TRUE(test::PumpUntil([this] { return CheckedCount() == 6; })) << CheckedCount();
    EXPECT_TRUE(ListHasFocus());
    EXPECT_EQ(hooksAbove, 1);
}

TEST_F(PageBaseTest, EnterAndEscapeReachTheListButNeitherCloseNorPress) {
    std::vector<int> listKeys;
    // Skip leaves the list's default handling in place, so any way the key could escape to the
    // dialog stays open.
    page->List->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& e) {
        listKeys.push_back(e.GetKeyCode());
        e.Skip();
    });
    page->List->SetFocus();
    ASSERT_TRUE(test::PumpUntil([this] { return ListHasFocus(); }));
    // Enter would press the default OK and Escape would cancel; all three keys must reach the list
    // in order while the dialog stays shown and no button event arrives.
    sim.Char(WXK_RETURN);
    sim.Char(WXK_ESCAPE);
    sim.Char(WXK_NUMPAD_ENTER);
    EXPECT_TRUE(test::PumpUntil([&] { return listKeys.size() == 3; })) << listKeys.size();
    EXPECT_EQ(listKeys, (std::vector<int>{WXK_RETURN, WXK_ESCAPE, WXK_NUMPAD_ENTER}));
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialogButtons, 0);
}

TEST_F(PageBaseTest, RightClickMenuHasOnlySelectAllAndItsCommandComesToThePage) {
    struct Opened {
        std::set<int> ids;
        wxString label;
    };
    std::vector<Opened> opened;
    // The key the menu handler types to close the menu it sees; it is read into a local so a later
    // change cannot affect a call already queued.
    int closeKey = WXK_ESCAPE;
    size_t closed = 0;
    page->Bind(wxEVT_MENU_CLOSE, [&](wxMenuEvent&) { ++closed; });
    page->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        Opened o;
        for (wxMenuItem* item : e.GetMenu()->GetMenuItems()) {
            o.ids.insert(item->GetId());
            o.label = item->GetItemLabelText();
        }
        opened.push_back(o);
        const int key = closeKey;
        // Queued rather than typed inside the open event, so the key comes once the menu is
        // actually up.
        page->CallAfter([this, key] {
            // Down first highlights an item, so Return chooses it instead of closing the menu
            // empty.
            if (key == WXK_RETURN)
                sim.Char(WXK_DOWN);
            sim.Char(key);
        });
    });
    // On the action button the menu only opens and closes again.
    MoveMouseInto(page->ActionButton);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(test::PumpUntil([&] { return opened.size() == 1; }));
    // Escape on the button's menu chooses nothing, so no row may be ticked.
    EXPECT_EQ(CheckedCount(), 0);

    closeKey = WXK_RETURN; // on the list its command is chosen
    // A point 30 pixels inside the list's bottom-right corner, well within the list.
    sim.MouseMove(page->List->GetScreenRect().GetBottomRight() - wxPoint(30, 30));
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(test::PumpUntil([&] { return opened.size() >= 2 && CheckedCount() == 6; }))
        << opened.size() << " " << CheckedCount();
    // One more click, after which a right click counted twice would show.
    closeKey = WXK_ESCAPE;
    MoveMouseInto(page->ActionButton);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    // The focus comes back once the menu has gone, later under a window manager.
    ASSERT_TRUE(test::PumpUntil([&] { return closed >= 3 && ListHasFocus(); }))
        << closed << " " << ListHasFocus();
    EXPECT_EQ(opened.size(), 3u);
    for (const Opened& o : opened) {
        // Each menu held just the one item; its label is compared without the mnemonic and
        // accelerator codes that wxStripMenuCodes removes.
        EXPECT_EQ(o.ids, std::set<int>{MenuItemId(cmd::kEditSelectAll)});
        EXPECT_EQ(o.label, wxStripMenuCodes(Res(29153)));
    }
    // The list's own selection is its ticked rows, and no other: the row
    // the keys are on is not drawn, nor told, chosen unless ticked.
    EXPECT_EQ(page->List->GetSelectedItemsCount(), CheckedCount());
}

TEST_F(PageBaseTest, ButtonNumbersRepeatedAcrossPagesStopAtThePage) {
    auto* next = new wxButton(page, 1001, "Next");
    auto* previous = new wxButton(page, 1002, "Previous");
    int actions = 0;
    page->ActionButton->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++actions; });
    for (wxButton* button : {page->ActionButton, next, previous}) {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        // Sent as if clicked: the event goes through the button's handlers and then, as a command
        // event, up through its parents until something stops it.
        button->ProcessWindowEvent(click);
    }
    // Only the action button's own handler runs, and none of the three clicks reaches the dialog,
    // not even for ids a dialog might also use.
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(dialogButtons, 0);
}

TEST(PopupMenuTest, MenusByNumberTakeTheirTextsFromTheLanguageModule) {
    test::ScopedGuiLanguage language;
    std::unique_ptr<wxMenu> edit = LoadPopupMenu(kMenuEdit);
    ASSERT_TRUE(edit);
    std::vector<int> ids;
    for (wxMenuItem* item : edit->GetMenuItems()) {
        ids.push_back(item->GetId());
        EXPECT_FALSE(item->GetItemLabelText().empty());
    }
    EXPECT_EQ(ids,
              (std::vector<int>{MenuItemId(cmd::kEditCut), MenuItemId(cmd::kEditCopy),
                                MenuItemId(cmd::kEditPaste), MenuItemId(cmd::kEditSelectAll)}));
    std::unique_ptr<wxMenu> station = LoadPopupMenu(kMenuStation);
    ASSERT_TRUE(station);
    ASSERT_EQ(station->GetMenuItemCount(), 1u);
    // GetItemLabel keeps any menu codes, so here the stored label must equal the resource text
    // exactly.
    EXPECT_EQ(station->FindItem(MenuItemId(kCmdUnitType))->GetItemLabel(), Res(29154));
    // Number 120 yields no menu at all.
    EXPECT_FALSE(LoadPopupMenu(120));
}

} // namespace
} // namespace qv
