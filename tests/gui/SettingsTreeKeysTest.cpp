// Down through the files of the settings tree, pressed on the keyboard: the
// focus stays in the tree (a screen reader says each place the focus passes),
// and the page's tab names the file chosen.
#include <gtest/gtest.h>

#include <wx/eventfilter.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "app/SettingsTree.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "ui/Messages.h"
#include "view/QuorvelView.h"

namespace qv {
namespace {

// Every window that takes the focus, in order.
class FocusRecorder : public wxEventFilter {
public:
    FocusRecorder() { wxEvtHandler::AddFilter(this); }
    ~FocusRecorder() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_SET_FOCUS)
            if (auto* window = wxDynamicCast(event.GetEventObject(), wxWindow))
                taken.push_back(window);
        return Event_Skip;
    }
    std::vector<wxWindow*> taken;
};

class SettingsTreeKeysTest : public test::StartedProgramTest {};

TEST_F(SettingsTreeKeysTest, DownThroughTheFilesKeepsTheFocusInTheTree) {
    CQVTreeCtrl& tree = *app.MainFrame()->TreePane().Tree();
    CQuorvelView& view = app.MainFrame()->View();
    tree.SelectItem(tree.FindItemByMode(32)); // file 1
    test::RunPendingEvents();
    ASSERT_TRUE(test::FocusControl(&tree));
    FocusRecorder recorder;
    wxUIActionSimulator keys;
    for (int file = 2; file <= 4; ++file) {
        keys.Char(WXK_DOWN);
        test::AwaitInputHandled();
        ASSERT_TRUE(test::PumpUntil([&] {
            return tree.ItemMode(tree.GetSelection()) == 31 + file;
        })) << "file "
            << file;
        EXPECT_EQ(view.TabText(), wxString::Format(Res(3006), file));
    }
    for (wxWindow* window : recorder.taken)
        EXPECT_EQ(window, &tree) << "the focus passed to a "
                                 << window->GetClassInfo()->GetClassName() << " \""
                                 << window->GetLabel() << "\"";
    EXPECT_EQ(wxWindow::FindFocus(), &tree);
}

// A right click chooses the item under the pointer, shows its page and gives
// the tree the keys; no menu opens.
TEST_F(SettingsTreeKeysTest, ARightClickChoosesTheItemUnderThePointer) {
    CQVTreeCtrl& tree = *app.MainFrame()->TreePane().Tree();
    CQuorvelView& view = app.MainFrame()->View();
    ASSERT_TRUE(test::AwaitShown(app.MainFrame()));
    // An item near the top, in view in every window size.
    const wxDataViewItem item = tree.FindItemByMode(22);
    const wxRect text = tree.ItemTextRect(item);
    test::DisplayInput input;
    input.MouseMove(tree.ClientToScreen(text.GetPosition() + text.GetSize() / 2));
    input.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(test::PumpUntil([&] { return tree.GetSelection() == item; }));
    EXPECT_EQ(tree.GetCurrentItem(), item);
    EXPECT_EQ(view.PageMode(), kPageTriggerHistory);
    EXPECT_EQ(wxWindow::FindFocus(), &tree);
}

} // namespace
} // namespace qv
