// What Orca itself speaks as each window opens by its own key road, in
// English and in Japanese: the window's title, then its first control's name
// and value, once. Every road through the program's focus filter is here:
// a new window whose first focus is a field, a choice, a list or a button, a window
// opened over another and the keys coming back to it, GTK's own Save As.
// One Orca beside the whole table (tests/gui/with_orca.sh).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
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
#include "document/EditorQuestions.h"
#include "document/MessageType.h"
#include "document/QuorvelDoc.h"
#include "editors/config/ConfigPortDlg.h"
#include "editors/config/ConfigSetDlg.h"
#include "editors/datasets/DataSetDlg.h"
#include "editors/devices/DeviceEditorModel.h"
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
#include "ui/MessageBox.h"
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
    // A choice first, inside a tab: the port's role.
    HearDialog("port settings", [&] { RunByKeyTips(cmd::kPortSettings); });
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

// Looks at the transfer's wait box (the one showing `message`) at each of its
// pumps while the transfer runs: once Orca has said all it is to say
// (allHeard), Escape presses Cancel; so it does, given up, where Orca has not
// said it in twice the time it is given to speak (the unit, busy, would
// never end the write).
class HearTheWaitBox : public wxEventFilter {
public:
    HearTheWaitBox(const wxString& message, std::function<bool(CWaitDlg*)> allHeard)
        : message_(message), allHeard_(std::move(allHeard)) {
        wxEvtHandler::AddFilter(this);
    }
    ~HearTheWaitBox() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        auto* box = dynamic_cast<CWaitDlg*>(event.GetEventObject());
        if (event.GetEventType() == wxEVT_SHOW && box &&
            static_cast<wxShowEvent&>(event).IsShown() &&
            box->FindWindow(CWaitDlg::kIdMessage)->GetLabel() == message_)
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
    wxString message_;
    std::function<bool(CWaitDlg*)> allHeard_;
    bool watching_ = false;
    wxStopWatch watch_;
};

// The percentage a line reports, as Orca reads a bar ("40 percent.") or as a
// notice of the program's own would ("40% done."); -1 for none.
int PercentSaid(const std::string& line) {
    for (size_t at = 0; at < line.size(); ++at) {
        if (!std::isdigit(static_cast<unsigned char>(line[at])) ||
            (at > 0 && std::isdigit(static_cast<unsigned char>(line[at - 1]))))
            continue;
        size_t end = at;
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])))
            ++end;
        const std::string rest = line.substr(end);
        if (rest.rfind("%", 0) == 0 || rest.rfind(" percent", 0) == 0 || rest.rfind(" %", 0) == 0)
            return std::stoi(line.substr(at, end - at));
    }
    return -1;
}

// The settings written to a unit as slow as one on a serial line: while the
// transfer runs, Orca says the wait box's text and Cancel, then how far it
// got, and Cancel by its key stops it. The unit holds its answer to the first
// frame until Orca has said the box: the box is heard before the transfer's
// next step, before any word of its progress (a bar's value told before the
// box would come first), and while the link waits, not only between frames.
// Each progress report is said once: the bar's, as Orca reads it.
// Beside an Orca of its own, apart from the table: each takes long, and
// side by side they end sooner.
class OrcaHearsTransferTest : public OrcaHearsWindowsTest {};

TEST_P(OrcaHearsTransferTest, ATransferIsHeardWhileItRuns) {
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

    const wxString message = Res(kMsgWritingSettings);
    const std::string text = message.utf8_string().substr(0, 20);
    const std::string cancel = test::SpokenButton(StdButtonLabel(wxID_CANCEL));
    // Lines of Spoken(): where Orca was as the box showed, where it said the
    // text, Cancel after it, the first progress report and the last.
    long shownAt = -1, textAt = -1, cancelAt = -1, firstReport = -1, lastReport = -1;
    bool heardWhileHeld = false;
    HearTheWaitBox hear(message, [&](CWaitDlg* box) {
        const std::vector<std::string> lines = Spoken();
        if (shownAt < 0)
            shownAt = static_cast<long>(lines.size());
        textAt = LineSaying(text, static_cast<size_t>(shownAt));
        cancelAt = textAt < 0 ? -1 : LineSaying(cancel, static_cast<size_t>(textAt) + 1);
        for (size_t i = static_cast<size_t>(shownAt); i < lines.size(); ++i)
            if (PercentSaid(lines[i]) >= 0) {
                firstReport = firstReport < 0 ? static_cast<long>(i) : firstReport;
                lastReport = static_cast<long>(i);
            }
        // The bar has not moved: the unit still holds the first frame.
        if (!heardWhileHeld && cancelAt >= 0 && box->ProgressBar &&
            box->ProgressBar->GetValue() == 0) {
            heardWhileHeld = true;
            sim.ReleaseHeldReplies(); // heard: the unit may answer now
        }
        return cancelAt >= 0 && lastReport > cancelAt;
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
        << "the write ended or stalled before Orca said all of it (text " << (textAt >= 0)
        << ", Cancel " << (cancelAt >= 0) << ", progress after them " << (lastReport > cancelAt)
        << "); Orca said:\n"
        << SpokenText();
    EXPECT_TRUE(heardWhileHeld)
        << "the wait box's text and Cancel were heard only once the unit answered its first "
           "frame: the reader went unanswered while the link waited; Orca said:\n"
        << SpokenText();
    EXPECT_TRUE(textAt >= 0 && (firstReport < 0 || firstReport > textAt))
        << "the wait box was heard only after its progress: its bar was told before the box; "
           "Orca said:\n"
        << SpokenText();
    std::vector<int> percents;
    const std::vector<std::string> lines = Spoken();
    for (size_t i = static_cast<size_t>(std::max(shownAt, 0L)); i < lines.size(); ++i)
        if (const int percent = PercentSaid(lines[i]); percent >= 0)
            percents.push_back(percent);
    EXPECT_EQ(std::set<int>(percents.begin(), percents.end()).size(), percents.size())
        << "a step of the progress was said more than once; Orca said:\n"
        << SpokenText();
    EXPECT_EQ(script.messages,
              std::vector<std::string>{Res(kMsgWriteCancelledPartly).utf8_string()});
    Doc().TakeSnapshot(kSnapshotSaved); // leave without the save question
    sim.Stop();
}

// Every kind of message box, by its buttons and picture, with a text the
// program shows in it (the save question by its own road, New over a changed
// document): Orca says the text once as the box opens, then the button the
// keys are on.
TEST_P(OrcaHearsWindowsTest, EveryMessageBoxSaysItsTextOnce) {
    ASSERT_TRUE(test::ActivateWindow(&Frame()));
    Doc().Blocks().unit.SetU8(2, 0x5A); // changed: New asks to save it first
    const auto show = [this](unsigned type, unsigned text) {
        return [this, type, text] { Frame().CallAfter([=] { ShowMessageId(text, type); }); };
    };
    const struct {
        const char* what;
        std::function<void()> open;
    } boxes[] = {
        {"the save question: Yes, No, Cancel", [&] { keys.Char('n', wxMOD_CONTROL); }},
        {"a write's result: OK, information", show(kMbOk | kMbIconInformation, kMsgWriteDone)},
        {"a read's failure: OK, warning", show(kMbOk | kMbIconExclamation, kMsgReadFailed)},
        {"a refusal: OK, error", show(kMbOk | kMbIconError, kMsgReadFailed)},
        {"a note: OK alone", show(kMbOk, kMsgNoRoomForDevices)},
        {"Delete: OK, Cancel first, question",
         show(kMbOkCancel | kMbIconQuestion | kMbDefButton2, kMsgDeleteChecked)},
        {"RUN to PROGRAM: Yes, No first, warning",
         show(kMbYesNo | kMbIconExclamation | kMbDefButton2, kMsgUnitRunsAskProgram)},
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.what);
        Listen();
        std::string text, button;
        size_t said = 0;
        bool done = false;
        test::DialogScript script;
        script.Then([&](wxDialog* dialog) {
            dialog->CallAfter([&, dialog] {
                auto* shown = dynamic_cast<CMessageBox*>(dialog);
                EXPECT_NE(shown, nullptr) << "not a message box";
                // Its first line: a line break is said as a pause.
                text = shown ? shown->GetMessage().BeforeFirst('\n').utf8_string() : "?";
                EXPECT_TRUE(test::ActivateWindow(dialog));
                GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog->GetHandle()));
                const char* name =
                    focus ? atk_object_get_name(gtk_widget_get_accessible(focus)) : nullptr;
                button = name && *name ? name : "?";
                // The button is the box's last word: all of it was said.
                EXPECT_TRUE(AwaitSpoken(button)) << "the box unheard; Orca said:\n" << SpokenText();
                said = Spoken().size();
                keys.Char(WXK_ESCAPE);
                if (!test::AwaitClosed(dialog)) {
                    ADD_FAILURE() << "the box stayed open";
                    dialog->EndModal(wxID_CANCEL);
                }
                done = true;
            });
            return static_cast<int>(wxID_NONE);
        });
        box.open();
        ASSERT_TRUE(test::PumpUntil([&] { return done; }, 90000)) << "no box opened";
        // The window below told again: nothing more of the box is to come.
        AwaitToldSince(said);
        EXPECT_EQ(TimesSpoken(text), 1) << "\"" << text << "\"; Orca said:\n" << SpokenText();
    }
    EXPECT_EQ(Doc().Blocks().unit.U8(2), 0x5A) << "the save question's Escape went on to New";
    Doc().TakeSnapshot(kSnapshotSaved); // leave without the save question
}

// A page just shown, then Tab into its first field: Orca says the field,
// though the loop is still busy with the new page when Orca asks whether the
// field has the keys.
TEST_P(OrcaHearsWindowsTest, TabIntoAPageJustShownIsHeard) {
    ASSERT_TRUE(test::ActivateWindow(&Frame()));
    bool done = false;
    test::DialogScript script;
    script.Then(Hear("system settings", &Frame(), done, [&](wxDialog* dialog) {
        auto* settings = dynamic_cast<CConfigSetDlg*>(dialog);
        ASSERT_NE(settings, nullptr);
        // Down the categories at a person's pace to the port numbers' page.
        for (int step = 0; step < kCategoryCount && settings->CurrentCategory != kCategoryPort;
             ++step) {
            const int from = settings->CurrentCategory;
            const size_t said = Spoken().size();
            keys.Char(WXK_DOWN);
            test::PumpUntil([&] { return settings->CurrentCategory != from; });
            AwaitToldSince(said);
        }
        ASSERT_EQ(settings->CurrentCategory, kCategoryPort);
        Listen();
        keys.Char(WXK_TAB);
        auto* pane = dynamic_cast<CConfigPortDlg*>(settings->Pane);
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(test::PumpUntil([&] { return wxWindow::FindFocus() == pane->NumberEdits[0]; }))
            << "Tab went elsewhere";
        const char* name =
            atk_object_get_name(gtk_widget_get_accessible(pane->NumberEdits[0]->GetHandle()));
        ASSERT_TRUE(name && *name);
        EXPECT_TRUE(AwaitSpoken(name)) << "Tab into the page just shown unheard; Orca said:\n"
                                       << SpokenText();
    }));
    RunByKeyTips(cmd::kConfigSettings);
    ASSERT_TRUE(test::PumpUntil([&] { return done; }, 90000));
}

// The data set editor's OK by keys: the list's row is heard again with what
// the editor stored, as after the other editors.
TEST_P(OrcaHearsWindowsTest, ADataSetStoredByOkIsHeardInItsRow) {
    DataSetRecord& valve = Doc().Blocks().dataSets[0];
    valve.Clear();
    valve.SetAscii(dset::kName, 32, "valve");
    valve.SetU8(dset::kTargetKind, 1);
    valve.SetU8(dset::kArea, 15);
    valve.SetU32(dset::kAddress, 7);
    valve.SetU32(dset::kValue32, 5);
    ASSERT_TRUE(test::ActivateWindow(&Frame()));
    ASSERT_TRUE(ToFirstRow(kPageDataSets));
    CQVListCtrl* list = PageList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemText(0, 2), "valve");
    bool done = false;
    test::DialogScript script;
    script.Then(Hear(
        "data set editor", &Frame(), done,
        [&](wxDialog* dialog) {
            auto* editor = dynamic_cast<CDataSetDlg*>(dialog);
            ASSERT_NE(editor, nullptr);
            ASSERT_EQ(wxWindow::FindFocus(), editor->NameEdit);
            // The name typed over.
            keys.Char(WXK_HOME);
            keys.Char(WXK_END, wxMOD_SHIFT);
            keys.Text("gate");
            ASSERT_TRUE(test::PumpUntil([&] { return editor->NameEdit->GetValue() == "gate"; }));
            Listen();
        },
        Leave::ByOk));
    keys.Char(WXK_RETURN);
    ASSERT_TRUE(test::PumpUntil([&] { return done; }, 120000));
    ASSERT_EQ(list->GetItemText(0, 2), "gate") << "OK stored nothing";
    // Back in the list: the row as it is now (told where the toolkit's own
    // report of the focus came before the list was filled again).
    EXPECT_TRUE(AwaitSpoken("gate")) << "the row unheard with what the editor stored; Orca said:\n"
                                     << SpokenText();
    Doc().TakeSnapshot(kSnapshotSaved); // leave without the save question
}

// Tab into a box list's unticked row: Orca says the box's state once, never
// "not selected" beside it (the list's ticks are its selection).
TEST_P(OrcaHearsWindowsTest, ABoxListsUntickedRowIsHeardWithItsStateOnce) {
    ASSERT_TRUE(test::ActivateWindow(&Frame()));
    ASSERT_TRUE(TreeTo(kPageDeviceList));
    CQVListCtrl* list = PageList();
    ASSERT_NE(list, nullptr);
    list->UncheckAll();
    Listen();
    ASSERT_TRUE(test::TabTo(&Frame(), test::ListParts(list)));
    const long row = list->CurrentRow();
    ASSERT_GE(row, 0);
    ASSERT_FALSE(list->IsItemChecked(row));
    // Its number is the row's last cell Orca reads; its states follow it.
    const std::string number = std::to_string(row + 1) + ".";
    ASSERT_TRUE(test::PumpUntil(
        [&] {
            const std::vector<std::string> lines = Spoken();
            return std::find(lines.begin(), lines.end(), number) != lines.end();
        },
        test::kHeardWithinMs))
        << "the row unheard; Orca said:\n"
        << SpokenText();
    // Out again by Shift+Tab: once Orca tells that, the row was all said.
    const size_t said = Spoken().size();
    keys.Char(WXK_TAB, wxMOD_SHIFT);
    AwaitToldSince(said);
    EXPECT_EQ(TimesSpoken("not checked"), 1) << "Orca said:\n" << SpokenText();
    EXPECT_EQ(TimesSpoken("not selected"), 0) << "Orca said:\n" << SpokenText();
}

INSTANTIATE_TEST_SUITE_P(Languages, OrcaHearsWindowsTest,
                         ::testing::Values(test::kGuiLanguages[0], test::kGuiLanguages[1]),
                         test::GuiLanguageName);
INSTANTIATE_TEST_SUITE_P(Languages, OrcaHearsTransferTest,
                         ::testing::Values(test::kGuiLanguages[0], test::kGuiLanguages[1]),
                         test::GuiLanguageName);

} // namespace
} // namespace qv
