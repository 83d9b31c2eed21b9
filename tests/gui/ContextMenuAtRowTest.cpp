// The lists' context menus from the keyboard: Shift+F10 and the Menu key open
// the menu at the row the keys are on, wherever the pointer rests; a right
// click still opens it at the pointer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <gtk/gtk.h>
#include <string>
#include <wx/ribbon/bar.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/SettingsTree.h"
#include "document/QuorvelDoc.h"
#include "editors/devices/DeviceListPage.h"
#include "editors/triggers/TriggerListDlg.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PopupMenuPlace.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/Toolkit.h"
#include "tests/gui/UserInput.h"
#include "ui/QVListCtrl.h"
#include "view/QuorvelView.h"

namespace qv {
namespace {

// The two keys that ask for a context menu.
const struct MenuKey {
    const char* name;
    void (*press)();
} kMenuKeys[] = {{"Shift+F10", [] { test::DisplayInput().Char(WXK_F10, wxMOD_SHIFT); }},
                 {"Menu", [] { test::SendKey(GDK_KEY_Menu); }}};

// With the pointer parked at `parked`, far from the list, the keys reach
// `row` and each menu key opens the menu on that row; a right click on
// another row opens it under the pointer.
void ExpectMenuAtKeyRow(CQVListCtrl* list, long row, wxPoint parked, const std::string& where) {
    ASSERT_TRUE(test::FocusControl(list)) << where;
    test::DisplayInput input;
    // The last row is reached by End, far down the list.
    if (row == list->GetItemCount() - 1) {
        input.Char(WXK_END);
        test::PumpUntil([&] { return list->Anchor() == row; });
    }
    ASSERT_TRUE(test::ArrowToRow(list, row)) << where;
    for (const MenuKey& key : kMenuKeys) {
        input.MouseMove(parked);
        const wxRect rowRect = test::RowScreenRect(list, row);
        const wxRect menu = test::MenuOpenedAt(key.press);
        ASSERT_FALSE(menu.IsEmpty()) << where << ": " << key.name << " opened no menu";
        // On the row: the toolkit may slide it up or down to stay on the screen.
        EXPECT_TRUE(menu.Intersects(rowRect))
            << where << ": " << key.name << " opened the menu at " << menu.x << "," << menu.y << " "
            << menu.width << "x" << menu.height << ", not on the row at " << rowRect.x << ","
            << rowRect.y << " " << rowRect.width << "x" << rowRect.height;
    }
    const wxRect other = test::RowScreenRect(list, row > 0 ? row - 1 : row + 1);
    const wxPoint pointer(other.x + other.width / 2, other.y + other.height / 2);
    const wxRect menu = test::MenuOpenedAt([&] {
        input.MouseMove(pointer);
        input.MouseClick(wxMOUSE_BTN_RIGHT);
    });
    ASSERT_FALSE(menu.IsEmpty()) << where << ": a right click opened no menu";
    EXPECT_TRUE(test::MenuStandsAt(menu, pointer))
        << where << ": a right click opened the menu away from the pointer";
}

class ContextMenuAtRowTest : public test::StartedProgramTest {};

TEST_F(ContextMenuAtRowTest, TheDeviceListOpensItsMenuAtTheKeysRow) {
    CMainFrame& frame = *app.MainFrame();
    CQVTreeCtrl& tree = *frame.TreePane().Tree();
    tree.SelectItem(tree.FindItemByMode(32));
    test::RunPendingEvents();
    auto* page = dynamic_cast<CDeviceSetPage*>(frame.View().ShownPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::AwaitShown(&frame));
    // Over the ribbon, far from the rows.
    const wxRect ribbon = frame.Ribbon().GetScreenRect();
    for (long row : {12L, page->List->GetItemCount() - 1})
        ExpectMenuAtKeyRow(page->List, row, ribbon.GetPosition() + wxPoint(ribbon.width / 2, 10),
                           "device list, row " + std::to_string(row));
}

TEST_F(ContextMenuAtRowTest, TheTriggerListOpensItsMenuAtTheKeysRow) {
    auto* list = new CTrigselDlg(app.MainFrame(), *app.Document(), -1);
    list->Show();
    ASSERT_TRUE(test::AwaitShown(list));
    ASSERT_TRUE(test::ActivateWindow(list));
    const wxRect top = list->GetScreenRect();
    ExpectMenuAtKeyRow(list->List, 6, top.GetBottomRight() - wxPoint(8, 8), "trigger list");
    list->Destroy();
    test::RunPendingEvents();
}

} // namespace
} // namespace qv
