// The settings tree as a screen reader hears it, in each language: each item
// in view is an item of the tree named by its text, and each move of the
// arrow keys, pressed on the display, makes the reader say the item reached.
// Runs beside an accessibility bus of its own (tests/gui/with_at_bus.sh); the
// reader's side is tests/gui/accessible_walk.py and tests/gui/focus_walk.py.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <wx/aui/framemanager.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/SettingsTree.h"
#include "document/QuorvelDoc.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/ReaderWalk.h"

namespace qv {
namespace {

// The items the reader was told of in its lines, a repeat told once.
std::vector<std::string> ItemsHeard(const std::string& lines) {
    std::vector<std::string> heard;
    std::istringstream text(lines);
    for (std::string line; std::getline(text, line);) {
        const size_t tab = line.find('\t');
        const std::string role = line.substr(0, tab);
        if (tab == std::string::npos || (role != "table cell" && role != "tree item"))
            continue;
        if (heard.empty() || heard.back() != line.substr(tab + 1))
            heard.push_back(line.substr(tab + 1));
    }
    return heard;
}

std::string Listed(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += "\n  " + name;
    return text;
}

// The name of the test's fixture puts it in the run beside the bus.
class SettingsTreeAccessibleWindowsTest : public ::testing::TestWithParam<int> {
protected:
    CQuorvelApp& app = wxGetApp();
    std::string dir;
    test::ListeningReader reader{"tree-reader"}; // focus_walk.py, while it listens

    void SetUp() override {
        if (!std::getenv("QV_ACCESSIBILITY_BUS"))
            FAIL() << test::kNeedsAccessibilityBus;
        dir = test::PrepareStartInLanguage(GetParam());
        ASSERT_TRUE(app.StartUp({dir + "/a.qv"}));
        ASSERT_TRUE(test::ActivateWindow(app.MainFrame()));
        ASSERT_TRUE(test::AwaitShown(app.MainFrame()));
    }
    void TearDown() override {
        if (!std::getenv("QV_ACCESSIBILITY_BUS"))
            return;
        if (reader.Listening()) // a test that stopped early
            reader.Stop();
        if (app.MainFrame()) {
            app.Document()->TakeSnapshot(kSnapshotSaved);
            app.MainFrame()->Close(true);
        }
        app.Reset();
        test::RunPendingEvents();
        test::RemoveTree(dir);
    }
    CQVTreeCtrl& Tree() { return *app.MainFrame()->TreePane().Tree(); }
    // The items the reader was told of so far, as focus_walk.py writes them.
    std::vector<std::string> HeardSoFar() { return ItemsHeard(reader.Output()); }
    wxString Caption() {
        CFileView& pane = app.MainFrame()->TreePane();
        return wxAuiManager::GetManager(&pane)->GetPane(&pane).caption;
    }
    // The items a person sees in the pane, top to bottom.
    std::vector<wxDataViewItem> ShownItems() {
        std::vector<wxDataViewItem> shown;
        const wxRect view(Tree().GetClientSize());
        std::vector<wxDataViewItem> todo{Tree().RootItem()};
        while (!todo.empty()) {
            const wxDataViewItem item = todo.back();
            todo.pop_back();
            if (view.Intersects(Tree().GetItemRect(item, Tree().GetColumn(0))))
                shown.push_back(item);
            wxDataViewItemArray children;
            if (Tree().IsExpanded(item))
                Tree().GetModel()->GetChildren(item, children);
            todo.insert(todo.end(), children.rbegin(), children.rend());
        }
        return shown;
    }
};

TEST_P(SettingsTreeAccessibleWindowsTest, EachItemInViewIsNamedByItsText) {
    std::string items;
    const std::vector<wxDataViewItem> shown = ShownItems();
    ASSERT_GE(shown.size(), 5u);
    for (const wxDataViewItem& item : shown)
        items += (items.empty() ? "" : "\t") + Tree().ItemText(item).utf8_string();
    const test::ReaderRun walk =
        test::WalkForReader(app.MainFrame(), {"--only-expect", "--expect-items", "tree table",
                                              Caption().utf8_string(), items});
    EXPECT_EQ(walk.status, 0) << walk.report;
}

TEST_P(SettingsTreeAccessibleWindowsTest, EachMoveByTheArrowKeysIsHeard) {
    CQVTreeCtrl& tree = Tree();
    // Each key and the item it reaches; Left on an open folder closes it.
    const struct {
        int key;
        int mode;
    } steps[] = {{WXK_DOWN, 20}, {WXK_DOWN, 21}, {WXK_UP, 20},   {WXK_LEFT, 10},  {WXK_RIGHT, 20},
                 {WXK_DOWN, 21}, {WXK_DOWN, 22}, {WXK_DOWN, 30}, {WXK_RIGHT, 32}, {WXK_DOWN, 33},
                 {WXK_LEFT, 30}, {WXK_LEFT, 30}, {WXK_DOWN, 50}, {WXK_RIGHT, 51}};
    ASSERT_TRUE(reader.Start("focus_walk.py")) << reader.Stop().report;

    // The keys go to the tree as a person gives them: a click on its top item.
    test::DisplayInput input;
    const wxRect top = tree.GetItemRect(tree.RootItem(), tree.GetColumn(0));
    ASSERT_FALSE(top.IsEmpty());
    input.MouseMove(tree.ClientToScreen(top.GetPosition() + top.GetSize() / 2));
    input.MouseClick();
    ASSERT_TRUE(test::PumpUntil([&] {
        return wxWindow::FindFocus() == &tree && tree.GetCurrentItem() == tree.RootItem();
    }));
    std::vector<std::string> expected;
    const wxDataViewItem devices = tree.FindItemByMode(30);
    for (const auto& step : steps) {
        const wxDataViewItem item = tree.FindItemByMode(step.mode);
        const bool closes = step.key == WXK_LEFT && tree.GetCurrentItem() == item;
        input.Char(step.key);
        ASSERT_TRUE(test::PumpUntil([&] {
            return tree.GetCurrentItem() == item && (!closes || !tree.IsExpanded(devices));
        })) << "key "
            << step.key << " to \"" << tree.ItemText(item) << "\"";
        if (closes)
            continue;
        expected.push_back(tree.ItemText(item).utf8_string());
        // A person listens to the item before the next key.
        ASSERT_TRUE(test::PumpUntil(
            [&] { return !HeardSoFar().empty() && HeardSoFar().back() == expected.back(); },
            test::kHeardWithinMs))
            << "\"" << expected.back() << "\" unheard; heard:" << Listed(HeardSoFar());
    }
    const test::ReaderRun run = reader.Stop();
    EXPECT_EQ(run.status, 0) << run.report;
    std::vector<std::string> heard = ItemsHeard(run.report);
    // What came before the first key (the click's) is not counted.
    if (heard.size() > expected.size())
        heard.erase(heard.begin(), heard.end() - static_cast<long>(expected.size()));
    EXPECT_EQ(heard, expected) << "heard:" << Listed(heard) << "\nmoved to:" << Listed(expected);
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsTreeAccessibleWindowsTest,
                         ::testing::ValuesIn(test::kGuiLanguages), test::GuiLanguageName);

} // namespace
} // namespace qv
