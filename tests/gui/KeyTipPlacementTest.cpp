// The key tips stand on their commands on the screen: each badge, read
// where the display shows it, lies across the element it names, read apart
// from the tips, on every level, as the window opened, after it was moved
// and after it was resized, and while tips are shown when it moves.
#include <gtest/gtest.h>

#include "tests/gui/DisplayInput.h"
#include <cctype>
#include <functional>
#include <sstream>
#include <wx/ribbon/buttonbar.h>

#include "app/MainFrame.h"
#include "app/RibbonBar.h"
#include "app/core/KeyTips.h"
#include "document/CommandIds.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/RibbonBars.h"

namespace qv {
namespace {

// A window's rectangle where the display has it now (a round trip to it).
wxRect OnScreen(wxWindow* window, const wxRect& inClient) {
    return wxRect(window->ClientToScreen(inClient.GetPosition()), inClient.GetSize());
}
wxRect OnScreen(wxWindow* window) {
    return OnScreen(window, wxRect(window->GetClientSize()));
}

std::string Text(const wxRect& r) {
    std::ostringstream s;
    s << r.x << "," << r.y << " " << r.width << "x" << r.height;
    return s.str();
}

// A badge stands on its element: its middle lies over the element's width,
// and it reaches from inside the element to no further below it than half
// its own height.
bool StandsOn(const wxRect& badge, const wxRect& element) {
    if (element.IsEmpty() || badge.IsEmpty())
        return false;
    const wxPoint middle(badge.x + badge.width / 2, badge.y + badge.height / 2);
    return middle.x >= element.GetLeft() && middle.x <= element.GetRight() &&
           middle.y >= element.GetTop() && middle.y <= element.GetBottom() + badge.height / 2 + 1 &&
           badge.Intersects(element);
}

class KeyTipPlacementTest : public test::StartedProgramTest {
protected:
    test::DisplayInput keys;

    void SetUp() override {
        StartedProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        // The window opens maximised; under a window manager it moves and
        // changes its size only when restored.
        if (Frame().IsMaximized() && test::HasWindowManager()) {
            const wxSize maximized = Frame().GetSize();
            Frame().Maximize(false);
            ASSERT_TRUE(AwaitSettled(
                [&] { return !Frame().IsMaximized() && Frame().GetSize() != maximized; }));
        }
        ASSERT_TRUE(test::ActivateWindow(&Frame()));
    }
    CMainFrame& Frame() { return *app.MainFrame(); }
    CRibbonBar& Ribbon() { return static_cast<CRibbonBar&>(Frame().Ribbon()); }

    // The element of a tip, found apart from the tips' own placing.
    wxRect Element(const KeyTip& tip) {
        switch (tip.action) {
        case KeyTipAction::ShowCategory:
            return OnScreen(&Ribbon(), Ribbon().TabRect(static_cast<size_t>(tip.value)));
        case KeyTipAction::ApplicationMenu:
        case KeyTipAction::StyleMenu:
            return Frame().KeyTipTarget(tip); // the strip's two buttons, checked below
        case KeyTipAction::RunCommand:
            break;
        }
        if (tip.value == cmd::kAppAbout)
            return OnScreen(&Ribbon(), Ribbon().HelpButtonRect());
        if (wxWindow* tool = Frame().QuickAccessTool(tip.value))
            return OnScreen(tool);
        for (wxRibbonButtonBar* bar : test::RibbonButtonBars(&Ribbon()))
            if (bar->IsShownOnScreen())
                for (size_t i = 0; i < bar->GetButtonCount(); ++i)
                    if (bar->GetItemId(bar->GetItem(i)) == tip.value)
                        return OnScreen(bar, bar->GetItemRect(tip.value));
        return wxRect();
    }

    std::string BadgeKeys() {
        std::string shown;
        for (const auto& b : Frame().KeyTipBadges())
            shown += (shown.empty() ? "" : " ") + b.badge.keys.utf8_string();
        return shown;
    }
    static std::string KeysOf(const std::vector<KeyTip>& tips) {
        std::string all;
        for (const KeyTip& tip : tips)
            all += (all.empty() ? "" : " ") + tip.keys;
        return all;
    }

    // Shows the level (the first, or a category's) by keys and waits until
    // its tips are up and the display has handled what followed.
    bool ShowLevel(const KeyTipLevels& levels, int category) {
        keys.KeyDown(WXK_ALT);
        keys.KeyUp(WXK_ALT);
        std::string wanted = KeysOf(levels.top);
        if (category >= 0) {
            for (const KeyTip& tip : levels.top)
                if (tip.action == KeyTipAction::ShowCategory && tip.value == category)
                    keys.Char(std::tolower(static_cast<unsigned char>(tip.keys[0])));
            wanted = KeysOf(levels.categories[static_cast<size_t>(category)]);
        }
        const bool shown = test::PumpUntil([&] { return BadgeKeys() == wanted; });
        test::AwaitInputHandled();
        return shown;
    }
    void PutAway() {
        for (int i = 0; i < 2 && !Frame().KeyTipBadges().empty(); ++i) {
            keys.Char(WXK_ESCAPE);
            test::AwaitInputHandled();
        }
        EXPECT_TRUE(test::PumpUntil([&] { return Frame().KeyTipBadges().empty(); }));
    }

    // Each tip shown stands on its element, where the display shows both.
    // The badges follow a move once the frame hears of it, which may come
    // after the display already has the window in its new place: wait for
    // them before reading each.
    bool AllStandOn(const std::vector<KeyTip>& tips) {
        const auto badges = Frame().KeyTipBadges();
        if (badges.size() != tips.size())
            return false;
        for (size_t i = 0; i < tips.size(); ++i)
            if (!StandsOn(OnScreen(badges[i].window), Element(tips[i])))
                return false;
        return true;
    }
    void ExpectTipsOnTheirElements(const std::vector<KeyTip>& tips, const std::string& where) {
        test::PumpUntil([&] { return AllStandOn(tips); });
        const auto badges = Frame().KeyTipBadges();
        ASSERT_EQ(badges.size(), tips.size()) << where;
        for (size_t i = 0; i < tips.size(); ++i) {
            const wxRect element = Element(tips[i]);
            const wxRect badge = OnScreen(badges[i].window);
            EXPECT_TRUE(badges[i].window->IsShownOnScreen()) << where << ": " << tips[i].keys;
            EXPECT_TRUE(StandsOn(badge, element))
                << where << ": tip " << tips[i].keys << " at " << Text(badge) << ", its element at "
                << Text(element) << " placed for " << Text(badges[i].badge.target);
        }
    }

    void ExpectEveryLevelPlaced(const std::string& where) {
        const KeyTipLevels levels = MainWindowKeyTips();
        ASSERT_TRUE(ShowLevel(levels, -1)) << where << ": " << BadgeKeys();
        ExpectTipsOnTheirElements(levels.top, where + ", first level");
        PutAway();
        for (size_t c = 0; c < levels.categories.size(); ++c) {
            ASSERT_TRUE(ShowLevel(levels, static_cast<int>(c))) << where << ": " << BadgeKeys();
            ExpectTipsOnTheirElements(levels.categories[c],
                                      where + ", category " + std::to_string(c));
            PutAway();
        }
    }

    // Waits until the window stands still where the display has it.
    bool AwaitSettled(const std::function<bool()>& arrived) {
        return test::PumpUntil(arrived) && test::AwaitShown(&Frame());
    }
};

TEST_F(KeyTipPlacementTest, EachTipStandsOnItsCommandAsOpenedMovedAndResized) {
    // The strip's buttons: the application button left, the style button right.
    const KeyTipLevels levels = MainWindowKeyTips();
    for (const KeyTip& tip : levels.top) {
        if (tip.action == KeyTipAction::ApplicationMenu || tip.action == KeyTipAction::StyleMenu) {
            EXPECT_LT(Frame().KeyTipTarget(tip).GetBottom(), OnScreen(&Ribbon()).GetTop() + 4);
        }
    }

    ExpectEveryLevelPlaced("as opened");

    const wxPoint before = OnScreen(&Frame()).GetPosition();
    Frame().Move(Frame().GetPosition() + wxPoint(57, 41));
    ASSERT_TRUE(AwaitSettled([&] { return OnScreen(&Frame()).GetPosition() != before; }));
    ExpectEveryLevelPlaced("moved");

    const wxSize size = Frame().GetSize();
    Frame().SetSize(wxSize(size.x - 120, size.y - 60));
    ASSERT_TRUE(AwaitSettled([&] { return Frame().GetSize() != size; }));
    ExpectEveryLevelPlaced("resized");
}

// Tips shown while the window moves or changes its size follow their commands.
TEST_F(KeyTipPlacementTest, ShownTipsFollowTheWindow) {
    const KeyTipLevels levels = MainWindowKeyTips();
    const int category = 1;
    ASSERT_TRUE(ShowLevel(levels, category)) << BadgeKeys();
    const auto& tips = levels.categories[category];
    ExpectTipsOnTheirElements(tips, "shown");

    const wxPoint before = OnScreen(&Frame()).GetPosition();
    Frame().Move(Frame().GetPosition() + wxPoint(-33, 29));
    ASSERT_TRUE(AwaitSettled([&] { return OnScreen(&Frame()).GetPosition() != before; }));
    test::AwaitInputHandled();
    ASSERT_EQ(BadgeKeys(), KeysOf(tips)) << "moving put the tips away";
    ExpectTipsOnTheirElements(tips, "moved");

    const wxSize size = Frame().GetSize();
    Frame().SetSize(wxSize(size.x + 90, size.y + 30));
    ASSERT_TRUE(AwaitSettled([&] { return Frame().GetSize() != size; }));
    test::AwaitInputHandled();
    ASSERT_EQ(BadgeKeys(), KeysOf(tips)) << "resizing put the tips away";
    ExpectTipsOnTheirElements(tips, "resized");
    PutAway();
}

} // namespace
} // namespace qv
