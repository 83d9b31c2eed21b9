// The log-file overview in the settings view: picked in the settings tree it
// shows the document's counts, follows the document on every refresh, stays
// read-only under the keyboard, and its headings fit in every language.
#include <gtest/gtest.h>

#include "tests/gui/DisplayInput.h"
#include <wx/frame.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/SettingsTree.h"
#include "document/QuorvelDoc.h"
#include "editors/devices/DeviceOverviewPage.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"
#include "view/QuorvelView.h"

namespace qv {
namespace {

class DeviceOverviewPageTest : public test::StartedProgramTest {
protected:
    CQuorvelDoc& Doc() { return *app.Document(); }
    void TearDown() override {
        // Taking a kSnapshotSaved snapshot before the base tear-down records the tables as each
        // test left them, since the tests write device and file records straight into the
        // document.
        Doc().TakeSnapshot(kSnapshotSaved);
        test::StartedProgramTest::TearDown();
    }
    // Writes the file and number fields of the device record at index; both values are narrowed by
    // static_cast, so fileNo 2 is stored as the byte 2 and a value past the field's width would
    // wrap.
    void PutDevice(size_t index, int fileNo, int number) {
        DeviceRecord& r = Doc().Blocks().devices[index];
        r.SetU8(dev::kFile, static_cast<uint8_t>(fileNo));
        r.SetU16(dev::kNumber, static_cast<uint16_t>(number));
    }
    // Selecting the tree item for kPageDeviceOverview only queues the page switch, so pending
    // events are run before asking the view for its shown page; the result is null when the view
    // shows a page of another class.
    CDeviceInfoPage* ShowOverview() {
        CQVTreeCtrl& tree = *app.MainFrame()->TreePane().Tree();
        tree.SelectItem(tree.FindItemByMode(kPageDeviceOverview));
        test::RunPendingEvents();
        return dynamic_cast<CDeviceInfoPage*>(app.MainFrame()->View().ShownPage());
    }
    static wxString Cell(ReportList* list, long row, int column) {
        return list->GetItemText(row, column);
    }
};

// The setup gives file 2 two devices, file 16 one and file 1 none, and names files[1] "Pumps".
TEST_F(DeviceOverviewPageTest, TreeShowsTheDocumentsCountsAndEveryRefreshRereadsThem) {
    Doc().Blocks().files[1].SetAscii(file::kName, kNameWidth, "Pumps");
    PutDevice(0, 2, 1);
    PutDevice(1, 2, 2);
    PutDevice(2, 16, 1);
    CDeviceInfoPage* page = ShowOverview();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsShown());
    ReportList* list = page->List;
    // There are 17 rows: one for each of the files 1 to 16, then a totals row.
    ASSERT_EQ(list->GetItemCount(), 17);
    ASSERT_EQ(list->GetColumnCount(), 4);
    // Column 0 is kept at width 0, so only columns 1 to 3 are visible.
    EXPECT_EQ(list->GetColumnWidth(0), 0);
    // Row r stands for file r+1 and shows files[r]'s name, so row 1 is file 2 with "Pumps" and its
    // 2 devices, and row 15 is file 16 with 1.
    EXPECT_EQ(Cell(list, 1, 1), "2");
    EXPECT_EQ(Cell(list, 1, 2), "Pumps");
    EXPECT_EQ(Cell(list, 1, 3), "2");
    EXPECT_EQ(Cell(list, 15, 3), "1");
    EXPECT_EQ(Cell(list, 0, 3), "0");
    // The totals row adds the counts of every file row: 0 + 2 + ... + 1 = 3.
    EXPECT_EQ(Cell(list, 16, 1), Res(3064));
    EXPECT_EQ(Cell(list, 16, 3), "3");

    // Another editor changed the tables: the view's refresh shows it.
    PutDevice(3, 1, 1);
    Doc().Blocks().files[1].SetAscii(file::kName, kNameWidth, "Fans");
    // The test keeps the list pointer from before, so the refresh must reread the tables into the
    // same list: file 1 now has 1 device, row 1 shows "Fans", and the total becomes 4.
    app.MainFrame()->View().RefreshPage(1);
    EXPECT_EQ(Cell(list, 0, 3), "1");
    EXPECT_EQ(Cell(list, 1, 2), "Fans");
    EXPECT_EQ(Cell(list, 16, 3), "4");
}

TEST_F(DeviceOverviewPageTest, KeyboardMovesThroughTheRowsAndEnterChangesNothing) {
    CDeviceInfoPage* page = ShowOverview();
    ASSERT_NE(page, nullptr);
    ReportList* list = page->List;
    ASSERT_TRUE(test::FocusControl(list));
    // Yields the index of the focused row, or -1 when no row has focus.
    auto focused = [&] { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED); };
    const long before = focused();
    test::DisplayInput sim;
    sim.Char(WXK_DOWN);
    // before may be -1 when no row has focus yet; any focused row then counts as a move.
    EXPECT_TRUE(test::PumpUntil([&] { return focused() > before && focused() >= 0; }))
        << before << " " << focused();
    test::DialogScript script; // any dialog that opened would have no answer
    sim.Char(WXK_RETURN);
    test::RunPendingEvents();
    EXPECT_TRUE(script.seen.empty());
    // Enter must leave the same page in view and the document unmodified.
    EXPECT_EQ(app.MainFrame()->View().PageMode(), kPageDeviceOverview);
    EXPECT_TRUE(Doc().IsUnmodified());
}

class DeviceOverviewLanguageTest : public DeviceOverviewPageTest,
                                   public ::testing::WithParamInterface<int> {};

TEST_P(DeviceOverviewLanguageTest, HeadingsFitAndTheFirstColumnStaysHidden) {
    const int language = GetParam();
    test::ScopedGuiLanguage scoped(language);
    // A width stored for the hidden column does not show it.
    app.Profile().WriteNumber("ListStateInfo\\List10", "Column Width 00", 120);
    // The page is built in a frame of its own after the language and the stored width are set, so
    // its construction sees both; the frame gives it a 500 by 500 client area.
    auto* frame = new wxFrame(app.MainFrame(), wxID_ANY, "overview");
    auto* page = new CDeviceInfoPage(frame, Doc(), app.MainFrame()->View());
    frame->SetClientSize(500, 500);
    frame->Show();
    ASSERT_TRUE(test::AwaitShown(frame));
    ReportList* list = page->List;
    EXPECT_EQ(list->GetColumnWidth(0), 0);
    // Sideways the header adds its own margins; keep a few pixels for them.
    constexpr int kMargin = 8;
    // Each visible heading must be non-empty in every language and fit its column with kMargin
    // pixels to spare.
    for (int c = 1; c < 4; ++c) {
        const wxString heading = list->ColumnHeading(c);
        EXPECT_FALSE(heading.empty()) << c;
        EXPECT_LE(list->GetTextExtent(heading).x + kMargin, list->GetColumnWidth(c))
            << "column " << c << " language " << language;
    }
    // The totals row's label in column 1 must fit as well.
    EXPECT_LE(list->GetTextExtent(Cell(list, 16, 1)).x + kMargin, list->GetColumnWidth(1));
    EXPECT_TRUE(list->GetRect().GetBottom() <= page->GetClientSize().y);
    // Destroying the frame also destroys the page, which is its child.
    frame->Destroy();
}

// One instance runs for each entry of kGuiLanguages, named by GuiLanguageName.
INSTANTIATE_TEST_SUITE_P(Languages, DeviceOverviewLanguageTest,
                         ::testing::ValuesIn(test::kGuiLanguages), test::GuiLanguageName);

} // namespace
} // namespace qv
