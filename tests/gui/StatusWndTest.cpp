// The status window against the simulated unit: what it shows, the poll
// every second over one connection, a failure that latches until the window
// is opened again, the link closed with the window, and the gauges' colours.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "document/CommandIds.h"
#include "document/StringTable.h"
#include "online/GaugeView.h"
#include "online/StatusWnd.h"
#include "tests/gui/AccessKeys.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/SimulatedUnit.h"

namespace qv {
namespace {

// Established TCP connections whose local port is `port` (the simulator's
// side of each link).
int Connections(uint16_t port) {
    // Only the kernel's IPv4 table is read, so a link the simulator accepted over IPv6 would not
    // be counted here.
    std::ifstream in("/proc/net/tcp");
    std::string line;
    // The first line is the table's column header, so it is read and dropped before counting.
    std::getline(in, line);
    int count = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        // Each row starts with a slot number, then the local and remote addresses as hexadecimal
        // IP:port, then the state in hex, where 01 is an established connection; for example, a
        // local field ending ":1F90" is port 0x1F90 = 8080.
        fields >> slot >> local >> remote >> state;
        const auto colon = local.find(':');
        if (colon != std::string::npos && state == "01" &&
            std::stoul(local.substr(colon + 1), nullptr, 16) == port)
            ++count;
    }
    return count;
}

// The colour at a point of the gauge drawn into a bitmap.
class DrawnGauge {
public:
    // The gauge is drawn once, at construction, so every At call reads the same image; the light
    // grey background shows where the gauge paints nothing.
    explicit DrawnGauge(const Gauge& gauge) : bitmap_(120, 120, 24) {
        wxMemoryDC dc(bitmap_);
        dc.SetBackground(*wxLIGHT_GREY_BRUSH);
        dc.Clear();
        CGaugeView::Draw(dc, wxRect(0, 0, 120, 120), gauge);
        // The bitmap is released from the memory DC before it is converted, since a bitmap must
        // not stay selected into a DC while it is used elsewhere.
        dc.SelectObject(wxNullBitmap);
        image_ = bitmap_.ConvertToImage();
    }
    // Relative to the disc's centre (the top layer's, 60, 55).
    wxColour At(int dx, int dy) const {
        // For example, At(0, -25) reads pixel (60, 30), 25 pixels above the disc's centre; callers
        // keep their offsets inside the 120 x 120 image.
        const int x = 60 + dx, y = 55 + dy;
        return wxColour(image_.GetRed(x, y), image_.GetGreen(x, y), image_.GetBlue(x, y));
    }

private:
    wxBitmap bitmap_;
    wxImage image_;
};

class StatusWndTest : public test::SimulatedUnitTest {
protected:
    uint16_t port = 0;
    void SetUp() override {
        test::SimulatedUnitTest::SetUp();
        StartUnit();
        // The port comes from the same profile setting the window connects through, so Connections
        // and StartTcp look at the link the window uses.
        port = static_cast<uint16_t>(*app.Profile().ReadNumber(kCommSection, "TCP Port"));
    }
    // The two overloads let a test compare a label and an edit field in the same way.
    static wxString Text(wxStaticText* t) { return t->GetLabelText(); }
    static wxString Text(wxTextCtrl* t) { return t->GetValue(); }
};

TEST_F(StatusWndTest, ShowsTheUnitAndPollsEverySecondOverOneLink) {
    sim.SetRunMode(true);
    sim.SetDataRegister(90000, 42);
    sim.SetDataRegister(90140, 5);
    CStatusWnd wnd(app.MainFrame(), app.Document());
    // The window reads the unit in its constructor, so these fields are filled before it is ever
    // shown.
    EXPECT_EQ(Text(wnd.ErrorText), wxString(ResString(9033)));
    EXPECT_EQ(Text(wnd.RowTexts[0]), wxString(ResString(9046)));
    EXPECT_EQ(Text(wnd.ClockText), "2024/06/15 09:30:00");
    EXPECT_EQ(Text(wnd.ModeText), wxString(ResString(9078)));
    EXPECT_EQ(Text(wnd.VersionText), "2.23");
    EXPECT_EQ(Text(wnd.NameText), "Unellox");
    EXPECT_EQ(Text(wnd.AddressTexts[0]), "192.168.1.5");
    EXPECT_EQ(Text(wnd.AddressTexts[1]), "255.255.255.0");
    EXPECT_EQ(Text(wnd.AddressTexts[4]), "");
    EXPECT_EQ(Text(wnd.MacText), "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(Text(wnd.CounterTexts[2]), "1,234,567");
    EXPECT_EQ(Text(wnd.GaugeTexts[0][2]), "1,073,741,824");
    EXPECT_EQ(Text(wnd.GaugeTexts[0][1]), "16,777,216");
    EXPECT_EQ(Text(wnd.GaugeTexts[0][0]), "1,056,964,608");
    EXPECT_EQ(wnd.TimerState(), 1);

    // The timer's poll picks up a change, over the same connection.
    sim.SetDataRegister(90028, 4321);
    // The counter is changed after construction, so only a timer poll can show it; 5000 ms leaves
    // room for several one-second polls.
    wnd.Show();
    EXPECT_TRUE(test::PumpUntil([&] { return Text(wnd.CounterTexts[0]) == "4,321"; }, 5000));
    EXPECT_EQ(wnd.TimerState(), 1);
    // One connection, both by the simulator's count and by the kernel's table, shows the poll
    // reuses the link opened at construction.
    EXPECT_EQ(sim.ConnectionCount(), 1);
    EXPECT_EQ(Connections(port), 1);
}

TEST_F(StatusWndTest, FailureLatchesUntilReopenedAndClosingDisconnects) {
    {
        CStatusWnd wnd(app.MainFrame(), app.Document());
        // This value proves the first read succeeded before the unit is stopped.
        ASSERT_EQ(Text(wnd.CounterTexts[0]), "12");
        sim.Stop(); // the unit goes away
        // With the unit gone, the refresh fails and every field shows a placeholder in its own
        // format instead of a stale value.
        wnd.RefreshStatus();
        EXPECT_TRUE(wnd.Poll().PollFailed());
        EXPECT_EQ(Text(wnd.ErrorText), "--------");
        EXPECT_EQ(Text(wnd.ClockText), "--/--/-- --:--:--");
        EXPECT_EQ(Text(wnd.VersionText), "-.--");
        EXPECT_EQ(Text(wnd.AddressTexts[0]), "   .   .   .   ");
        EXPECT_EQ(Text(wnd.GaugeTexts[1][2]), wxString(ResString(9030)));
        for (wxTextCtrl* counter : wnd.CounterTexts)
            EXPECT_EQ(Text(counter), "---"); // no longer the unit's
        EXPECT_EQ(wnd.Gauges[0]->GetGauge().sectors[0].colour, kGaugeFailed);

        // Back again, it is not read, by the button or by the timer.
        ASSERT_EQ(sim.StartTcp(port), port);
        sim.ClearTranscript();
        wxCommandEvent click(wxEVT_BUTTON, wxID_REFRESH);
        wnd.RefreshButton->Command(click);
        wnd.Show();
        // The timer state reaching 0 shows the latched failure stops the timer; the empty
        // transcript shows that neither the button nor the timer sent anything.
        EXPECT_TRUE(test::PumpUntil([&] { return wnd.TimerState() == 0; }, 5000));
        EXPECT_TRUE(sim.Transcript().empty());
    }
    // Opened again, the window reads the unit; closed, it lets go of the link.
    {
        // A new window starts without the latch, so it reads the unit again over a new link.
        CStatusWnd wnd(app.MainFrame(), app.Document());
        EXPECT_FALSE(wnd.Poll().PollFailed());
        EXPECT_EQ(Text(wnd.VersionText), "2.23");
        EXPECT_EQ(Connections(port), 1);
    }
    // Destroying the window at the end of the scope closes its link; the count is polled because
    // the socket can take a moment to leave the established state.
    EXPECT_TRUE(test::PumpUntil([&] { return Connections(port) == 0; }));
}

TEST_F(StatusWndTest, AcknowledgeSendsItsCommandAndAFailureLatches) {
    CStatusWnd wnd(app.MainFrame(), app.Document());
    sim.ClearTranscript();
    // The event carries the button's own id so that the window's handler for it runs; Command
    // delivers the event directly, without a pointer click.
    wxCommandEvent click(wxEVT_BUTTON, wnd.AckButton->GetId());
    wnd.AckButton->Command(click);
    ASSERT_FALSE(sim.Transcript().empty());
    EXPECT_NE(sim.Transcript()[0].frame.find("#1D5"), std::string::npos);
    EXPECT_FALSE(wnd.Poll().PollFailed());
    // The fault targets the acknowledge command itself, so the second click fails and latches, and
    // the following refresh shows the dashes.
    sim.InjectFault({unitsim::FaultKind::ErrorFrame, "1D5", 0, 1, 0x42});
    wnd.AckButton->Command(click);
    EXPECT_TRUE(wnd.Poll().PollFailed());
    wnd.RefreshStatus();
    EXPECT_EQ(Text(wnd.ErrorText), "--------");
}

TEST_F(StatusWndTest, RibbonCommandOpensItAfterTheConnectionDialog) {
    test::DialogScript script;
    script.ThenClick(wxID_OK);
    wxString version;
    // The connection dialog is answered with OK first; the next dialog must be the status window
    // itself.
    script.Then([&](wxDialog* d) -> int {
        auto* wnd = dynamic_cast<CStatusWnd*>(d);
        EXPECT_NE(wnd, nullptr);
        if (!wnd)
            return wxID_CANCEL;
        version = wnd->VersionText->GetValue();
        // The close is posted with CallAfter so that it runs inside the window's own event loop,
        // after it has started.
        wnd->CallAfter([wnd] {
            wxCommandEvent close(wxEVT_BUTTON, wxID_CLOSE);
            wnd->CloseButton->Command(close);
        });
        return wxID_NONE;
    });
    ASSERT_TRUE(app.MainFrame()->StateOf(cmd::kUnitStatus).enabled);
    app.MainFrame()->RunCommand(cmd::kUnitStatus);
    // No pending steps left means both scripted dialogs appeared.
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(version, "2.23");
    EXPECT_TRUE(test::PumpUntil([&] { return Connections(port) == 0; }));
}

TEST_F(StatusWndTest, GaugeColours) {
    sim.SetDataRegister(90201, 0);
    sim.SetDataRegister(90200, 1000);
    sim.SetDataRegister(90205, 0);
    sim.SetDataRegister(90204, 500);
    sim.SetDataRegister(90209, 0); // gauge 2 empty
    CStatusWnd wnd(app.MainFrame(), app.Document());
    // Colours as they are checked below: blue for the free share, magenta for the used share, grey
    // for an empty gauge.
    const wxColour blue(0, 0, 255), magenta(242, 0, 242), grey(192, 192, 192);
    // Half free from 9 o'clock clockwise over the top, half used below.
    const DrawnGauge half(wnd.Gauges[0]->GetGauge());
    EXPECT_EQ(half.At(0, -25), blue);
    EXPECT_EQ(half.At(-10, -20), blue);
    EXPECT_EQ(half.At(0, 25), magenta);
    EXPECT_EQ(half.At(10, 20), magenta);
    EXPECT_EQ(DrawnGauge(wnd.Gauges[1]->GetGauge()).At(0, 0), grey);
    // With nothing used, even the lower half is blue; with 1000 of 1000 used, even the upper half
    // is magenta.
    EXPECT_EQ(DrawnGauge(CalcGauge(1000, 0)).At(0, 25), blue);
    EXPECT_EQ(DrawnGauge(CalcGauge(1000, 1000)).At(0, -25), magenta);

    // After a failed read, both halves are drawn white.
    sim.InjectFault({unitsim::FaultKind::ErrorFrame, "RT", 0, 1, 0x42});
    wnd.RefreshStatus();
    const DrawnGauge failed(wnd.Gauges[0]->GetGauge());
    EXPECT_EQ(failed.At(0, -25), *wxWHITE);
    EXPECT_EQ(failed.At(0, 25), *wxWHITE);
}

class StatusWndLanguageTest : public test::SimulatedUnitTest,
                              public ::testing::WithParamInterface<int> {};

TEST_P(StatusWndLanguageTest, LabelsFit) {
    test::ScopedGuiLanguage language(GetParam());
    StartUnit();
    CStatusWnd wnd(app.MainFrame(), app.Document());
    wnd.Show();
    ASSERT_TRUE(test::AwaitShown(&wnd));
    test::ExpectLabelsFit(&wnd, "status window");
    test::ExpectButtonsInLanguage(&wnd, GetParam(), "status window");
    test::ExpectAccessKeys(&wnd, GetParam(), "status window");
    // The unit is reachable, so Refresh is enabled in every language.
    EXPECT_TRUE(wnd.RefreshButton->IsThisEnabled());
    wnd.Hide();
}

// One instance runs per GUI language, named by GuiLanguageName.
INSTANTIATE_TEST_SUITE_P(Languages, StatusWndLanguageTest, ::testing::ValuesIn(test::kGuiLanguages),
                         test::GuiLanguageName);

} // namespace
} // namespace qv
