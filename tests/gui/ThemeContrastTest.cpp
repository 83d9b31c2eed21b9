// Texts in colours the program picks stay readable under a light and under a
// dark theme: each one's ink, read from the display's pixels, stands at 4.5:1
// or more against its background. CTest runs these tests once in the
// desktop's default theme and once, as the copies named .dark, under
// GTK_THEME=Adwaita:dark.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/RibbonBar.h"
#include "app/SettingsTree.h"
#include "document/CommandIds.h"
#include "document/QuorvelDoc.h"
#include "editors/devices/DeviceListPage.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/InkContrast.h"
#include "tests/gui/PumpUntil.h"
#include "ui/QVListCtrl.h"
#include "ui/ReadableColours.h"
#include "view/QuorvelView.h"

namespace qv {
namespace {

constexpr int kCaptionBarId = 221;

bool DarkThemeAsked() {
    const char* theme = std::getenv("GTK_THEME");
    return theme && std::strstr(theme, ":dark");
}

class ThemeContrastTest : public test::StartedProgramTest {
protected:
    void SetUp() override {
        StartedProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(test::AwaitShown(&Frame()));
        // A dark copy that fell back to the light theme would prove nothing.
        const double window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW).GetLuminance();
        if (DarkThemeAsked())
            ASSERT_LT(window, 0.5) << "the dark theme is not in use";
        else
            ASSERT_GT(window, 0.5) << "the light theme is not in use";
        // The pointer off the ribbon: nothing drawn hovered.
        const wxRect tree = Frame().TreePane().GetScreenRect();
        wxUIActionSimulator().MouseMove(tree.GetPosition() + tree.GetSize() / 2);
    }
    void TearDown() override {
        app.Document()->TakeSnapshot(kSnapshotSaved);
        StartedProgramTest::TearDown();
    }
    CMainFrame& Frame() { return *app.MainFrame(); }
    CRibbonBar& Ribbon() { return static_cast<CRibbonBar&>(Frame().Ribbon()); }
    // The display's pixels of `rect` (in the window's client coordinates).
    static double Contrast(wxWindow* window, const wxRect& rect) {
        return test::LabelContrast(
            test::CaptureRect(window, rect.Intersect(wxRect(window->GetClientSize()))));
    }
};

// The caption bar, the ribbon's tabs and the labels of its panels, in every
// style of the ribbon.
TEST_F(ThemeContrastTest, CaptionBarAndRibbonLabelsInEveryStyle) {
    wxWindow* bar = Frame().FindWindow(kCaptionBarId);
    ASSERT_NE(bar, nullptr);
    wxStaticText* caption = nullptr;
    for (wxWindow* child : bar->GetChildren())
        if (auto* text = wxDynamicCast(child, wxStaticText))
            caption = text;
    ASSERT_NE(caption, nullptr);
    ASSERT_FALSE(caption->GetLabel().empty());
    for (int look = cmd::kLookFirst; look <= cmd::kLookLast; ++look) {
        Frame().RunCommand(look);
        Ribbon().SetActivePage(size_t{0});
        test::AwaitInputHandled();
        ASSERT_TRUE(test::AwaitShown(&Frame())) << "style " << look;
        const std::string where = "style " + std::to_string(look);
        EXPECT_GE(Contrast(bar, caption->GetRect()), kReadableRatio)
            << where << ": the caption bar's \"" << caption->GetLabel() << "\"";
        for (size_t p = 0; p < Ribbon().GetPageCount(); ++p) {
            // Inside the tab's border.
            const wxRect tab = Ribbon().TabRect(p).Deflate(3);
            EXPECT_GE(Contrast(&Ribbon(), tab), kReadableRatio)
                << where << ": the tab \"" << Ribbon().GetPage(p)->GetLabel() << "\"";
        }
        for (wxWindow* child : Ribbon().GetPage(0)->GetChildren()) {
            auto* panel = wxDynamicCast(child, wxRibbonPanel);
            if (!panel || !panel->IsShownOnScreen())
                continue;
            // The label's band, above or below the buttons as the art
            // puts it, inside the panel's border.
            const wxSize size = panel->GetClientSize();
            const wxRect buttons = panel->GetChildren().front()->GetRect();
            const int above = buttons.y, below = size.y - buttons.GetBottom() - 1;
            const wxRect label = above > below
                                     ? wxRect(3, 2, size.x - 6, above - 3)
                                     : wxRect(3, buttons.GetBottom() + 2, size.x - 6, below - 3);
            EXPECT_GE(Contrast(panel, label), kReadableRatio)
                << where << ": the panel label \"" << panel->GetLabel() << "\"";
        }
    }
    Frame().RunCommand(cmd::kLookDefault);
}

// The settings tree's labels and the summary chips above a device list.
TEST_F(ThemeContrastTest, TreeLabelsAndDeviceSummaryChips) {
    CQVTreeCtrl& tree = *Frame().TreePane().Tree();
    tree.SelectItem(tree.FindItemByMode(32)); // the device list of file 1
    test::RunPendingEvents();
    auto* page = dynamic_cast<CDeviceSetPage*>(Frame().View().ShownPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::AwaitShown(&Frame()));
    int chips = 0;
    for (wxStaticText* chip : page->SummaryFields) {
        if (!chip->IsShownOnScreen() || chip->GetLabel().empty())
            continue;
        ++chips;
        EXPECT_GE(Contrast(chip, wxRect(chip->GetClientSize())), kReadableRatio)
            << "the summary chip \"" << chip->GetLabel() << "\"";
    }
    EXPECT_GT(chips, 0);
    // A checked row in the selection's colours, and a row as it rests: the
    // device number's cell.
    page->List->CheckItem(0, true);
    ASSERT_TRUE(test::AwaitShown(&Frame()));
    for (long row : {0L, 1L}) {
        wxRect cell;
        ASSERT_TRUE(page->List->GetSubItemRect(row, 2, cell));
        EXPECT_GE(Contrast(page->List, cell.Deflate(1)), kReadableRatio)
            << "row " << row << " of the device list" << (row ? "" : ", checked");
    }
    // The items as they rest (the chosen one has the theme's own selection).
    for (wxDataViewItem item : {tree.RootItem(), tree.FindItemByMode(20)}) {
        ASSERT_TRUE(item.IsOk());
        ASSERT_FALSE(tree.IsSelected(item));
        const wxRect text = tree.ItemTextRect(item);
        ASSERT_FALSE(text.IsEmpty());
        EXPECT_GE(Contrast(&tree, text), kReadableRatio)
            << "the tree item \"" << tree.ItemText(item) << "\"";
    }
}

// A row drawn in a text colour of its own and the theme's background (a cut
// device row, greyed) shows that colour on the display, not the theme's ink.
TEST_F(ThemeContrastTest, ARowsOwnTextColourIsDrawn) {
    CQVTreeCtrl& tree = *Frame().TreePane().Tree();
    tree.SelectItem(tree.FindItemByMode(32)); // the device list of file 1
    test::RunPendingEvents();
    auto* page = dynamic_cast<CDeviceSetPage*>(Frame().View().ShownPage());
    ASSERT_NE(page, nullptr);
    CQVListCtrl& list = *page->List;
    constexpr long kCut = 3, kResting = 4;
    auto setAside = list.RowSetAside;
    list.RowSetAside = [setAside](long row) { return row == kCut || (setAside && setAside(row)); };
    list.RepaintRow(kCut);
    ASSERT_NE(list.GetItemTextColour(kCut), list.GetItemTextColour(kResting));
    ASSERT_TRUE(test::AwaitShown(&Frame()));
    int ink[2] = {};
    for (long row : {kCut, kResting}) {
        wxRect cell;
        ASSERT_TRUE(list.GetSubItemRect(row, 2, cell));
        ink[row == kCut ? 0 : 1] = test::InkContrast(
            test::CaptureRect(&list, cell.Deflate(1).Intersect(wxRect(list.GetClientSize()))));
    }
    // Greyed ink stands out of the background less than the theme's ink.
    EXPECT_LT(ink[0], ink[1] - 30)
        << "the cut row is drawn in the theme's ink: " << ink[0] << " against " << ink[1];
    EXPECT_GT(ink[0], 30) << "the cut row shows no text";
    list.RowSetAside = setAside;
    list.RepaintRow(kCut);
}

// The key tips, drawn in the theme's tooltip colours.
TEST_F(ThemeContrastTest, KeyTips) {
    ASSERT_TRUE(test::ActivateWindow(&Frame()));
    wxUIActionSimulator keys;
    keys.KeyDown(WXK_ALT);
    keys.KeyUp(WXK_ALT);
    ASSERT_TRUE(test::PumpUntil([&] { return !Frame().KeyTipBadges().empty(); }));
    test::AwaitInputHandled();
    int enabled = 0;
    for (const CKeyTipBadges::Shown& shown : Frame().KeyTipBadges()) {
        if (!shown.badge.enabled)
            continue;
        ++enabled;
        // A pop-up, which no window manager frames: mapped, then its
        // exposure handled.
        ASSERT_TRUE(test::PumpUntil([&] { return shown.window->IsShownOnScreen(); }));
        test::AwaitInputHandled();
        // Inside the badge's frame, which is drawn in the text's colour.
        const wxRect inside = wxRect(shown.window->GetClientSize()).Deflate(2);
        EXPECT_GE(Contrast(shown.window, inside), kReadableRatio)
            << "the key tip \"" << shown.badge.keys << "\"";
    }
    EXPECT_GT(enabled, 0);
    keys.Char(WXK_ESCAPE);
    test::AwaitInputHandled();
}

} // namespace
} // namespace qv
