// The status window as a blind user meets it, in each language: the Tab key,
// pressed on the display, reaches each of the unit's and the network's values
// and the reader names each by its label; the colour squares are no stops
// and say what they stand for. Runs beside an accessibility bus of its own
// (tests/gui/with_at_bus.sh); the reader's side is tests/gui/focus_walk.py.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtk/gtk.h>
#include <sstream>
#include <unistd.h>
#include <wx/button.h>
#include <wx/control.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "document/StringTable.h"
#include "online/StatusWnd.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/ReaderWalk.h"
#include "tests/gui/SimulatedUnit.h"

namespace qv {
namespace {

// The name the toolkit gives the reader for a window.
std::string AccessibleNameOf(wxWindow* window) {
    const char* name = atk_object_get_name(gtk_widget_get_accessible(window->GetHandle()));
    return name ? name : "";
}

// The labels of the values, in their order.
constexpr unsigned kFirstLabel = 46702;

struct Heard {
    std::string role, name;
};

std::vector<Heard> HeardIn(const std::string& lines) {
    std::vector<Heard> heard;
    std::istringstream text(lines);
    for (std::string line; std::getline(text, line);) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || line.rfind("mark\t", 0) == 0)
            continue;
        heard.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return heard;
}

// The name of the test's fixture puts it in the run beside the bus.
class StatusWindowAccessibleWindowsTest : public test::SimulatedUnitTest,
                                          public ::testing::WithParamInterface<int> {
protected:
    test::ListeningReader reader{"status-reader"}; // focus_walk.py, while it listens
    std::unique_ptr<test::ScopedGuiLanguage> language;

    void SetUp() override {
        if (!std::getenv("QV_ACCESSIBILITY_BUS"))
            FAIL() << test::kNeedsAccessibilityBus;
        test::SimulatedUnitTest::SetUp();
        language = std::make_unique<test::ScopedGuiLanguage>(GetParam());
        StartUnit();
    }
    void TearDown() override {
        if (!std::getenv("QV_ACCESSIBILITY_BUS"))
            return;
        if (reader.Listening()) // a test that stopped early
            reader.Stop();
        language.reset();
        test::SimulatedUnitTest::TearDown();
    }
    std::vector<Heard> HeardSoFar() { return HeardIn(reader.Output()); }
};

TEST_P(StatusWindowAccessibleWindowsTest, TabReachesEachValueHeardByItsLabel) {
    CStatusWnd wnd(app.MainFrame(), app.Document());
    wnd.Show();
    ASSERT_TRUE(test::AwaitShown(&wnd));
    ASSERT_TRUE(test::ActivateWindow(&wnd));

    // The labelled values in the order a person reads them.
    std::vector<wxTextCtrl*> values{wnd.ErrorText,    wnd.ClockText, wnd.ModeText,
                                    wnd.VersionText,  wnd.NameText,  wnd.WriteDateText,
                                    wnd.WriteUserText};
    for (wxTextCtrl* address : wnd.AddressTexts)
        values.push_back(address);
    values.push_back(wnd.MacText);
    for (wxTextCtrl* counter : wnd.CounterTexts)
        values.push_back(counter);
    ASSERT_EQ(values.size(), 16u);

    ASSERT_TRUE(reader.Start("focus_walk.py")) << reader.Stop().report;

    // From the last button, each Tab reaches the next value (the first
    // after wrapping round) and the reader hears it named by its label
    // before the next key.
    test::DisplayInput input;
    wnd.CloseButton->SetFocus();
    ASSERT_TRUE(test::PumpUntil(
        [&] { return wxWindow::FindFocus() == static_cast<wxWindow*>(wnd.CloseButton); }));
    for (size_t i = 0; i < values.size(); ++i) {
        input.Char(WXK_TAB);
        ASSERT_TRUE(test::PumpUntil([&] { return wxWindow::FindFocus() == values[i]; }))
            << "Tab " << i << " did not reach value " << i;
        // Its label as a person reads it, without the access key's mark
        // and the closing colon.
        std::string name =
            wxControl::RemoveMnemonics(ResString(kFirstLabel + static_cast<unsigned>(i)))
                .utf8_string();
        if (!name.empty() && name.back() == ':')
            name.pop_back();
        EXPECT_EQ(AccessibleNameOf(values[i]), name) << "value " << i;
        ASSERT_TRUE(test::PumpUntil(
            [&] {
                const std::vector<Heard> heard = HeardSoFar();
                return !heard.empty() && heard.back().name == name;
            },
            test::kHeardWithinMs))
            << "\"" << name << "\" unheard";
    }
    // The legend's colour squares are pictures named for what they show,
    // never a stop of the Tab key.
    wxWindow* focus = wxWindow::FindFocus();
    for (int tabs = 0; tabs < 12; ++tabs) {
        input.Char(WXK_TAB);
        ASSERT_TRUE(test::PumpUntil([&] { return wxWindow::FindFocus() != focus; }));
        focus = wxWindow::FindFocus();
        if (focus == static_cast<wxWindow*>(wnd.RefreshButton))
            break;
    }
    const test::ReaderRun run = reader.Stop();
    EXPECT_EQ(run.status, 0) << run.report;
    const std::string squares[] = {wxString(ResString(47960)).utf8_string(),
                                   wxString(ResString(47961)).utf8_string()};
    for (const Heard& h : HeardIn(run.report)) {
        for (const std::string& square : squares)
            EXPECT_NE(h.name, square) << "a colour square took the focus";
        EXPECT_FALSE(h.name.empty()) << "a stop with no name, role " << h.role;
    }
    const test::ReaderRun walk = test::WalkForReader(&wnd);
    EXPECT_EQ(walk.status, 0) << walk.report;
    wnd.Hide();
}

INSTANTIATE_TEST_SUITE_P(Languages, StatusWindowAccessibleWindowsTest,
                         ::testing::ValuesIn(test::kGuiLanguages), test::GuiLanguageName);

} // namespace
} // namespace qv
