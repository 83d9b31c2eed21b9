// The main window's ribbon as a screen reader sees it, in each language: its
// page tabs in a tab list, each group a panel named by its caption, each
// command and quick-access tool a button with its name; and Alt, then a
// category's letter, typed through the display, moves the reader's focus to
// that category's tab, described by what its letters reach. Runs beside an
// accessibility bus of its own (tests/gui/with_at_bus.sh); the reader's side
// is tests/gui/ribbon_walk.py.
#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <wx/ribbon/bar.h>
#include <wx/uiaction.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/core/KeyTips.h"
#include "app/core/RibbonLayout.h"
#include "document/QuorvelDoc.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/ReaderWalk.h"
#include "ui/Messages.h"
namespace qv {
namespace {

// The name of the test's fixture puts it in the run beside the bus.
class RibbonAccessibleWindowsTest : public ::testing::TestWithParam<int> {
protected:
    CQuorvelApp& app = wxGetApp();
    std::string dir;
    std::string stem = "/tmp/qv-ribbon-reader-" + std::to_string(getpid());
    wxUIActionSimulator sim;

    void SetUp() override {
        if (!std::getenv("QV_ACCESSIBILITY_BUS"))
            GTEST_SKIP() << "runs beside an accessibility bus (tests/gui/with_at_bus.sh)";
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
        for (const char* end : {".expected", ".ready", ".out"})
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
        return test::PumpUntil([&] { return std::ifstream(stem + ".ready").good(); }, 30000);
    }
};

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

INSTANTIATE_TEST_SUITE_P(Languages, RibbonAccessibleWindowsTest,
                         ::testing::ValuesIn(test::kGuiLanguages), test::GuiLanguageName);

} // namespace
} // namespace qv
