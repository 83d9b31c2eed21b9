// Every command of the main window by keys alone, in each language: Alt
// shows a key tip on each element of the first level, a category's letter
// shows that category with a tip on each of its commands, the command's
// letters run it; Escape steps back.
#include <gtest/gtest.h>

#include "tests/gui/DisplayInput.h"
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <wx/filedlg.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/statusbr.h>

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/RibbonBar.h"
#include "app/SettingsTree.h"
#include "app/core/KeyTips.h"
#include "app/core/LanguageProfile.h"
#include "document/CommandIds.h"
#include "document/QuorvelDoc.h"
#include "editors/PortSettingsDlg.h"
#include "editors/config/ConfigSetDlg.h"
#include "editors/devices/DeviceListPage.h"
#include "editors/devices/DeviceTableModel.h"
#include "editors/lan/LanSetDlg.h"
#include "editors/pmwizard/PowerMeterWizardDlg.h"
#include "editors/triggers/TriggerListDlg.h"
#include "editors/wizard/WizardDlg.h"
#include "online/ConnectionDlg.h"
#include "online/PasswordDlg.h"
#include "online/UnitToolUser.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/RibbonBars.h"
#include "ui/FileDialogs.h"
#include "ui/QVListCtrl.h"
#include "view/QuorvelView.h"

namespace qv {
namespace {

// The program started in the language of the parameter with a settings
// file, its window active; file dialogs answer from the test.
class RibbonKeyTipsTest : public ::testing::TestWithParam<int> {
protected:
    CQuorvelApp& app = wxGetApp();
    std::string dir;
    test::DisplayInput sim;
    // Collects "open" or "save" for each file dialog shown, in order; the open step later expects
    // exactly {"open"}, so any other file dialog in that test fails it.
    std::vector<std::string> fileAsked;
    // Counts firmware-file dialogs; the firmware reach runs once and waits for this to be exactly
    // 1.
    int firmwareAsked = 0;

    // Installs both file answers before StartUp, so a dialog shown during start is answered too.
    // Each answer records the request and returns an empty string.
    void SetUp() override {
        dir = test::PrepareStartInLanguage(GetParam());
        SetFileDialogAnswer([this](const wxFileDialog& dialog) {
            fileAsked.push_back(dialog.HasFlag(wxFD_OPEN) ? "open" : "save");
            return std::string();
        });
        SetFirmwareFileAnswer([this](const wxFileDialog&) {
            ++firmwareAsked;
            return std::string();
        });
        // A script with no steps lives through StartUp. Each test's own scripts likewise live
        // through the keys they cover.
        test::DialogScript none;
        ASSERT_TRUE(app.StartUp({dir + "/a.qv"}));
        // Ensures each instantiation really runs in the language it is named after, not in a
        // language left over from a settings file.
        ASSERT_EQ(app.languageIndex, GetParam());
        // The simulated keys are meant for the frame, so it is made active before any test begins.
        ASSERT_TRUE(test::ActivateWindow(&Frame()));
    }
    void TearDown() override {
        // The callbacks capture this fixture, so they are removed first and cannot outlive it.
        SetFileDialogAnswer(nullptr);
        SetFirmwareFileAnswer(nullptr);
        if (app.MainFrame()) {
            // Marks the document's current state as saved before the forced close. This includes
            // the edits the tests made, such as a device record or a unit byte.
            app.Document()->TakeSnapshot(kSnapshotSaved);
            app.MainFrame()->Close(true);
        }
        app.Reset();
        // Lets the closed windows' pending events run before the prepared directory is removed.
        test::RunPendingEvents();
        test::RemoveTree(dir);
    }
    CMainFrame& Frame() { return *app.MainFrame(); }
    CQuorvelDoc& Doc() { return *app.Document(); }

    // Joins the keys of the shown badges with single spaces, in badge order; for example "F" and
    // "H" give "F H", and no badges give "". Because it matches KeysOf's format, comparing the two
    // also checks that the badges appear in the tips' order.
    std::string BadgeKeys() {
        std::string keys;
        for (const auto& shown : Frame().KeyTipBadges())
            keys += (keys.empty() ? "" : " ") + shown.badge.keys.utf8_string();
        return keys;
    }
    static std::string KeysOf(const std::vector<KeyTip>& tips) {
        std::string keys;
        for (const KeyTip& tip : tips)
            keys += (keys.empty() ? "" : " ") + tip.keys;
        return keys;
    }
    // Presses and releases Alt, and waits for the first level's tips.
    bool ShowFirstLevel() {
        // Alt is pressed and released with no other key between. PumpUntil returns false if the
        // badges never match the first level exactly.
        sim.KeyDown(WXK_ALT);
        sim.KeyUp(WXK_ALT);
        const std::string top = KeysOf(MainWindowKeyTips().top);
        return test::PumpUntil([&] { return BadgeKeys() == top; });
    }
    // Each letter is sent in lower case, as typed without Shift, so a tip "FS" arrives as "fs".
    void Type(const std::string& keys) {
        for (char c : keys)
            sim.Char(std::tolower(static_cast<unsigned char>(c)));
    }
    // The first level's tip of an action (and its command or category).
    static KeyTip TopTip(KeyTipAction action, int value = 0) {
        // Only command and category tips are matched by value. For the application and style
        // menus, the first tip with that action is returned whatever its value.
        const bool byValue =
            action == KeyTipAction::RunCommand || action == KeyTipAction::ShowCategory;
        const KeyTipLevels levels = MainWindowKeyTips();
        for (const KeyTip& tip : levels.top)
            if (tip.action == action && (!byValue || tip.value == value))
                return tip;
        // The test fails but goes on with an empty tip. Its empty keys make Type send nothing.
        ADD_FAILURE() << "no tip of the first level for " << value;
        return {};
    }
    // Alt, the category's letter: its commands' tips show on its page.
    bool ShowCategory(size_t category) {
        if (!ShowFirstLevel())
            return false;
        Type(TopTip(KeyTipAction::ShowCategory, static_cast<int>(category)).keys);
        // Category c is taken to be ribbon page c. The wait needs both that page to be active and
        // exactly that category's badges to be shown.
        const std::string commands = KeysOf(MainWindowKeyTips().categories[category]);
        return test::PumpUntil([&] {
            return Frame().Ribbon().GetActivePage() == static_cast<int>(category) &&
                   BadgeKeys() == commands;
        });
    }
    CDeviceSetPage& ShowDeviceList() {
        CQVTreeCtrl& tree = *Frame().TreePane().Tree();
        // Selecting this tree item should bring up the device list page; the cast below checks
        // that it did.
        tree.SelectItem(tree.FindItemByMode(32)); // file 1
        test::RunPendingEvents();
        auto* page = dynamic_cast<CDeviceSetPage*>(Frame().View().ShownPage());
        EXPECT_NE(page, nullptr);
        return *page;
    }
};

// Each tip stands on its element: its label is shown, crosses the element,
// lies no further off than half its own height, and covers no other tip.
void ExpectBadgesOnTheirElements(CMainFrame& frame, const std::vector<wxRect>& elements,
                                 const std::string& where) {
    // Badges and elements are paired by index. Callers must therefore list elements in the same
    // order as the tips.
    const auto badges = frame.KeyTipBadges();
    ASSERT_EQ(badges.size(), elements.size()) << where;
    for (size_t i = 0; i < badges.size(); ++i) {
        const wxString keys = badges[i].badge.keys;
        wxWindow* window = badges[i].window;
        EXPECT_TRUE(window->IsShown()) << where << ": " << keys;
        const wxRect rect = window->GetScreenRect();
        // An empty rectangle means the caller found no element for this tip.
        EXPECT_FALSE(elements[i].IsEmpty()) << where << ": " << keys;
        EXPECT_TRUE(rect.Intersects(elements[i]))
            << where << ": " << keys << " at " << rect.x << "," << rect.y << " for "
            << elements[i].x << "," << elements[i].y << " " << elements[i].width << "x"
            << elements[i].height;
        // The badge must be at least half as wide as it is high; for example, a height of 20 needs
        // a width of 10 or more.
        EXPECT_GE(rect.GetWidth(), rect.GetHeight() / 2) << where << ": " << keys;
        // Each badge is compared only with the ones before it, so every pair is checked once.
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(rect.Intersects(badges[j].window->GetScreenRect()))
                << where << ": " << keys << " covers " << badges[j].badge.keys;
    }
}

TEST_P(RibbonKeyTipsTest, ATipStandsOnEachElementOfEachLevel) {
    ASSERT_TRUE(ShowFirstLevel());
    auto& ribbon = static_cast<CRibbonBar&>(Frame().Ribbon());
    const KeyTipLevels levels = MainWindowKeyTips();
    std::vector<wxRect> elements;
    for (const KeyTip& tip : levels.top) {
        wxRect element;
        switch (tip.action) {
        case KeyTipAction::ShowCategory: {
            const wxRect tab = ribbon.TabRect(static_cast<size_t>(tip.value));
            // TabRect is in the ribbon's client coordinates. It is turned into screen coordinates
            // to compare with the badge's screen rectangle.
            element = wxRect(ribbon.ClientToScreen(tab.GetPosition()), tab.GetSize());
            break;
        }
        case KeyTipAction::RunCommand:
            // The About tip belongs to the ribbon's help button. Every other command tip on this
            // level belongs to a quick-access tool.
            if (tip.value == cmd::kAppAbout) {
                const wxRect help = ribbon.HelpButtonRect();
                element = wxRect(ribbon.ClientToScreen(help.GetPosition()), help.GetSize());
            } else {
                wxWindow* tool = Frame().QuickAccessTool(tip.value);
                EXPECT_NE(tool, nullptr) << tip.value;
                if (tool)
                    element = tool->GetScreenRect();
            }
            break;
        case KeyTipAction::ApplicationMenu:
        case KeyTipAction::StyleMenu:
            // The buttons at each end of the strip above the ribbon.
            element = Frame().KeyTipTarget(tip);
            // Allows 4 pixels of overlap with the ribbon's top edge.
            EXPECT_LT(element.GetBottom(), ribbon.GetScreenRect().GetTop() + 4);
            break;
        }
        elements.push_back(element);
    }
    ExpectBadgesOnTheirElements(Frame(), elements, "first level");
    // While the first level shows, the status bar names the application menu's keys in brackets.
    EXPECT_TRUE(Frame().GetStatusBar()->GetStatusText().Contains(
        "[" + TopTip(KeyTipAction::ApplicationMenu).keys + "]"));

    for (size_t c = 0; c < ribbon.GetPageCount(); ++c) {
        // Escape from a category steps back to the first level, then away.
        for (int level = c == 0 ? 1 : 2; level > 0; --level) {
            const std::string before = BadgeKeys();
            sim.Char(WXK_ESCAPE);
            ASSERT_TRUE(test::PumpUntil([&] { return BadgeKeys() != before; }));
        }
        ASSERT_EQ(BadgeKeys(), "");
        ASSERT_TRUE(ShowCategory(c)) << "category " << c << " shows " << BadgeKeys();
        // The ribbon's own buttons of the page, found apart from the tips.
        std::vector<wxRect> commands;
        // Searches the page's button bars for the button with the tip's command id. If none is
        // found, the element stays empty and the check on it fails.
        for (const KeyTip& tip : levels.categories[c]) {
            wxRect element;
            for (wxRibbonButtonBar* bar :
                 test::RibbonButtonBars(ribbon.GetPage(static_cast<int>(c))))
                for (size_t i = 0; i < bar->GetButtonCount(); ++i)
                    if (bar->GetItemId(bar->GetItem(i)) == tip.value) {
                        // GetItemRect is in the bar's client coordinates.
                        const wxRect r = bar->GetItemRect(tip.value);
                        element = wxRect(bar->ClientToScreen(r.GetPosition()), r.GetSize());
                    }
            commands.push_back(element);
        }
        ExpectBadgesOnTheirElements(Frame(), commands, "category " + std::to_string(c));
    }
}

TEST_P(RibbonKeyTipsTest, EscapeStepsBackALevelAndTheKeysGoNowhereElse) {
    // Counts key-downs other than Alt that reach the focused window. Skip lets them carry on to
    // the control.
    int keysSeen = 0; // keys that reached the focused control
    wxWindow* focus = wxWindow::FindFocus();
    ASSERT_NE(focus, nullptr);
    focus->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& e) {
        keysSeen += e.GetKeyCode() != WXK_ALT;
        e.Skip();
    });
    // Recorded only for the failure message below.
    const int page = Frame().Ribbon().GetActivePage();
    ASSERT_TRUE(ShowCategory(1));
    sim.Char(WXK_ESCAPE);
    const std::string top = KeysOf(MainWindowKeyTips().top);
    EXPECT_TRUE(test::PumpUntil([&] { return BadgeKeys() == top; })) << BadgeKeys();
    sim.Char(WXK_ESCAPE);
    EXPECT_TRUE(test::PumpUntil([&] { return BadgeKeys().empty(); })) << BadgeKeys();
    // Once the tips are gone, the status bar hint is cleared too.
    EXPECT_EQ(Frame().GetStatusBar()->GetStatusText(), "");
    // Waits until every simulated key has been processed. Only then does a count of zero show that
    // both Escapes were taken by the key tips.
    test::AwaitInputHandled();
    EXPECT_EQ(keysSeen, 0);
    // Stepping back leaves page 1, which ShowCategory chose, as the active page.
    EXPECT_EQ(Frame().Ribbon().GetActivePage(), 1) << "the page chosen stays, was " << page;
    // Now Escape goes on to the control.
    sim.Char(WXK_ESCAPE);
    // With no tips showing, this third Escape is the first key the control receives.
    EXPECT_TRUE(test::PumpUntil([&] { return keysSeen == 1; }));
}

// One command reached by keys, what it opens and how the test sees it ran.
struct Reach {
    // Names the command in failure messages.
    const char* what;
    int id;
    // Null when the command opens no dialog.
    std::function<void(test::DialogScript&)> expect; // the dialogs it opens
    // Polled by PumpUntil after the keys are typed.
    std::function<bool()> ran;                       // seen once it has run
};

// Makes a step that clears *seen and queues one dialog answer. The dialog that opens sets *seen
// only if it has the given type, and it is cancelled either way, so a wrong dialog still closes
// but ran stays false. The flag must outlive the script.
template <class Dialog> std::function<void(test::DialogScript&)> Opens(bool* seen) {
    return [seen](test::DialogScript& script) {
        *seen = false;
        script.Then([seen](wxDialog* d) {
            *seen = dynamic_cast<Dialog*>(d) != nullptr;
            return static_cast<int>(wxID_CANCEL);
        });
    };
}

TEST_P(RibbonKeyTipsTest, EveryRibbonCommandByKeysAlone) {
    bool seen = false;
    auto dialogSeen = [&] { return seen; };
    CDeviceSetPage* list = nullptr;
    // Needs list, which the select all reach sets, so select all must come before copy, paste and
    // cut in the list below.
    auto checkOnly = [&](long row) {
        list->UncheckAllRows();
        list->List->CheckItem(row, true);
    };
    // Each view toggle is reached twice: the first run must change the recorded state and the
    // second must restore it.
    const bool statusBar = Frame().GetStatusBar()->IsShown();
    const bool captionBar = Frame().CaptionBarShown();
    const bool treePane = Frame().TreePaneShown();
    // Device "A" in the first slot is what paste must bring into row 2's fourth column after copy.
    // It also leaves the document unsaved, which read from unit asks about.
    DeviceRecord a = EmptyDeviceRecord();
    a.SetAscii(dev::kName, 32, "A");
    a.SetU16(dev::kNumber, 1);
    a.SetU8(dev::kFile, 1);
    a.SetU8(dev::kPort, 1);
    a.SetU8(dev::kStation, 1);
    // The reaches run in order, and several depend on what earlier ones did.
    Doc().Blocks().devices[0] = a;

    const Reach reaches[] = {
        {"power-meter wizard", cmd::kPowerMeterWizard, Opens<CZuzPelmDlg>(&seen), dialogSeen},
        {"settings wizard", cmd::kSettingsWizard, Opens<CWizardDlg>(&seen), dialogSeen},
        {"read from unit", cmd::kReadFromUnit,
         [&](test::DialogScript& script) {
             script.ThenEnd(wxID_NO); // the device above is unsaved: the save question first
             // The connection dialog is the second answer the script expects.
             Opens<CConnectionDlg> (&seen)(script);
         },
         dialogSeen},
        {"write to unit", cmd::kWriteToUnit, Opens<CConnectionDlg>(&seen), dialogSeen},
        {"password", cmd::kUnitPassword, Opens<CPasswordDlg>(&seen), dialogSeen},
        {"select all", cmd::kEditSelectAll,
         [&](test::DialogScript&) {
             // Showing the list here gives the later reaches their target. The ran check reads
             // rows 0 and 299, so the list must hold at least 300 rows.
             list = &ShowDeviceList();
             list->UncheckAllRows();
         },
         [&] { return list->List->IsItemChecked(0) && list->List->IsItemChecked(299); }},
        {"copy", cmd::kEditCopy, [&](test::DialogScript&) { checkOnly(0); },
         [&] { return Frame().View().copiedRowCount == 1; }},
        {"paste", cmd::kEditPaste, [&](test::DialogScript&) { checkOnly(2); },
         [&] { return list->List->GetItemText(2, 3) == "A"; }},
        {"cut", cmd::kEditCut, [&](test::DialogScript&) { checkOnly(0); },
         [&] { return list->CutPending(); }},
        {"status bar", cmd::kViewStatusBar, nullptr,
         [&] { return Frame().GetStatusBar()->IsShown() != statusBar; }},
        {"status bar again", cmd::kViewStatusBar, nullptr,
         [&] { return Frame().GetStatusBar()->IsShown() == statusBar; }},
        {"caption bar", cmd::kViewCaptionBar, nullptr,
         [&] { return Frame().CaptionBarShown() != captionBar; }},
        {"caption bar again", cmd::kViewCaptionBar, nullptr,
         [&] { return Frame().CaptionBarShown() == captionBar; }},
        {"settings tree", cmd::kViewTreePane, nullptr,
         [&] { return Frame().TreePaneShown() != treePane; }},
        {"settings tree again", cmd::kViewTreePane, nullptr,
         [&] { return Frame().TreePaneShown() == treePane; }},
        {"LAN settings", cmd::kLanSettings, Opens<CLANSetDlg>(&seen), dialogSeen},
        {"port settings", cmd::kPortSettings, Opens<CComSetDlg>(&seen), dialogSeen},
        {"trigger selection", cmd::kTriggerSelect, Opens<CTrigselDlg>(&seen), dialogSeen},
        {"system settings", cmd::kConfigSettings, Opens<CConfigSetDlg>(&seen), dialogSeen},
        {"RUN/PROGRAM", cmd::kRunProgramMode, Opens<CConnectionDlg>(&seen), dialogSeen},
        {"clear unit", cmd::kClearUnit, Opens<CConnectionDlg>(&seen), dialogSeen},
        {"firmware", cmd::kFirmwareUpdate, nullptr, [&] { return firmwareAsked == 1; }},
        {"unit status", cmd::kUnitStatus, Opens<CConnectionDlg>(&seen), dialogSeen},
        {"monitor", cmd::kMonitor, Opens<CConnectionDlg>(&seen), dialogSeen},
        {"unit files", cmd::kFtpClient, Opens<CConnectionDlg>(&seen), dialogSeen},
    };
    const KeyTipLevels levels = MainWindowKeyTips();
    std::set<int> reached;
    for (const Reach& r : reaches) {
        // Where the command's tip is.
        size_t category = levels.categories.size();
        std::string keys;
        for (size_t c = 0; c < levels.categories.size(); ++c)
            for (const KeyTip& tip : levels.categories[c])
                if (tip.value == r.id) {
                    category = c;
                    keys = tip.keys;
                }
        ASSERT_LT(category, levels.categories.size()) << r.what;
        // The script is filled before any key is typed, so its answers are ready when the command
        // opens its dialog.
        test::DialogScript script;
        if (r.expect)
            r.expect(script);
        ASSERT_TRUE(ShowCategory(category)) << r.what << ": tips shown " << BadgeKeys();
        Type(keys);
        EXPECT_TRUE(test::PumpUntil(r.ran)) << r.what << " (" << keys << ") did not run";
        EXPECT_EQ(script.Pending(), 0u) << r.what;
        // Running a command must also take all its tips down.
        EXPECT_TRUE(Frame().KeyTipBadges().empty()) << r.what << ": " << BadgeKeys();
        // Lets the keys settle so none carry over into the next reach.
        test::AwaitInputHandled();
        reached.insert(r.id);
    }
    // Every command tip in every category must have been walked by some reach. Reaches for ids
    // that have no tip are allowed.
    for (const auto& commands : levels.categories)
        for (const KeyTip& tip : commands)
            EXPECT_TRUE(reached.count(tip.value)) << "command " << tip.value << " not walked";
}

// The first level: the quick-access tools, the About and style buttons.
TEST_P(RibbonKeyTipsTest, TheToolsAboutAndStyleByKeysAlone) {
    // Each key sequence is read from the first level by command id, so the test follows whatever
    // letters each language assigns.
    const std::string save = TopTip(KeyTipAction::RunCommand, cmd::kFileSave).keys;
    const std::string open = TopTip(KeyTipAction::RunCommand, cmd::kFileOpen).keys;
    const std::string fresh = TopTip(KeyTipAction::RunCommand, cmd::kFileNew).keys;
    const std::string print = TopTip(KeyTipAction::RunCommand, cmd::kFilePrint).keys;
    const std::string about = TopTip(KeyTipAction::RunCommand, cmd::kAppAbout).keys;
    const std::string style = TopTip(KeyTipAction::StyleMenu).keys;
    bool seen = false;
    struct Step {
        const char* what;
        std::string keys;
        std::function<void(test::DialogScript&)> expect;
        std::function<bool()> ran;
    };
    // The save step changes one unit byte so there is something to save, and is seen once the
    // document is unmodified. The open step then expects its dialog to be the only file dialog so
    // far, so save must have run without asking for a file.
    const Step steps[] = {
        {"save", save, [&](test::DialogScript&) { Doc().Blocks().unit.SetU8(1, 'x'); },
         [&] { return Doc().IsUnmodified(); }},
        {"open", open, nullptr, [&] { return fileAsked == std::vector<std::string>{"open"}; }},
        {"new", fresh, nullptr, [&] { return Doc().IsUntitled(); }},
        {"print", print,
         [&](test::DialogScript& s) {
             // Any dialog counts here; its type is not checked.
             seen = false;
             s.Then([&](wxDialog*) {
                 seen = true;
                 return static_cast<int>(wxID_CANCEL);
             });
         },
         [&] { return seen; }},
        {"about", about, Opens<CAboutDlg>(&seen), [&] { return seen; }},
    };
    for (const Step& step : steps) {
        test::DialogScript script;
        if (step.expect)
            step.expect(script);
        ASSERT_TRUE(ShowFirstLevel()) << step.what;
        Type(step.keys);
        EXPECT_TRUE(test::PumpUntil(step.ran)) << step.what;
        // Every queued dialog answer must have been used.
        EXPECT_EQ(script.Pending(), 0u) << step.what;
        EXPECT_TRUE(Frame().KeyTipBadges().empty()) << step.what;
    }

    // The style menu opens; the arrow keys and Enter choose in it. The menu
    // runs its own loop: the keys go in from its opening.
    const int look = Frame().appLook;
    ASSERT_TRUE(ShowFirstLevel());
    int opened = 0;
    // The menu runs its own loop, so the keys must be sent from inside its opening event. They are
    // sent only on the first opening, so a second opening is left for the count check below.
    Frame().Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        if (++opened == 1) {
            sim.Char(WXK_DOWN);
            sim.Char(WXK_RETURN);
        }
        e.Skip();
    });
    Type(style);
    EXPECT_TRUE(test::PumpUntil([&] { return opened > 0; })) << "the style menu did not open";
    // The chosen style's command must also show as checked.
    EXPECT_TRUE(test::PumpUntil([&] { return Frame().appLook != look; }));
    EXPECT_TRUE(Frame().StateOf(Frame().appLook).checked);
    EXPECT_EQ(opened, 1);
}

// One instantiation for each language in kGuiLanguages, each named by GuiLanguageName.
INSTANTIATE_TEST_SUITE_P(Languages, RibbonKeyTipsTest, ::testing::ValuesIn(test::kGuiLanguages),
                         test::GuiLanguageName);

} // namespace
} // namespace qv
