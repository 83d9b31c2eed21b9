// The main window's ribbon as a screen reader sees it, in each language: its
// page tabs in a tab list, each group a panel named by its caption, each
// command and quick-access tool a button with its name; the reader presses
// them as a click does; and each step through the key tips, typed through
// the display, moves the reader's focus where the keys are: the tab whose
// page the tips stand on, described by what its letters reach, the window a
// command opens, the control the keys go back to. Runs beside an
// accessibility bus of its own (tests/gui/with_at_bus.sh); the reader's side
// is tests/gui/ribbon_walk.py.
#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>
#include <wx/dialog.h>
#include <wx/ribbon/bar.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/SettingsTree.h"
#include "app/core/KeyTips.h"
#include "app/core/RibbonLayout.h"
#include "document/CommandIds.h"
#include "document/QuorvelDoc.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/ReaderWalk.h"
#include "tests/gui/RibbonTips.h"
#include "ui/Messages.h"
namespace qv {
namespace {

using test::CategoryKeys;
using test::CommandOf;
using test::CommandTip;
using test::TipPlace;

// The name of the test's fixture puts it in the run beside the bus.
class RibbonAccessibleWindowsTest : public ::testing::TestWithParam<int> {
protected:
    CQuorvelApp& app = wxGetApp();
    std::string dir;
    std::string stem = "/tmp/qv-ribbon-reader-" + std::to_string(getpid());
    wxUIActionSimulator sim;

    void SetUp() override {
        if (!std::getenv("QV_ACCESSIBILITY_BUS"))
            FAIL() << test::kNeedsAccessibilityBus;
        dir = test::PrepareStartInLanguage(GetParam());
        ASSERT_TRUE(app.StartUp({dir + "/a.qv"}));
        ASSERT_TRUE(test::ActivateWindow(&Frame()));
    }
    void TearDown() override {
        if (!std::getenv("QV_ACCESSIBILITY_BUS"))
            return;
        if (app.MainFrame()) {
            app.Document()->TakeSnapshot(kSnapshotSaved);
            app.MainFrame()->Close(true);
        }
        app.Reset();
        test::RunPendingEvents();
        test::RemoveTree(dir);
        for (const char* end : {".expected", ".ready", ".out", ".ready.window", ".stop"})
            std::remove((stem + end).c_str());
    }
    CMainFrame& Frame() { return *app.MainFrame(); }

    // Starts the reader's side on what it should find; -1 when it could not.
    pid_t StartReader(const std::string& expected) {
        std::ofstream(stem + ".expected") << expected;
        std::remove((stem + ".ready").c_str());
        return test::StartReaderScript(test::ReaderScript("ribbon_walk.py"),
                                       {std::to_string(getpid()), Frame().GetTitle().utf8_string(),
                                        stem + ".expected", stem + ".ready"},
                                       stem + ".out");
    }
    // Keeps the program answering the reader until the reader ends; what it
    // missed, or why it did not end well.
    std::string AwaitReader(pid_t child) {
        const test::ReaderRun run = test::AwaitReaderScript(child, stem + ".out");
        if (run.status == 0)
            return std::string();
        return run.report.empty() ? "the reader's side did not end well" : run.report;
    }
    bool ReaderListens() {
        return test::PumpUntil([&] { return std::ifstream(stem + ".ready").good(); },
                               test::kHeardWithinMs);
    }

    // What the recording reader heard so far, a line each, its fields split.
    using Heard = std::vector<std::string>;
    std::vector<Heard> HeardSoFar() {
        std::vector<Heard> lines;
        std::ifstream out(stem + ".out");
        for (std::string line; std::getline(out, line);) {
            Heard fields;
            std::stringstream split(line);
            for (std::string field; std::getline(split, field, '\t');)
                fields.push_back(field);
            lines.push_back(fields);
        }
        return lines;
    }
    // Waits until the reader hears, after the first `from` lines, a line that
    // matches; the count of lines up to it, or 0 with a failure.
    size_t AwaitHeard(size_t from, const std::function<bool(const Heard&)>& match,
                      const std::string& what) {
        size_t at = 0;
        const bool heard = test::PumpUntil([&] {
            const std::vector<Heard> lines = HeardSoFar();
            for (size_t i = from; i < lines.size(); ++i)
                if (match(lines[i])) {
                    at = i + 1;
                    return true;
                }
            return false;
        });
        if (!heard) {
            std::string all;
            for (const Heard& line : HeardSoFar()) {
                for (const std::string& field : line)
                    all += field + " | ";
                all += "\n";
            }
            ADD_FAILURE() << "the reader did not hear " << what << "; it heard:\n" << all;
        }
        return at;
    }
};

// A focus heard on a control named `name` in the window titled `window`.
std::function<bool(const std::vector<std::string>&)>
FocusOn(const wxString& name, const wxString& window, const wxString& described = "") {
    return [name = name.utf8_string(), window = window.utf8_string(),
            described = described.utf8_string()](const std::vector<std::string>& line) {
        return line.size() == 5 && line[0] == "focus" && line[2] == name && line[4] == window &&
               line[3].find(described) != std::string::npos;
    };
}

// Ends a modal window by a key typed as a person does, handled in the
// window's own loop.
void PressToEnd(wxDialog* dialog, int key) {
    if (!test::ActivateWindow(dialog))
        ADD_FAILURE() << "the window never became active";
    else
        test::DisplayInput().Char(key);
    wxStopWatch watch;
    while (dialog->IsModal() && watch.Time() < test::kWaitMs) {
        test::RunPendingEvents();
        wxMilliSleep(2);
    }
    if (dialog->IsModal()) {
        ADD_FAILURE() << "the key did not end the window";
        dialog->EndModal(wxID_CANCEL);
    }
}

std::string Line(const char* kind, const wxString& name) {
    return std::string(kind) + "\t" + name.utf8_string() + "\n";
}

TEST_P(RibbonAccessibleWindowsTest, EveryTabGroupAndCommandIsNamed) {
    const auto& categories = RibbonCategories();
    for (size_t shown = 0; shown < categories.size(); ++shown) {
        Frame().Ribbon().SetActivePage(shown);
        ASSERT_TRUE(test::PumpUntil(
            [&] { return Frame().Ribbon().GetPage(static_cast<int>(shown))->IsShownOnScreen(); }));
        std::string expected;
        for (const RibbonCategory& category : categories)
            expected += Line("tab", Res(category.label));
        for (const RibbonPanel& panel : categories[shown].panels) {
            expected += Line("group", Res(panel.label));
            for (const RibbonCommand& command : panel.commands)
                expected += Line("button", Res(command.label));
        }
        for (const StripItem& tool : QuickAccessTools())
            expected += Line("button", Res(tool.label));
        expected += Line("button", Res(AboutButton().label));
        const pid_t reader = StartReader(expected);
        ASSERT_GT(reader, 0);
        EXPECT_EQ(AwaitReader(reader), "") << "page " << shown;
    }
}

TEST_P(RibbonAccessibleWindowsTest, KeyTipsMoveTheReadersFocusToTheCategory) {
    const KeyTipLevels levels = MainWindowKeyTips();
    const auto& categories = RibbonCategories();
    // The last category: the page a key tip has to bring up.
    const size_t category = categories.size() - 1;
    std::string keys, heard = "heard\t" + Res(categories[category].label).utf8_string();
    for (const KeyTip& tip : levels.top)
        if (tip.action == KeyTipAction::ShowCategory && tip.value == static_cast<int>(category))
            keys = tip.keys;
    ASSERT_FALSE(keys.empty());
    for (const KeyTip& tip : levels.categories[category])
        heard += "\t" + Res(tip.label).utf8_string();
    const pid_t reader = StartReader(heard + "\n");
    ASSERT_GT(reader, 0);
    ASSERT_TRUE(ReaderListens()) << AwaitReader(reader);
    sim.KeyDown(WXK_ALT);
    sim.KeyUp(WXK_ALT);
    ASSERT_TRUE(test::PumpUntil([&] { return !Frame().KeyTipBadges().empty(); }));
    for (char c : keys)
        sim.Char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(AwaitReader(reader), "");
    EXPECT_EQ(Frame().Ribbon().GetActivePage(), static_cast<int>(category));
}

// The reader presses what it finds, as a click would: each tab shows its page;
// a command runs (LAN settings opens its window, the reader sees it, a key
// closes it; the status bar's toggle hides the bar and shows as unchecked);
// a quick-access tool runs its command (Save saves); a disabled command
// (Paste, nothing copied) offers no press.
TEST_P(RibbonAccessibleWindowsTest, TheReaderPressesTabsCommandsAndTools) {
    const auto& categories = RibbonCategories();
    const size_t lanPage = CommandTip(cmd::kLanSettings).category;
    const size_t otherPage = (lanPage + 1) % categories.size();
    ASSERT_EQ(CommandTip(cmd::kEditPaste).category, lanPage);
    ASSERT_EQ(CommandTip(cmd::kViewStatusBar).category, lanPage);
    Frame().Ribbon().SetActivePage(otherPage);
    ASSERT_TRUE(test::PumpUntil(
        [&] { return Frame().Ribbon().GetPage(static_cast<int>(otherPage))->IsShownOnScreen(); }));
    ASSERT_FALSE(Frame().StateOf(cmd::kEditPaste).enabled);
    ASSERT_TRUE(Frame().GetStatusBar()->IsShown());
    app.Document()->Blocks().unit.SetU8(1, 'x');
    ASSERT_FALSE(app.Document()->IsUnmodified());

    test::DialogScript script;
    std::string title, seen;
    script.Then([&](wxDialog* dialog) {
        title = dialog->GetTitle().utf8_string();
        dialog->CallAfter([&, dialog] {
            const std::string file = stem + ".ready.window";
            if (test::PumpUntil([&] { return std::ifstream(file).good(); }, test::kHeardWithinMs))
                std::getline(std::ifstream(file), seen);
            PressToEnd(dialog, WXK_ESCAPE);
        });
        return static_cast<int>(wxID_NONE);
    });
    const wxString tab = Res(categories[lanPage].label);
    const wxString statusBar = Res(CommandOf(cmd::kViewStatusBar).label);
    // Every tab in turn, the last one too, each showing its own page.
    std::string steps;
    for (size_t i = 1; i <= categories.size(); ++i) {
        const std::string each =
            Res(categories[(otherPage + i) % categories.size()].label).utf8_string();
        steps += "press\t" + each + "\tyes\n" + "await\tselected\t" + each + "\n";
    }
    steps += "press\t" + tab.utf8_string() + "\tyes\n" + "await\tselected\t" + tab.utf8_string() +
             "\n" + "press\t" + Res(CommandOf(cmd::kEditPaste).label).utf8_string() + "\tno\n" +
             "press\t" + Res(CommandOf(cmd::kLanSettings).label).utf8_string() + "\tyes\n" +
             "await\twindow\n" + "press\t" + statusBar.utf8_string() + "\tyes\n" +
             "await\tunchecked\t" + statusBar.utf8_string() + "\n";
    for (const StripItem& tool : QuickAccessTools())
        if (tool.id == cmd::kFileSave)
            steps += "press\t" + Res(tool.label).utf8_string() + "\tyes\n";
    const pid_t reader = StartReader(steps);
    ASSERT_GT(reader, 0);
    EXPECT_EQ(AwaitReader(reader), "");
    EXPECT_EQ(Frame().Ribbon().GetActivePage(), static_cast<int>(lanPage));
    EXPECT_EQ(script.Pending(), 0u) << "LAN settings did not open its window";
    EXPECT_EQ(seen, title) << "the reader did not see the window LAN settings opened";
    EXPECT_TRUE(test::PumpUntil([&] { return !Frame().GetStatusBar()->IsShown(); }))
        << "the status bar's toggle did not hide it";
    EXPECT_TRUE(test::PumpUntil([&] { return app.Document()->IsUnmodified(); }))
        << "the quick-access Save did not save";
}

// Each step through the key tips, typed through the display, is heard where
// the keys are: Alt on the shown tab, described by the first level's tips; a
// category's letter on that tab, described by its commands; Escape back on
// the first level, a second Escape on the control that has the keys (the
// settings tree); a command's letter (port settings) in the window it opens,
// and Escape there back on the tree.
TEST_P(RibbonAccessibleWindowsTest, EachKeyTipStepIsHeardWhereTheKeysAre) {
    const auto& categories = RibbonCategories();
    const TipPlace port = CommandTip(cmd::kPortSettings);
    const size_t other = (port.category + 1) % categories.size();
    ASSERT_FALSE(port.keys.empty());
    Frame().Ribbon().SetActivePage(port.category);
    ASSERT_TRUE(test::FocusControl(Frame().TreePane().Tree()));
    const wxString frame = Frame().GetTitle();
    const wxString tree = Res(3207); // the tree is named by its pane's caption
    const wxString firstLevel =
        "[" + KeysOfText(ApplicationButton().keyTip) + "] " + Res(ApplicationButton().label);
    auto commandsOf = [&](size_t category) {
        const RibbonCommand& first = categories[category].panels.front().commands.front();
        return "[" + KeysOfText(first.keyTip) + "] " + Res(first.label);
    };
    auto tabOf = [&](size_t category) { return Res(categories[category].label); };

    test::DialogScript script;
    std::string window;
    size_t at = 0;
    script.Then([&](wxDialog* dialog) {
        window = dialog->GetTitle().utf8_string();
        dialog->CallAfter([&, dialog] {
            // Made active as a window manager does; then the reader hears
            // the window and the focus in it.
            EXPECT_TRUE(test::ActivateWindow(dialog));
            const std::string title = window;
            at = AwaitHeard(
                at,
                [&](const Heard& line) {
                    return line == Heard{"window", title};
                },
                "the window \"" + title + "\"");
            at = AwaitHeard(
                at,
                [&](const Heard& line) {
                    return line.size() == 5 && line[0] == "focus" && line[4] == title;
                },
                "the focus in the window \"" + title + "\"");
            PressToEnd(dialog, WXK_ESCAPE);
        });
        return static_cast<int>(wxID_NONE);
    });
    const pid_t reader = StartReader("record\t" + stem + ".stop\n");
    ASSERT_GT(reader, 0);
    ASSERT_TRUE(ReaderListens()) << AwaitReader(reader);
    test::DisplayInput keys;
    keys.KeyDown(WXK_ALT);
    keys.KeyUp(WXK_ALT);
    at = AwaitHeard(at, FocusOn(tabOf(port.category), frame, firstLevel), "Alt");
    test::TypeTip(keys, CategoryKeys(other));
    at = AwaitHeard(at, FocusOn(tabOf(other), frame, commandsOf(other)), "the category's letter");
    keys.Char(WXK_ESCAPE);
    at = AwaitHeard(at, FocusOn(tabOf(other), frame, firstLevel), "Escape to the first level");
    keys.Char(WXK_ESCAPE);
    at = AwaitHeard(at, FocusOn(tree, frame), "Escape out of the key tips");
    keys.KeyDown(WXK_ALT);
    keys.KeyUp(WXK_ALT);
    test::TypeTip(keys, CategoryKeys(port.category));
    at = AwaitHeard(at, FocusOn(tabOf(port.category), frame, commandsOf(port.category)),
                    "Alt and the category's letter");
    test::TypeTip(keys, port.keys);
    ASSERT_TRUE(test::PumpUntil([&] { return script.Pending() == 0 && !window.empty(); }))
        << "port settings did not open its window";
    at = AwaitHeard(at, FocusOn(tree, frame), "the keys back on the tree after the window");
    std::ofstream(stem + ".stop") << "done\n";
    EXPECT_EQ(AwaitReader(reader), "");
}

constexpr unsigned kStrTipUnavailable = 47900;     // "%s (unavailable)"
constexpr unsigned kStrCommandUnavailable = 47901; // "%s is unavailable now."

// A disabled command (Paste, nothing copied) is heard as unavailable: in the
// tips its tab is described by, and when its letter is typed, which runs
// nothing and says so.
TEST_P(RibbonAccessibleWindowsTest, ADisabledCommandsKeyTipSaysItIsUnavailable) {
    const TipPlace paste = CommandTip(cmd::kEditPaste);
    ASSERT_FALSE(paste.keys.empty());
    ASSERT_FALSE(Frame().StateOf(cmd::kEditPaste).enabled);
    ASSERT_TRUE(test::FocusControl(Frame().TreePane().Tree()));
    const wxString frame = Frame().GetTitle();
    const wxString label = Res(CommandOf(cmd::kEditPaste).label);
    const wxString listed =
        "[" + wxString(paste.keys) + "] " + wxString::Format(Res(kStrTipUnavailable), label);
    const pid_t reader = StartReader("record\t" + stem + ".stop\n");
    ASSERT_GT(reader, 0);
    ASSERT_TRUE(ReaderListens()) << AwaitReader(reader);
    test::DisplayInput keys;
    keys.KeyDown(WXK_ALT);
    keys.KeyUp(WXK_ALT);
    test::TypeTip(keys, CategoryKeys(paste.category));
    size_t at = AwaitHeard(0, FocusOn(Res(RibbonCategories()[paste.category].label), frame, listed),
                           "the disabled command's tip among the category's");
    test::TypeTip(keys, paste.keys);
    const std::string told = wxString::Format(Res(kStrCommandUnavailable), label).utf8_string();
    at = AwaitHeard(
        at,
        [&](const Heard& line) {
            return line.size() == 2 && line[0] == "notice" && line[1] == told;
        },
        "that the command is unavailable");
    EXPECT_FALSE(Frame().KeyTipBadges().empty()) << "the tips stay for another letter";
    std::ofstream(stem + ".stop") << "done\n";
    EXPECT_EQ(AwaitReader(reader), "");
}

INSTANTIATE_TEST_SUITE_P(Languages, RibbonAccessibleWindowsTest,
                         ::testing::ValuesIn(test::kGuiLanguages), test::GuiLanguageName);

} // namespace
} // namespace qv
