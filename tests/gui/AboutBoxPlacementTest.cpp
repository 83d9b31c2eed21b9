// The About box opens over the main window: a click on the ribbon's help
// button, through the display, shows it centred on the window wherever the
// window stands, also where the window manager places the windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <wx/display.h>
#include <wx/uiaction.h>

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/RibbonBar.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"

namespace qv {
namespace {

// How far from the centre a box may stand and still look centred.
constexpr int kSlack = 16;

wxPoint Middle(const wxRect& r) {
    return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
}

std::string Text(const wxRect& r) {
    std::ostringstream s;
    s << r.x << "," << r.y << " " << r.width << "x" << r.height;
    return s.str();
}

// Where the main window stands: as it opened, maximised where a window
// manager lets it (the first box of a run is then framed before the toolkit
// knows the frames of boxes), or restored near one corner of the screen or
// the other.
enum Stand { kAsOpened, kTopLeft, kBottomRight };

class AboutBoxPlacementTest : public test::StartedProgramTest,
                              public ::testing::WithParamInterface<int> {
protected:
    CMainFrame& Frame() { return *app.MainFrame(); }
};

TEST_P(AboutBoxPlacementTest, OpensCentredOnTheMainWindow) {
    ASSERT_TRUE(test::AwaitShown(&Frame()));
    if (GetParam() != kAsOpened) {
        if (Frame().IsMaximized() && test::HasWindowManager()) {
            Frame().Maximize(false);
            ASSERT_TRUE(test::PumpUntil([&] { return !Frame().IsMaximized(); }));
        }
        const wxRect screen = wxDisplay(0u).GetClientArea();
        const wxSize size = Frame().GetSize();
        const wxPoint place = GetParam() == kTopLeft
                                  ? screen.GetTopLeft() + wxPoint(10, 10)
                                  : screen.GetBottomRight() - size - wxPoint(10, 10);
        Frame().Move(place);
        ASSERT_TRUE(test::PumpUntil([&] { return Frame().GetPosition() == place; }))
            << Text(Frame().GetRect());
    }
    ASSERT_TRUE(test::ActivateWindow(&Frame()));
    const wxRect window = Frame().GetScreenRect();

    test::DialogScript script;
    wxRect about;
    bool isAbout = false;
    script.Then([&](wxDialog* dialog) {
        isAbout = dynamic_cast<CAboutDlg*>(dialog) != nullptr;
        dialog->CallAfter([&, dialog] {
            if (test::AwaitShown(dialog))
                about = dialog->GetScreenRect();
            dialog->EndModal(wxID_OK);
        });
        return static_cast<int>(wxID_NONE);
    });
    auto& ribbon = static_cast<CRibbonBar&>(Frame().Ribbon());
    wxUIActionSimulator sim;
    sim.MouseMove(Middle(wxRect(ribbon.ClientToScreen(ribbon.HelpButtonRect().GetPosition()),
                                ribbon.HelpButtonRect().GetSize())));
    sim.MouseClick();
    ASSERT_TRUE(test::PumpUntil([&] { return script.Pending() == 0 && !about.IsEmpty(); }))
        << "the help button opened no About box";
    EXPECT_TRUE(isAbout);
    // Centred but for half a title bar: the box is placed before the
    // toolkit knows how high the window manager frames it.
    const wxPoint off = Middle(about) - Middle(window);
    EXPECT_LE(std::abs(off.x), kSlack) << "About " << Text(about) << " over " << Text(window);
    EXPECT_LE(std::abs(off.y), kSlack) << "About " << Text(about) << " over " << Text(window);
}

std::string StandName(const ::testing::TestParamInfo<int>& info) {
    const char* const names[] = {"AsOpened", "TopLeft", "BottomRight"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Stands, AboutBoxPlacementTest,
                         ::testing::Values(kAsOpened, kTopLeft, kBottomRight), StandName);

} // namespace
} // namespace qv
