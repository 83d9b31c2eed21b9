// The settings tree as drawn: lines and expand buttons, and beside each label,
// in the label's own cell, the picture of the item's state: a closed or open
// folder, a page, the chosen page.
#include <gtest/gtest.h>

#include <cstring>
#include <gtk/gtk.h>
#include <wx/image.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/SettingsTree.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/InkContrast.h"
#include "tests/gui/PumpUntil.h"

namespace qv {
namespace {

// The picture strip's numbers of the states.
constexpr int kPage = 0, kOpenFolder = 1, kChosenPage = 4, kClosedFolder = 9;

bool SameImage(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::memcmp(a.GetData(), b.GetData(),
                       static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

class SettingsTreePicturesTest : public test::StartedProgramTest {
protected:
    CQVTreeCtrl& Tree() { return *app.MainFrame()->TreePane().Tree(); }
    // What the tree shows just before the item's label, where its picture is.
    wxImage PictureArea(const wxDataViewItem& item) {
        CQVTreeCtrl& tree = Tree();
        EXPECT_TRUE(test::PumpUntil([&] { return !tree.ItemTextRect(item).IsEmpty(); }));
        const wxRect text = tree.ItemTextRect(item);
        return test::CaptureRect(&tree, wxRect(text.x - 18, text.y, 16, text.height));
    }
};

TEST_F(SettingsTreePicturesTest, EachItemShowsThePictureOfItsStateBesideItsLabel) {
    CQVTreeCtrl& tree = Tree();
    ASSERT_TRUE(test::AwaitShown(app.MainFrame()));
    GtkTreeView* view = GTK_TREE_VIEW(tree.GtkGetTreeView());
    EXPECT_TRUE(gtk_tree_view_get_enable_tree_lines(view)) << "no tree lines";
    EXPECT_TRUE(gtk_tree_view_get_show_expanders(view)) << "no expand buttons";
    EXPECT_EQ(gtk_tree_view_get_n_columns(view), 1) << "the picture has a column of its own";

    const wxDataViewItem root = tree.RootItem(), devices = tree.FindItemByMode(30),
                         first = tree.FindItemByMode(32), second = tree.FindItemByMode(33);
    tree.SelectItem(first);
    test::RunPendingEvents();
    const struct {
        wxDataViewItem item;
        int picture;
        const char* what;
    } kShown[] = {{root, kOpenFolder, "the open top item"},
                  {devices, kOpenFolder, "an open folder"},
                  {first, kChosenPage, "the chosen page"},
                  {second, kPage, "a page"}};
    for (const auto& s : kShown)
        EXPECT_EQ(tree.ItemPicture(s.item), s.picture) << s.what;

    // Drawn on the screen before each label.
    for (const auto& s : kShown) {
        const wxImage area = PictureArea(s.item);
        EXPECT_GT(test::InkPixels(area, 0, area.GetWidth(), 0, area.GetHeight()), 8)
            << s.what << ": no picture beside its label";
    }
    const wxImage open = PictureArea(devices);

    tree.Collapse(devices);
    EXPECT_TRUE(test::PumpUntil([&] { return tree.ItemPicture(devices) == kClosedFolder; }));
    // Drawn again once the toolkit has painted the change.
    EXPECT_TRUE(test::PumpUntil([&] { return !SameImage(PictureArea(devices), open); }))
        << "a closed folder looks as an open one";
    tree.Expand(devices);
    EXPECT_TRUE(test::PumpUntil([&] { return tree.ItemPicture(devices) == kOpenFolder; }));

    tree.SelectItem(second);
    test::RunPendingEvents();
    EXPECT_EQ(tree.ItemPicture(first), kPage);
    EXPECT_EQ(tree.ItemPicture(second), kChosenPage);
}

} // namespace
} // namespace qv
