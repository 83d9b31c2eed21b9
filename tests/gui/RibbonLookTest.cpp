// Disabled ribbon commands must look disabled: their icon and label are
// drawn with less contrast than those of the enabled ones, in every style;
// and the labels of the enabled ones stay readable.
#include <gtest/gtest.h>

#include "tests/gui/DisplayInput.h"
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <vector>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/SettingsTree.h"
#include "document/CommandIds.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/InkContrast.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/RibbonBars.h"

namespace qv {
namespace {

class RibbonLookTest : public test::StartedProgramTest {
protected:
    void SetUp() override {
        StartedProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(test::AwaitShown(app.MainFrame()));
    }
};

TEST_F(RibbonLookTest, DisabledButtonsHaveFadedIconsAndLabelsInEveryStyle) {
    CMainFrame& frame = *app.MainFrame();
    // Keep the pointer off the ribbon, so no button is drawn hovered.
    test::DisplayInput sim;
    const wxRect tree = frame.TreePane().GetScreenRect();
    sim.MouseMove(tree.GetPosition() + tree.GetSize() / 2);
    for (int look = cmd::kLookFirst; look <= cmd::kLookLast; ++look) {
        frame.RunCommand(look);
        int faintestEnabled = 255, strongestDisabled = 0;
        for (size_t page = 0; page < frame.Ribbon().GetPageCount(); ++page) {
            frame.Ribbon().SetActivePage(page);
            // Read the screen once the page has been painted in the style
            // just chosen, with the pointer's move handled (no hovered button).
            test::AwaitInputHandled();
            ASSERT_TRUE(test::AwaitShown(&frame)) << "style " << look << ", page " << page;
            for (wxRibbonButtonBar* bar : test::RibbonButtonBars(&frame.Ribbon())) {
                if (!bar->IsShownOnScreen())
                    continue;
                for (size_t i = 0; i < bar->GetButtonCount(); ++i) {
                    const int id = bar->GetItemId(bar->GetItem(i));
                    // A large button's rectangle may reach past the bar's foot.
                    const wxRect rect =
                        bar->GetItemRect(id).Intersect(wxRect(bar->GetClientSize()));
                    const int ink = test::InkContrast(test::CaptureRect(bar, rect));
                    if (frame.StateOf(id).enabled)
                        faintestEnabled = std::min(faintestEnabled, ink);
                    else
                        strongestDisabled = std::max(strongestDisabled, ink);
                }
            }
        }
        EXPECT_LT(strongestDisabled * 10, faintestEnabled * 6)
            << "style " << look << ": disabled " << strongestDisabled << ", enabled "
            << faintestEnabled;
    }
}

// Labels stay readable in every style: at least 4.5:1 against their
// background, on a button as it rests, checked (the Show buttons) and under
// the pointer.
TEST_F(RibbonLookTest, LabelsKeepTheirContrastInEveryStyleAndState) {
    CMainFrame& frame = *app.MainFrame();
    test::DisplayInput sim;
    const wxRect tree = frame.TreePane().GetScreenRect();
    auto barOf = [&](int id) -> wxRibbonButtonBar* {
        for (wxRibbonButtonBar* bar : test::RibbonButtonBars(&frame.Ribbon()))
            if (bar->GetItemById(id))
                return bar;
        return nullptr;
    };
    struct Case {
        const char* state;
        int id;
        bool hovered;
    };
    const Case cases[] = {{"resting", cmd::kSettingsWizard, false},
                          {"checked", cmd::kViewTreePane, false},
                          {"hovered", cmd::kSettingsWizard, true},
                          {"checked and hovered", cmd::kViewTreePane, true}};
    for (int look = cmd::kLookFirst; look <= cmd::kLookLast; ++look) {
        frame.RunCommand(look);
        frame.Ribbon().SetActivePage(size_t{0});
        ASSERT_TRUE(frame.StateOf(cmd::kViewTreePane).checked);
        for (const Case& c : cases) {
            wxRibbonButtonBar* bar = barOf(c.id);
            ASSERT_NE(bar, nullptr);
            const wxRect button = bar->GetItemRect(c.id).Intersect(wxRect(bar->GetClientSize()));
            sim.MouseMove(c.hovered
                              ? bar->ClientToScreen(button.GetPosition() + button.GetSize() / 2)
                              : tree.GetPosition() + tree.GetSize() / 2);
            test::AwaitInputHandled();
            ASSERT_TRUE(test::AwaitShown(&frame));
            // The label lies inside the button's border, below the 32-pixel
            // icon of a large button or right of the 16-pixel one of a small.
            const bool large = button.height > 40;
            const int left = button.x + (large ? 3 : 3 + 16 + 2);
            const int top = button.y + (large ? 3 + 32 + 2 : 3);
            const wxRect label(left, top, button.GetRight() - 2 - left,
                               button.GetBottom() - 2 - top);
            const double contrast = test::LabelContrast(test::CaptureRect(bar, label));
            EXPECT_GE(contrast, 4.5) << "style " << look << ", " << c.state << " button";
        }
    }
    sim.MouseMove(tree.GetPosition() + tree.GetSize() / 2);
    test::AwaitInputHandled();
}

// Every style the menu offers looks as its own: no two draw the ribbon
// alike. Flat draws the tab row in one colour from top to bottom, where the
// other square styles shade it.
TEST_F(RibbonLookTest, EveryStyleDrawsTheRibbonItsOwnWay) {
    CMainFrame& frame = *app.MainFrame();
    test::DisplayInput sim;
    const wxRect tree = frame.TreePane().GetScreenRect();
    sim.MouseMove(tree.GetPosition() + tree.GetSize() / 2);
    std::map<int, wxImage> drawn;
    std::map<int, std::set<unsigned long>> tabRowColours;
    for (int look = cmd::kLookFirst; look <= cmd::kLookLast; ++look) {
        frame.RunCommand(look);
        frame.Ribbon().SetActivePage(size_t{0});
        test::AwaitInputHandled();
        ASSERT_TRUE(test::AwaitShown(&frame)) << "style " << look;
        drawn[look] = test::CaptureRect(&frame.Ribbon(), wxRect(frame.Ribbon().GetClientSize()));
        // A column of the tab row right of the last tab, above its foot line.
        const wxImage& image = drawn[look];
        const int x = image.GetWidth() * 3 / 4;
        const int tabRow = frame.Ribbon().GetPage(0)->GetPosition().y;
        for (int y = 0; y < tabRow - 1; ++y)
            tabRowColours[look].insert(image.GetRed(x, y) << 16 | image.GetGreen(x, y) << 8 |
                                       image.GetBlue(x, y));
    }
    for (auto a = drawn.begin(); a != drawn.end(); ++a)
        for (auto b = std::next(a); b != drawn.end(); ++b) {
            const wxImage& one = a->second;
            const wxImage& other = b->second;
            const int w = std::min(one.GetWidth(), other.GetWidth());
            const int h = std::min(one.GetHeight(), other.GetHeight());
            long differ = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    differ += std::abs(one.GetRed(x, y) - other.GetRed(x, y)) +
                                  std::abs(one.GetGreen(x, y) - other.GetGreen(x, y)) +
                                  std::abs(one.GetBlue(x, y) - other.GetBlue(x, y)) >
                              24;
            // Most of the ribbon is background: a style of its own changes it.
            EXPECT_GT(differ * 4, long(w) * h)
                << "styles " << a->first << " and " << b->first << " differ in " << differ << " of "
                << long(w) * h << " pixels";
        }
    EXPECT_EQ(tabRowColours[cmd::kLookFirst + 1].size(), 1u) << "Flat shades its tab row";
    for (int square : {cmd::kLookFirst + 3, cmd::kLookFirst + 4})
        EXPECT_GT(tabRowColours[square].size(), 1u) << "style " << square << " is shaded";
}

} // namespace
} // namespace qv
