// The lists' context menus from the keyboard: Shift+F10 and the Menu key open
// the menu within the row the keys are on, wherever the pointer rests, in
// every list that has a menu (the list itself gives the menu its place); a
// right click still opens it at the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <gtk/gtk.h>
#include <string>
#include <wx/listbox.h>
#include <wx/ribbon/bar.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/SettingsTree.h"
#include "document/QuorvelDoc.h"
#include "editors/config/ConfigSetDlg.h"
#include "editors/config/ConfigUserDlg.h"
#include "editors/devices/DeviceListPage.h"
#include "editors/triggers/TriggerListDlg.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PopupMenuPlace.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/Toolkit.h"
#include "tests/gui/UserInput.h"
#include "ui/PageBase.h"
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
        const wxRect rowRect = test::RowRectByItsCells(list, row);
        const wxRect menu = test::MenuOpenedAt(key.press);
        ASSERT_FALSE(menu.IsEmpty()) << where << ": " << key.name << " opened no menu";
        EXPECT_TRUE(test::MenuOpensInRow(menu, rowRect))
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

// The data-set, mail-sending and log-file pages, over the ribbon.
TEST_F(ContextMenuAtRowTest, TheListPagesOpenTheirMenusAtTheKeysRow) {
    CMainFrame& frame = *app.MainFrame();
    CQVTreeCtrl& tree = *frame.TreePane().Tree();
    for (int mode : {int(kPageDataSets), int(kPageMailSend), int(kPageLogFiles)}) {
        tree.SelectItem(tree.FindItemByMode(mode));
        test::RunPendingEvents();
        auto* page = dynamic_cast<CPageBase*>(frame.View().ShownPage());
        ASSERT_NE(page, nullptr) << "page " << mode;
        ASSERT_TRUE(test::AwaitShown(page->List));
        const wxRect ribbon = frame.Ribbon().GetScreenRect();
        ExpectMenuAtKeyRow(page->List, std::min(5L, page->List->GetItemCount() - 1),
                           ribbon.GetPosition() + wxPoint(ribbon.width / 2, 10),
                           "page " + std::to_string(mode));
    }
}

// System settings' recipient list, in its dialog as the ribbon opens it.
TEST_F(ContextMenuAtRowTest, TheRecipientListOfSystemSettingsOpensItsMenuAtTheKeysRow) {
    test::DialogScript script;
    bool walked = false;
    const auto walk = [&](wxDialog* d) {
        auto* dlg = dynamic_cast<CConfigSetDlg*>(d);
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(test::TabTo(dlg, {dlg->CategoryList}));
        ASSERT_TRUE(test::ArrowTo(dlg->CategoryList, kCategoryUser));
        auto* users = dynamic_cast<CConfigUserDlg*>(dlg->Pane);
        ASSERT_NE(users, nullptr);
        ASSERT_TRUE(test::AwaitShown(users->UserList));
        const wxRect top = dlg->GetScreenRect();
        ExpectMenuAtKeyRow(users->UserList, 9, top.GetBottomRight() - wxPoint(8, 8),
                           "system settings, recipients");
        walked = true;
    };
    script.Then([&](wxDialog* d) {
        d->CallAfter([&, d] {
            walk(d);
            d->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    });
    RunConfigSettingsDialog(app.MainFrame(), *app.Document());
    EXPECT_TRUE(walked);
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
