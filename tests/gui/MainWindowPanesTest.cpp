// F6 and Shift+F6 move the keys round the main window's panes, typed on the
// display: the settings tree, the page it shows, the ribbon's key tips.
#include <gtest/gtest.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/SettingsTree.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "view/QuorvelView.h"

namespace qv {
namespace {

class MainWindowPanesTest : public test::StartedProgramTest {
protected:
    enum Where { kTree, kPage, kRibbon, kElsewhere };
    // While key tips are shown the ribbon holds the keys, whatever has the focus. Otherwise the
    // focus's parent chain is walked, so any control inside the tree or inside the shown page
    // counts as that pane.
    Where Now() {
        CMainFrame& frame = *app.MainFrame();
        if (!frame.KeyTipBadges().empty())
            return kRibbon;
        for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent()) {
            if (w == frame.TreePane().Tree())
                return kTree;
            if (w == frame.View().ShownPage())
                return kPage;
        }
        return kElsewhere;
    }
};

TEST_F(MainWindowPanesTest, F6GoesRoundTreePageAndRibbonAndShiftF6Back) {
    CMainFrame& frame = *app.MainFrame();
    CQVTreeCtrl& tree = *frame.TreePane().Tree();
    ASSERT_TRUE(test::ActivateWindow(&frame));
    // Three different pages are tried, so the cycle is checked whatever page is shown.
    const struct {
        wxDataViewItem item;
        const char* page;
    } kPages[] = {{tree.FindItemByMode(kPageLogFiles), "log files"},
                  {tree.FindItemByMode(32), "device list of file 1"},
                  {tree.RootItem(), "unit name"}};
    test::DisplayInput keys;
    for (const auto& p : kPages) {
        SCOPED_TRACE(p.page);
        tree.SelectItem(p.item);
        // Lets the view switch to the selected page before the focus goes to the tree.
        test::RunPendingEvents();
        ASSERT_TRUE(test::FocusControl(&tree));
        // F6 goes from tree to page, to ribbon and back to tree; Shift+F6 then goes round the
        // other way. Each step starts from the pane the previous step reached.
        const struct {
            int modifiers;
            Where to;
        } kSteps[] = {{wxMOD_NONE, kPage},    {wxMOD_NONE, kRibbon}, {wxMOD_NONE, kTree},
                      {wxMOD_SHIFT, kRibbon}, {wxMOD_SHIFT, kPage},  {wxMOD_SHIFT, kTree}};
        for (const auto& s : kSteps) {
            keys.Char(WXK_F6, s.modifiers);
            // The key is fully processed before the pane is polled.
            test::AwaitInputHandled();
            EXPECT_TRUE(test::PumpUntil([&] { return Now() == s.to; }))
                << (s.modifiers ? "Shift+F6" : "F6") << " reached " << Now() << ", not " << s.to;
        }
    }
}

} // namespace
} // namespace qv
