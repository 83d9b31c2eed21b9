// What Orca itself speaks as each window opens by its own key road, in
// English and in Japanese: the window's title, then its first control's name
// and value, once. Every road through the program's focus filter is here:
// a new window whose first focus is a field, a list or a button, a window
// opened over another and the keys coming back to it, GTK's own Save As.
// One Orca beside the whole table (tests/gui/with_orca.sh).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/ribbon/bar.h>
#include <wx/statusbr.h>

#include <gtk/gtk.h>

#include "app/MainFrame.h"
#include "app/SettingsTree.h"
#include "document/CommandIds.h"
#include "document/QuorvelDoc.h"
#include "editors/devices/DeviceListPage.h"
#include "editors/unitname/UnitNamePanel.h"
#include "link/UnitComm.h"
#include "online/ConnectionDlg.h"
#include "online/ConnectionModel.h"
#include "online/FtpClientDlg.h"
#include "online/MonitorWnd.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/OrcaHears.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/RibbonTips.h"
#include "tests/gui/ToolkitDialog.h"
#include "tests/gui/UserInput.h"
#include "tests/link/LinkFakes.h"
#include "tools/unitsim/UnitSimulator.h"
#include "ui/Messages.h"
#include "ui/PageBase.h"
#include "ui/QVListCtrl.h"
#include "ui/ReportList.h"
#include "ui/StdButtons.h"
#include "ui/WaitDlg.h"
#include "view/QuorvelView.h"

namespace qv {
namespace {

constexpr unsigned kStrTreeName = 3207; // the tree's pane, which names it

class OrcaHearsWindowsTest : public test::OrcaFixture {
protected:
    CMainFrame& Frame() { return *app.MainFrame(); }

    // Alt, the category's letters, the command's: the command runs.
    void RunByKeyTips(int command) {
        const test::TipPlace tip = test::CommandTip(command);
        ASSERT_FALSE(tip.keys.empty()) << "no key tip runs command " << command;
        keys.KeyDown(WXK_ALT);
        keys.KeyUp(WXK_ALT);
        ASSERT_TRUE(test::PumpUntil([&] { return !Frame().KeyTipBadges().empty(); }));
        test::TypeTip(keys, test::CategoryKeys(tip.category));
        ASSERT_TRUE(test::PumpUntil(
            [&] { return Frame().Ribbon().GetActivePage() == static_cast<int>(tip.category); }));
        test::AwaitInputHandled();
        test::TypeTip(keys, tip.keys);
    }

    // The settings tree, walked by the arrow keys until it shows the page.
    bool TreeTo(int pageMode, uint32_t item = 1) {
        CQVTreeCtrl& tree = *Frame().TreePane().Tree();
        if (!test::TabTo(&Frame(), {&tree}))
            return false;
        auto there = [&] {
            return Frame().View().PageMode() == pageMode &&
                   (pageMode != kPageDeviceList || Doc().currentItem == item);
        };
        // The unit name is the first item; the others lie in the order of
        // their pages' numbers.
        if (pageMode == kPageUnitName) {
            keys.Char(WXK_HOME);
            test::AwaitInputHandled();
        }
        for (int step = 0; step < 30 && !there(); ++step) {
            const wxDataViewItem from = tree.GetSelection();
            const int fromMode = tree.ItemMode(from);
            const int wanted = pageMode == kPageDeviceList ? 31 + static_cast<int>(item) : pageMode;
            const size_t said = Spoken().size();
            keys.Char(fromMode < wanted ? WXK_DOWN : WXK_UP);
            test::AwaitInputHandled();
            test::PumpUntil([&] { return tree.GetSelection() != from; }, 2000);
            // At a person's pace: the next key once Orca told the item (a
            // burst of moves floods Orca's queue and it falls silent).
            AwaitToldSince(said);
        }
        return there();
    }

    CQVListCtrl* PageList() {
        if (auto* page = dynamic_cast<CPageBase*>(Frame().View().ShownPage()))
            return page->List;
        if (auto* devices = dynamic_cast<CDeviceSetPage*>(Frame().View().ShownPage()))
            return devices->List;
        return nullptr;
    }

    // The page's list, its first row: Enter opens the row's editor.
    bool ToFirstRow(int pageMode) {
        if (!TreeTo(pageMode))
            return false;
        CQVListCtrl* list = PageList();
        return list && test::TabTo(&Frame(), test::ListParts(list)) && test::ArrowToRow(list, 0);
    }

    // Orca's status bar command (Insert with the keypad's Enter, twice) reads
    // the main window's status bar: with the key tips shown, their names.
    void HearStatusBar() {
        keys.KeyDown(WXK_ALT);
        keys.KeyUp(WXK_ALT);
        wxStatusBar* bar = Frame().GetStatusBar();
        ASSERT_TRUE(bar);
        ASSERT_TRUE(test::PumpUntil([&] { return !bar->GetStatusText().empty(); }));
        const std::string shown = bar->GetStatusText().utf8_string().substr(0, 20);
        // The tips are told as they show: the status bar's words come after.
        ASSERT_TRUE(AwaitSpoken(shown)) << "the key tips unheard; Orca said:\n" << SpokenText();
        bool heard = false;
        // Orca counts a second press only within half a second of its own
        // clock: a press it took late is tried again, as a person would.
        for (int attempt = 0; attempt < 3 && !heard; ++attempt) {
            Listen();
            keys.KeyDown(WXK_INSERT);
            keys.Char(WXK_NUMPAD_ENTER);
            keys.Char(WXK_NUMPAD_ENTER);
            keys.KeyUp(WXK_INSERT);
            heard = AwaitSpoken(shown, 15000);
        }
        EXPECT_TRUE(heard) << "the status bar's \"" << shown << "\" unheard; Orca said:\n"
                           << SpokenText();
        keys.Char(WXK_ESCAPE);
        EXPECT_TRUE(test::PumpUntil([&] { return Frame().KeyTipBadges().empty(); }));
    }
};

// Each window as it opens: its title, then its first control, once.
TEST_P(OrcaHearsWindowsTest, EachWindowOpensWithItsTitleAndFirstControl) {
    ASSERT_TRUE(test::ActivateWindow(&Frame()));
    // A field first: the editors opened from a list's row by Enter.
    for (const auto& [what, page] : {std::pair<std::string, int>{"device editor", kPageDeviceList},
                                     {"log file editor", kPageLogFiles},
                                     {"data set editor", kPageDataSets},
                                     {"recipient editor", kPageMailSend}}) {
        // On the way, "where am I" in the tree and in the list: named, in
        // the case's language, with the row.
        const bool first = page == kPageDeviceList;
        ASSERT_TRUE(TreeTo(page)) << what;
        CQVTreeCtrl& tree = *Frame().TreePane().Tree();
        if (first)
            HearWhereAmI("the settings tree", [&] {
                return std::vector<std::string>{Res(kStrTreeName).utf8_string(),
                                                tree.ItemText(tree.GetSelection()).utf8_string()};
            });
        if (first) {
            // Where the Tab lands, once Orca told the list with its row: a
            // move Orca has queued but not told yet is not asked about.
            CQVListCtrl* list = PageList();
            ASSERT_NE(list, nullptr);
            const char* name =
                atk_object_get_name(gtk_widget_get_accessible(list->GtkGetTreeView()));
            Listen();
            ASSERT_TRUE(test::TabTo(&Frame(), test::ListParts(list)));
            EXPECT_TRUE(AwaitSpoken(name ? name : "?")) << "Tab into the list unheard; Orca said:\n"
                                                        << SpokenText();
            HearWhereAmI("the device list", [&] {
                return std::vector<std::string>{name ? name : "?",
                                                std::to_string(list->CurrentRow() + 1) + " of " +
                                                    std::to_string(list->GetItemCount())};
            });
        }
        ASSERT_TRUE(ToFirstRow(page)) << what;
        HearDialog(what, [&] { keys.Char(WXK_RETURN); });
    }
    HearStatusBar();
    // A field opened by a button on a page.
    ASSERT_TRUE(TreeTo(kPageUnitName));
    auto* unitName = dynamic_cast<CMainSetDlg*>(Frame().View().ShownPage());
    ASSERT_NE(unitName, nullptr);
    ASSERT_TRUE(test::TabTo(&Frame(), {unitName->NameButton}));
    HearDialog("unit name", [&] { keys.Char(WXK_SPACE); });
    // A list first (the trigger list), and over it a field first (the
    // trigger editor): the keys come back to the list, heard again.
    {
        SCOPED_TRACE("trigger list");
        Listen();
        bool listDone = false, editorDone = false;
        test::DialogScript script;
        script.Then(Hear("trigger list", &Frame(), listDone, [&](wxDialog* list) {
            Listen();
            keys.Char(WXK_RETURN);
            EXPECT_TRUE(test::AwaitInLoop([&] { return editorDone; })) << "no trigger editor";
            HearOpened(list, "the trigger list again");
        }));
        script.Then(Hear("trigger editor", nullptr, editorDone));
        RunByKeyTips(cmd::kTriggerSelect);
        ASSERT_TRUE(test::PumpUntil([&] { return listDone; }, 60000));
    }
    // A list first: the system settings' categories.
    HearDialog("system settings", [&] { RunByKeyTips(cmd::kConfigSettings); });
    // GTK's own Save As, its name field first.
    Doc().TakeSnapshot(kSnapshotSaved); // no save question on the way
    keys.Char('n', wxMOD_CONTROL);
    ASSERT_TRUE(test::PumpUntil([&] { return Doc().IsUntitled(); }));
    HearDialog(
        "Save As", [&] { keys.Char('s', wxMOD_CONTROL); }, true);
    // The unit's windows, each behind the connection dialog, against the
    // simulated unit; in the first, the LAN link's settings by their button.
    unitsim::UnitSimulator sim;
    sim.SetRunMode(false);
    sim.SetDataRegister(kFirmwareVersionWord, 0x0232); // 2.50: nothing to ask first
    const uint16_t port = sim.StartTcp();
    ASSERT_NE(port, 0);
    test::WriteTcpProfile(app.Profile(), port, 5000);
    // A device in file 1, for the monitor's item list.
    Doc().Blocks().devices[0] = test::Device(1, 1, "Pump");
    bool lanLink = true;
    for (const auto& [what, command] :
         {std::pair<std::string, int>{"status window", cmd::kUnitStatus},
          {"Unit files", cmd::kFtpClient},
          {"monitor", cmd::kMonitor}}) {
        SCOPED_TRACE(what);
        Listen();
        bool connectionDone = false, lanDone = false, windowDone = false;
        test::DialogScript script;
        script.Then(Hear(
            "connection dialog", nullptr, connectionDone,
            [&, lanLink](wxDialog* dialog) {
                auto* connection = dynamic_cast<CConnectionDlg*>(dialog);
                if (!lanLink || !connection)
                    return;
                ASSERT_TRUE(test::TabTo(dialog, {connection->LanSettingsButton}));
                // From its opening: the way to its button passed the
                // dialog's own unit address, of the same name and value.
                test::AwaitInputHandled();
                Listen();
                keys.Char(WXK_SPACE);
                EXPECT_TRUE(test::AwaitInLoop([&] { return lanDone; })) << "no LAN link window";
            },
            Leave::ByOk));
        if (lanLink)
            script.Then(Hear("LAN link", nullptr, lanDone));
        if (command == cmd::kFtpClient) {
            // Escape never closes the file browser: its Close button does.
            // The note it shows as it opens gives the keys back to it.
            script.Then([&](wxDialog* dialog) {
                auto* browser = dynamic_cast<CFtpClientDlg*>(dialog);
                EXPECT_NE(browser, nullptr);
                return Hear(what, &Frame(), windowDone, {}, Leave::ByButton,
                            browser ? browser->CloseButton : nullptr)(dialog);
            });
            script.ThenPress(WXK_RETURN);
        } else if (command == cmd::kMonitor) {
            // Tab from the first group into its items: the first item is
            // read with its cells, not by its number alone.
            script.Then(Hear(what, &Frame(), windowDone, [&](wxDialog* dialog) {
                auto* monitor = dynamic_cast<CMonitorWnd*>(dialog);
                ASSERT_NE(monitor, nullptr);
                CMonitorItemList* items = monitor->ItemList;
                ASSERT_EQ(items->GetItemCount(), 1);
                std::vector<std::string> cells;
                for (int c = 0; c < static_cast<int>(items->GetColumnCount()); ++c) {
                    const wxString cell = items->CellText(0, c).Strip(wxString::both);
                    if (c != kMonitorValueColumn && !cell.empty()) // the value changes
                        cells.push_back(cell.utf8_string());
                }
                // At a person's pace: Tab once the group's row was told.
                const std::string group = monitor->GroupList->GetItemText(0).utf8_string();
                EXPECT_TRUE(AwaitSpoken(group)) << "the first group unheard; Orca said:\n"
                                                << SpokenText();
                Listen();
                keys.Char(WXK_TAB);
                const bool heard =
                    test::PumpUntil([&] { return test::HasAll(SpokenText(), cells); });
                EXPECT_TRUE(heard) << "the monitor's item unheard with its cells "
                                   << testing::PrintToString(cells) << "; Orca said:\n"
                                   << SpokenText();
            }));
        } else {
            script.Then(Hear(what, &Frame(), windowDone));
        }
        RunByKeyTips(command);
        ASSERT_TRUE(test::PumpUntil([&] { return windowDone; }, 90000)) << what << " never ended";
        EXPECT_TRUE(connectionDone);
        lanLink = false;
    }
    Doc().TakeSnapshot(kSnapshotSaved); // leave without the save question
    sim.Stop();
}

// Looks at the wait box at each of its pumps while the transfer runs: once
// Orca has said its text, a progress report and Cancel, Escape presses
// Cancel; so it does, given up, where Orca has not said them in twice the
// time it is given to speak (the unit, busy, would never end the write).
class HearTheWaitBox : public wxEventFilter {
public:
    explicit HearTheWaitBox(std::function<bool(CWaitDlg*)> allHeard)
        : allHeard_(std::move(allHeard)) {
        wxEvtHandler::AddFilter(this);
    }
    ~HearTheWaitBox() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        auto* box = dynamic_cast<CWaitDlg*>(event.GetEventObject());
        if (event.GetEventType() == wxEVT_SHOW && box && static_cast<wxShowEvent&>(event).IsShown())
            box->CallAfter([this, box] { Look(box); });
        return Event_Skip;
    }
    bool pressed = false;
    bool gaveUp = false;

private:
    void Look(CWaitDlg* box) {
        if (pressed || !box->IsShown())
            return;
        if (!watching_) {
            watching_ = true;
            watch_.Start();
        }
        gaveUp = watch_.Time() > 2 * test::kHeardWithinMs;
        if (!allHeard_(box) && !gaveUp) {
            box->CallAfter([this, box] { Look(box); }); // at the next pump
            return;
        }
        pressed = true;
        if (test::ActivateWindow(box)) {
            test::DisplayInput().Char(WXK_ESCAPE);
            test::AwaitInputHandled();
        } else {
            ADD_FAILURE() << "the wait box never took the keys";
        }
    }
    std::function<bool(CWaitDlg*)> allHeard_;
    bool watching_ = false;
    wxStopWatch watch_;
};

// The settings written to a unit as slow as one on a serial line: while the
// transfer runs, Orca says the wait box's text, how far it got and Cancel,
// and Cancel by its key stops it. The unit holds its answer to the first
// frame as long as Orca is given to speak: the box's text and Cancel are
// heard while the link waits for it, not only between frames.
// Beside an Orca of its own, apart from the table: each takes long, and
// side by side they end sooner.
class OrcaHearsTransferTest : public OrcaHearsWindowsTest {};

TEST_P(OrcaHearsTransferTest, ATransferIsHeardWhileItRuns) {
    constexpr unsigned kStrPercentDone = 48200;
    unitsim::UnitSimulator sim;
    sim.SetRunMode(false);
    sim.SetDataRegister(kFirmwareVersionWord, 0x0232); // 2.50: nothing to ask first
    // (The link waits at most 65 s for a reply: the hold stays below it. It
    // ends as soon as Orca has said what it must while the link waits.)
    constexpr std::chrono::milliseconds kHold{45000};
    sim.InjectFault({unitsim::FaultKind::LateReply, "3B", 0, 1, 0, kHold});
    // Each reply as late as a serial unit's; past a third of the settings
    // (40 of the 129 frames a write takes) the unit says it is busy, and the
    // link asks again until Cancel: the write lasts as long as Orca needs to
    // speak, however slow the machine.
    constexpr int kFramesTaken = 40;
    sim.InjectFault(
        {unitsim::FaultKind::Busy, "3B", kFramesTaken, -1, 0, std::chrono::milliseconds(400)});
    sim.InjectFault({unitsim::FaultKind::LateReply, "", 0, -1, 0, std::chrono::milliseconds(400)});
    const uint16_t port = sim.StartTcp();
    ASSERT_NE(port, 0);
    test::WriteTcpProfile(app.Profile(), port, 65000);
    Doc().Blocks().unit.SetU8(2, 0x5A);
    ASSERT_TRUE(test::ActivateWindow(&Frame()));

    const std::string text = Res(kMsgWritingSettings).utf8_string();
    const std::string cancel = test::SpokenButton(StdButtonLabel(wxID_CANCEL));
    bool textHeard = false, progressHeard = false, cancelHeard = false, heardWhileHeld = false;
    HearTheWaitBox hear([&](CWaitDlg* box) {
        for (const std::string& line : Spoken()) {
            textHeard = textHeard || line.find(text.substr(0, 20)) != std::string::npos;
            cancelHeard = cancelHeard || line.find(cancel) != std::string::npos;
            for (int percent = 10; percent < 100; percent += 10)
                progressHeard =
                    progressHeard ||
                    line.find(wxString::Format(Res(kStrPercentDone), percent).utf8_string()) !=
                        std::string::npos;
        }
        // The bar has not moved: the unit still holds the first frame.
        if (!heardWhileHeld && textHeard && cancelHeard && box->ProgressBar &&
            box->ProgressBar->GetValue() == 0) {
            heardWhileHeld = true;
            sim.ReleaseHeldReplies(); // heard: the unit may answer now
        }
        return textHeard && progressHeard && cancelHeard;
    });
    Listen();
    test::DialogScript script;
    script.Then([](wxDialog* dialog) { // the connection dialog: its OK by keys
        dialog->CallAfter([dialog] { test::CloseByOk(dialog, test::Road::Keyboard); });
        return wxID_NONE;
    });
    script.ThenPress(WXK_RETURN); // what the cancel left
    RunByKeyTips(cmd::kWriteToUnit);
    ASSERT_TRUE(test::PumpUntil([&] { return script.Pending() == 0; }, 300000));
    EXPECT_TRUE(hear.pressed && !hear.gaveUp)
        << "the write ended or stalled before Orca said all of it (text " << textHeard
        << ", progress " << progressHeard << ", Cancel " << cancelHeard << "); Orca said:\n"
        << SpokenText();
    EXPECT_TRUE(heardWhileHeld)
        << "the wait box's text and Cancel were heard only once the unit answered its first "
           "frame: the reader went unanswered while the link waited; Orca said:\n"
        << SpokenText();
    EXPECT_EQ(script.messages,
              std::vector<std::string>{Res(kMsgWriteCancelledPartly).utf8_string()});
    Doc().TakeSnapshot(kSnapshotSaved); // leave without the save question
    sim.Stop();
}

INSTANTIATE_TEST_SUITE_P(Languages, OrcaHearsWindowsTest,
                         ::testing::Values(test::kGuiLanguages[0], test::kGuiLanguages[1]),
                         test::GuiLanguageName);
INSTANTIATE_TEST_SUITE_P(Languages, OrcaHearsTransferTest,
                         ::testing::Values(test::kGuiLanguages[0], test::kGuiLanguages[1]),
                         test::GuiLanguageName);

} // namespace
} // namespace qv
