// The settings tree by keys a person types: type-ahead reaches an item by the
// start of its label and its page follows; a folder folded with its parent
// shows the closed picture when the parent opens again.
#include <gtest/gtest.h>

#include <cstring>
#include <wx/image.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/SettingsTree.h"
#include "app/core/LanguageProfile.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/InkContrast.h"
#include "tests/gui/PumpUntil.h"
#include "view/QuorvelView.h"

namespace qv {
namespace {

constexpr int kOpenFolder = 1, kClosedFolder = 9;

class SettingsTreeSearchTest : public ::testing::Test {
protected:
    CQuorvelApp& app = wxGetApp();
    std::string dir;
    test::DisplayInput keys;

    void SetUp() override {
        dir = test::PrepareStartInLanguage(kLangEnglish);
        test::DialogScript none;
        ASSERT_TRUE(app.StartUp({dir + "/a.qv"}));
        ASSERT_TRUE(test::ActivateWindow(app.MainFrame()));
        ASSERT_TRUE(test::FocusControl(&Tree()));
    }
    void TearDown() override {
        if (app.MainFrame())
            app.MainFrame()->Close(true);
        app.Reset();
        test::RunPendingEvents();
        test::RemoveTree(dir);
    }
    CQVTreeCtrl& Tree() { return *app.MainFrame()->TreePane().Tree(); }
    int ChosenMode() { return Tree().ItemMode(Tree().GetSelection()); }
};

TEST_F(SettingsTreeSearchTest, TypedLettersChooseTheItemTheyBeginAndItsPageFollows) {
    CQVTreeCtrl& tree = Tree();
    CQuorvelView& view = app.MainFrame()->View();
    const struct {
        const char* typed;
        int mode;
    } kTyped[] = {{"sys", kPageSystemHistory},
                  {"Log", kPageLogFiles},
                  {"dev", 30},
                  {"Mail", 52},
                  {"trig", kPageTriggerHistory}};
    for (const auto& t : kTyped) {
        SCOPED_TRACE(t.typed);
        tree.SelectItem(tree.RootItem());
        test::RunPendingEvents();
        ASSERT_TRUE(test::FocusControl(&tree));
        keys.Text(t.typed);
        test::AwaitInputHandled();
        EXPECT_TRUE(test::PumpUntil([&] { return ChosenMode() == t.mode; }))
            << "chosen: " << ChosenMode();
        EXPECT_TRUE(test::PumpUntil([&] { return view.PageMode() == t.mode; }))
            << "page: " << view.PageMode();
        // Escape ends the search and keeps the choice, with the keys in the tree.
        keys.Char(WXK_ESCAPE);
        test::AwaitInputHandled();
        EXPECT_TRUE(test::PumpUntil([&] { return wxWindow::FindFocus() == &tree; }));
        EXPECT_EQ(ChosenMode(), t.mode);
    }
}

TEST_F(SettingsTreeSearchTest, ASearchThatFindsNothingLeavesThePageShownChosen) {
    CQVTreeCtrl& tree = Tree();
    tree.SelectItem(tree.FindItemByMode(kPageTriggerHistory));
    test::RunPendingEvents();
    ASSERT_TRUE(test::FocusControl(&tree));
    keys.Text("qqq");
    test::AwaitInputHandled();
    keys.Char(WXK_ESCAPE);
    test::AwaitInputHandled();
    EXPECT_TRUE(test::PumpUntil([&] { return ChosenMode() == kPageTriggerHistory; }))
        << "chosen: " << ChosenMode();
    EXPECT_EQ(app.MainFrame()->View().PageMode(), kPageTriggerHistory);
}

// Home, Left folds the top item with every folder in it; Right opens only the
// top item again, so Devices stands folded and must look folded.
TEST_F(SettingsTreeSearchTest, AFolderFoldedWithItsParentShowsTheClosedPicture) {
    CQVTreeCtrl& tree = Tree();
    const wxDataViewItem devices = tree.FindItemByMode(30);
    ASSERT_EQ(tree.ItemPicture(devices), kOpenFolder);
    for (int key : {WXK_HOME, WXK_LEFT, WXK_RIGHT}) {
        keys.Char(key);
        test::AwaitInputHandled();
    }
    ASSERT_TRUE(test::PumpUntil([&] { return tree.IsExpanded(tree.RootItem()); }));
    EXPECT_FALSE(tree.IsExpanded(devices));
    EXPECT_EQ(tree.ItemPicture(devices), kClosedFolder);
    EXPECT_EQ(tree.ItemPicture(tree.FindItemByMode(50)), kClosedFolder);
}

bool SameImage(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(),
                       static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

// Each label starts past its picture: the pictures of two pages whose labels
// begin with other letters are drawn alike, and the gap between picture and
// label holds no ink.
TEST_F(SettingsTreeSearchTest, EachLabelIsDrawnBesideItsPictureNotOverIt) {
    CQVTreeCtrl& tree = Tree();
    ASSERT_TRUE(test::AwaitShown(app.MainFrame()));
    tree.SelectItem(tree.FindItemByMode(32)); // neither page below is the chosen one
    test::RunPendingEvents();
    const auto area = [&](int mode, int from, int width) {
        const wxDataViewItem item = tree.FindItemByMode(mode);
        EXPECT_TRUE(test::PumpUntil([&] { return !tree.ItemTextRect(item).IsEmpty(); }));
        const wxRect text = tree.ItemTextRect(item);
        return test::CaptureRect(&tree, wxRect(text.x + from, text.y, width, text.height));
    };
    const wxImage logFiles = area(kPageLogFiles, -20, 20);
    const wxImage history = area(kPageSystemHistory, -20, 20);
    EXPECT_GT(test::InkPixels(logFiles, 0, 20, 0, logFiles.GetHeight()), 8) << "no picture";
    EXPECT_TRUE(SameImage(logFiles, history)) << "a label's letters are drawn over its picture";
    const wxImage gap = area(kPageLogFiles, -3, 3);
    EXPECT_EQ(test::InkPixels(gap, 0, 3, 0, gap.GetHeight()), 0)
        << "ink between the picture and its label";
}

} // namespace
} // namespace qv
