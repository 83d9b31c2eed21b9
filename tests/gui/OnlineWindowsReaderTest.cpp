// The windows that talk to the unit as a screen reader meets them, in each
// language: each opened by its ribbon command against the simulated unit (the
// file browser by FTP against a loopback server and over the serial link),
// walked as it shows, every tab or state that shows other controls, with the
// wait box of a read, the password prompt and the boxes on the way. The unit
// search is walked filled, never searching: its broadcast belongs in the
// tests' own network namespace. Runs beside an accessibility bus of its own
// (tests/gui/with_at_bus.sh); the walk itself is tests/gui/accessible_walk.py.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>
#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "document/CommandIds.h"
#include "link/Firmware.h"
#include "online/ConnectionDlg.h"
#include "online/FtpClientDlg.h"
#include "online/MonitorModel.h"
#include "online/MonitorWnd.h"
#include "online/PasswordInputDlg.h"
#include "online/UnitSearchDlg.h"
#include "online/UnitToolUser.h"
#include "tests/gui/DeviceEditorFixture.h"
#include "tests/gui/FileListRows.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/ReaderWalk.h"
#include "tests/gui/SimulatedUnit.h"
#include "tests/link/FtpServer.h"
#include "ui/Messages.h"
#include "ui/WaitDlg.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kStrFolderFiles = 46814;
constexpr unsigned kStrFilesInFolder = 47820;
constexpr unsigned kStrStorage1 = 46718; // and 46719
// What the colour squares of the gauges' legends stand for.
constexpr unsigned kStrFreeColour = 47960;
constexpr unsigned kStrUsedColour = 47961;

// The wait box's bar is named by what is under way.
std::vector<std::string> BarNamedByItsMessage(CWaitDlg* box) {
    return {"--expect", "progress bar",
            box->FindWindow(CWaitDlg::kIdMessage)->GetLabel().utf8_string()};
}

// Walks the wait box of the first transfer as it shows, before the transfer
// goes on.
class WaitBoxWalk : public wxEventFilter {
public:
    explicit WaitBoxWalk(std::function<void(CWaitDlg*)> walk) : walk_(std::move(walk)) {
        wxEvtHandler::AddFilter(this);
    }
    ~WaitBoxWalk() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (walked || event.GetEventType() != wxEVT_SHOW ||
            !static_cast<wxShowEvent&>(event).IsShown())
            return Event_Skip;
        if (auto* box = dynamic_cast<CWaitDlg*>(event.GetEventObject())) {
            walked = true;
            walk_(box);
        }
        return Event_Skip;
    }
    bool walked = false;

private:
    std::function<void(CWaitDlg*)> walk_;
};

class OnlineWindowsAccessibleWindowsTest : public test::SimulatedUnitTest,
                                           public ::testing::WithParamInterface<int> {
protected:
    test::FakeSleeper waits;

    void SetUp() override {
        if (!std::getenv("QV_ACCESSIBILITY_BUS"))
            FAIL() << test::kNeedsAccessibilityBus;
        test::SimulatedUnitTest::SetUp();
        language_ = std::make_unique<test::ScopedGuiLanguage>(GetParam());
    }
    void TearDown() override {
        SetFirmwareFileAnswer(nullptr);
        SetDownloadFolderAnswer(nullptr);
        language_.reset();
        if (!std::getenv("QV_ACCESSIBILITY_BUS"))
            return;
        if (app.MainFrame())
            app.Document()->TakeSnapshot(kSnapshotSaved); // leave without the save question
        test::SimulatedUnitTest::TearDown();
    }

    std::string Where(const std::string& what) const {
        return what + " in " + test::GuiLanguageName({GetParam(), 0});
    }
    void ExpectHeard(wxTopLevelWindow* top, const std::string& what,
                     std::vector<std::string> extra = {}) {
        Judge(top, what, test::WalkForReader(top, extra));
    }
    // A dialog of the toolkit's own, which keeps its title to itself; its
    // own look (pictures beside named rows, a filter box) is not ours.
    void ExpectToolkitDialogHeard(wxTopLevelWindow* top, const wxString& title,
                                  const std::string& what) {
        ASSERT_TRUE(test::AwaitShown(top)) << Where(what);
        const std::string out = "/tmp/qv-a11y-" + std::to_string(::getpid()) + ".txt";
        Judge(top, what,
              test::AwaitReaderScript(
                  test::StartReaderScript(
                      test::ReaderScript("accessible_walk.py"),
                      {std::to_string(::getpid()), title.utf8_string(), "--toolkit"}, out),
                  out));
    }
    void Judge(wxTopLevelWindow*, const std::string& what, const test::ReaderRun& walk) {
        ASSERT_NE(walk.report.find("counts "), std::string::npos)
            << Where(what) << ": the walk did not end:\n"
            << walk.report;
        EXPECT_EQ(walk.status, 0) << Where(what) << ":\n" << walk.report;
    }
    // The next dialog the command opens: walked as it shows (a message box
    // as an alert with its text), then `act` goes on in it.
    using Act = std::function<void(wxDialog*)>;
    void ThenWalk(test::DialogScript& script, const std::string& what, Act act) {
        script.Then([this, what, act](wxDialog* dialog) {
            dialog->CallAfter([this, what, act, dialog] {
                if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
                    ExpectHeard(dialog, what, {"--alert", box->GetMessage().utf8_string()});
                else
                    ExpectHeard(dialog, what);
                act(dialog);
            });
            return wxID_NONE;
        });
    }
    void DownloadAndAskToDelete(CFtpClientDlg* browser, test::DialogScript& script);
    static Act EndWith(int id) {
        return [id](wxDialog* dialog) { dialog->EndModal(id); };
    }
    static Act ClickOk() {
        return [](wxDialog* dialog) { test::Click(dialog, wxID_OK); };
    }
    void Run(int command, test::DialogScript& script) {
        ASSERT_TRUE(app.MainFrame()->StateOf(command).enabled);
        app.MainFrame()->RunCommand(command);
        EXPECT_TRUE(test::PumpUntil([&] { return script.Pending() == 0; }))
            << "windows left: " << script.Pending();
    }

    std::unique_ptr<test::ScopedGuiLanguage> language_;
};

// The connection dialog of a read in both its link forms, with the two
// windows it opens for the unit's address; then the wait box, the password
// prompt of a unit that has one, and the box that ends the read.
TEST_P(OnlineWindowsAccessibleWindowsTest, ReadWithTheConnectionDialogAndItsWindows) {
    StartUnit();
    if (HasFatalFailure())
        return;
    sim.SetPassword("secret");
    test::DialogScript script;
    script.Then([this, &script](wxDialog* dialog) {
        dialog->CallAfter([this, &script, dialog] {
            auto* dlg = dynamic_cast<CConnectionDlg*>(dialog);
            ASSERT_NE(dlg, nullptr);
            ExpectHeard(dlg, "the connection dialog of a read, by LAN");
            const auto pick = [dlg](wxRadioButton* radio) {
                radio->SetValue(true);
                wxCommandEvent e(wxEVT_RADIOBUTTON, radio->GetId());
                e.SetEventObject(radio);
                radio->GetEventHandler()->ProcessEvent(e);
            };
            pick(dlg->SerialRadio);
            ExpectHeard(dlg, "the connection dialog of a read, by the serial link");
            pick(dlg->LanRadio);
            // The LAN link settings, from their button.
            ThenWalk(script, "the LAN link settings", EndWith(wxID_CANCEL));
            test::Click(dlg, dlg->LanSettingsButton->GetId());
            // The unit search as it lists what answered, over the dialog.
            {
                CIPSearchDlg search(dlg);
                UnitData unit;
                std::strcpy(unit.IPAddress, "127.0.0.2");
                std::strcpy(unit.SubnetMask, "255.0.0.0");
                std::strcpy(unit.Gateway, "127.0.0.1");
                std::strcpy(unit.MacAddress, "00:11:22:33:44:55");
                std::strcpy(unit.Name, "Unit");
                unit.NameLength = 4;
                unit.TcpPort = 9094;
                search.Fill({unit}, 1);
                search.Show();
                ExpectHeard(&search, "the unit search");
                search.Hide();
            }
            ThenWalk(script, "the password prompt", [](wxDialog* prompt) {
                static_cast<CPasswordInput*>(prompt)->PasswordText->ChangeValue("secret");
                test::Click(prompt, wxID_OK);
            });
            ThenWalk(script, "the box that ends the read", EndWith(wxID_OK));
            test::Click(dlg, wxID_OK);
        });
        return wxID_NONE;
    });
    WaitBoxWalk wait([this](CWaitDlg* box) {
        ExpectHeard(box, "the wait box of a read", BarNamedByItsMessage(box));
    });
    Run(cmd::kReadFromUnit, script);
    EXPECT_TRUE(wait.walked);
}

// The write's connection dialog, its wait box and the box that ends it.
TEST_P(OnlineWindowsAccessibleWindowsTest, WriteWithItsWaitBox) {
    StartUnit();
    if (HasFatalFailure())
        return;
    sim.SetDataRegister(kFirmwareVersionWord, 0x0232); // 2.50: no feature limit applies
    test::DialogScript script;
    ThenWalk(script, "the connection dialog of a write", ClickOk());
    ThenWalk(script, "the box that ends the write", EndWith(wxID_OK));
    WaitBoxWalk wait([this](CWaitDlg* box) {
        ExpectHeard(box, "the first wait box of a write", BarNamedByItsMessage(box));
    });
    Run(cmd::kWriteToUnit, script);
    EXPECT_TRUE(wait.walked);
}

// The password tool, set and remove alike (the same controls).
TEST_P(OnlineWindowsAccessibleWindowsTest, UnitPassword) {
    test::DialogScript script;
    ThenWalk(script, "the unit password", EndWith(wxID_CANCEL));
    Run(cmd::kUnitPassword, script);
}

// The unit tools: the connection dialog in its link-only form, the
// questions of the RUN/PROGRAM switch and of the clear, and the firmware
// write's file chooser (the toolkit's own), its wait box and its end.
TEST_P(OnlineWindowsAccessibleWindowsTest, UnitTools) {
    StartUnit();
    if (HasFatalFailure())
        return;
    {
        test::DialogScript script;
        ThenWalk(script, "the connection dialog of a unit tool", ClickOk());
        ThenWalk(script, "the RUN/PROGRAM question", EndWith(wxID_NO));
        Run(cmd::kRunProgramMode, script);
    }
    {
        test::DialogScript script;
        script.ThenClick(wxID_OK);
        ThenWalk(script, "the clear question", EndWith(wxID_NO));
        Run(cmd::kClearUnit, script);
    }
    {
        std::vector<uint8_t> image(12000);
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<uint8_t>(i * 7 + 3);
        std::copy(std::begin(FirmwareSignature), std::end(FirmwareSignature),
                  image.begin() + kFirmwareSignatureOffset);
        const std::string path = dir + "/unit.bin";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
        SetFirmwareFileAnswer([this, path](const wxFileDialog& chooser) {
            // Shown as the command would show it, then answered.
            auto& shown = const_cast<wxFileDialog&>(chooser);
            shown.Show();
            ExpectToolkitDialogHeard(&shown, chooser.GetMessage(), "the firmware file chooser");
            shown.Hide();
            return path;
        });
        test::DialogScript script;
        script.ThenClick(wxID_OK);
        ThenWalk(script, "the box that ends the firmware write", EndWith(wxID_OK));
        WaitBoxWalk wait([this](CWaitDlg* box) {
            ExpectHeard(box, "the wait box of a firmware write", BarNamedByItsMessage(box));
        });
        Run(cmd::kFirmwareUpdate, script);
        EXPECT_TRUE(wait.walked);
    }
}

TEST_P(OnlineWindowsAccessibleWindowsTest, UnitStatus) {
    StartUnit();
    if (HasFatalFailure())
        return;
    test::DialogScript script;
    script.ThenClick(wxID_OK);
    // The gauges and the colours of their legends are pictures with names.
    std::vector<std::string> pictures;
    for (const wxString& name :
         {Res(kStrStorage1), Res(kStrStorage1 + 1), Res(kStrFreeColour), Res(kStrUsedColour)})
        pictures.insert(pictures.end(), {"--expect", "image", name.utf8_string()});
    script.Then([this, pictures](wxDialog* dialog) {
        dialog->CallAfter([this, pictures, dialog] {
            ExpectHeard(dialog, "the unit status", pictures);
            dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    });
    Run(cmd::kUnitStatus, script);
}

// The monitor with a log file's group and with the system registers, whose
// item list shows other columns.
TEST_P(OnlineWindowsAccessibleWindowsTest, Monitor) {
    StartUnit();
    if (HasFatalFailure())
        return;
    test::DialogScript script;
    script.ThenClick(wxID_OK);
    script.Then([this](wxDialog* dialog) {
        dialog->CallAfter([this, dialog] {
            auto* wnd = dynamic_cast<CMonitorWnd*>(dialog);
            ASSERT_NE(wnd, nullptr);
            ExpectHeard(wnd, "the monitor, a log file's group");
            wnd->SelectGroup(kMonitorSystemGroup);
            ExpectHeard(wnd, "the monitor, the system registers");
            wnd->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    });
    Run(cmd::kMonitor, script);
}

// What a download and a delete show (the same on either road): the
// toolkit's folder chooser, the wait box, then the delete question.
void OnlineWindowsAccessibleWindowsTest::DownloadAndAskToDelete(CFtpClientDlg* browser,
                                                                test::DialogScript& script) {
    browser->FileList->SelectRow(test::FileRow(browser->FileList, "[D]SD"));
    browser->OpenCurrentItem();
    const auto checkFile = [browser] {
        const int row = test::FileRow(browser->FileList, "a.csv");
        ASSERT_GE(row, 0);
        browser->FileList->CheckItem(row, true);
    };
    checkFile();
    const fs::path local = fs::path(dir) / "local";
    fs::create_directories(local);
    SetDownloadFolderAnswer([this, local](const wxDirDialog& chooser) {
        // Shown as the browser would show it, then answered.
        auto& shown = const_cast<wxDirDialog&>(chooser);
        shown.Show();
        ExpectToolkitDialogHeard(&shown, chooser.GetMessage(), "the unit files' folder chooser");
        shown.Hide();
        return local.string();
    });
    WaitBoxWalk wait([this](CWaitDlg* box) {
        ExpectHeard(box, "the wait box of a download", BarNamedByItsMessage(box));
    });
    browser->DownloadChecked();
    EXPECT_TRUE(wait.walked);
    EXPECT_TRUE(fs::exists(local / "a.csv"));
    checkFile();
    ThenWalk(script, "the delete question", EndWith(wxID_NO));
    browser->DeleteChecked();
}

// The unit files before and after the login, by FTP against a server on
// loopback and by the unit's file commands over the serial link.
TEST_P(OnlineWindowsAccessibleWindowsTest, UnitFilesByFtpAndBySerialLink) {
    for (const bool serial : {false, true}) {
        const std::string road = serial ? " by the serial link" : " by FTP";
        SCOPED_TRACE(road);
        const fs::path remote = fs::path(dir) / "unit";
        std::unique_ptr<test::FtpServer> server;
        StartUnit(serial);
        if (HasFatalFailure())
            return;
        if (serial) {
            sim.SetDataRegister(kFirmwareVersionWord, 0x0230);
            sim.SetFileUser("admin", "wqe");
            sim.AddUnitFile("/SD/a.csv", "1,2");
        } else {
            fs::create_directories(remote / "SD");
            std::ofstream(remote / "SD" / "a.csv") << "1,2";
            server = std::make_unique<test::FtpServer>(remote.string());
            ASSERT_GT(server->Port(), 0);
        }
        test::DialogScript script;
        script.ThenClick(wxID_OK);
        script.Then([&](wxDialog* dialog) {
            dialog->CallAfter([&, dialog] {
                auto* browser = dynamic_cast<CFtpClientDlg*>(dialog);
                ASSERT_NE(browser, nullptr);
                browser->Waits = &waits;
                if (server)
                    browser->FtpPort = server->Port();
                // The list is named, though no label stands over it.
                const std::vector<std::string> list = {"--expect", "table",
                                                       Res(kStrFolderFiles).utf8_string()};
                ExpectHeard(browser, "the unit files" + road + ", before the login", list);
                browser->Connect();
                EXPECT_TRUE(browser->Connected());
                EXPECT_GT(browser->FileList->GetItemCount(), 0);
                // Named then by the folder it shows.
                const std::vector<std::string> listed = {
                    "--expect", "table",
                    wxString::Format(Res(kStrFilesInFolder), "/").utf8_string()};
                ExpectHeard(browser, "the unit files" + road + ", a folder listed", listed);
                if (!serial)
                    DownloadAndAskToDelete(browser, script);
                browser->Disconnect();
                browser->EndModal(wxID_OK);
            });
            return wxID_NONE;
        });
        Run(cmd::kFtpClient, script);
        sim.Stop();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, OnlineWindowsAccessibleWindowsTest,
                         ::testing::ValuesIn(test::kGuiLanguages), test::GuiLanguageName);

} // namespace
} // namespace qv
