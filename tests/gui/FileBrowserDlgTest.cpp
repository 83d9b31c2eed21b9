// The unit file browser in a real window: by FTP against a real FTP server on
// loopback and by the unit's file commands against the simulated unit over
// its pseudo-terminal; the protected top folders, download into a chosen
// folder, the delete question, the end of the unit's file session, keys, a
// listing that never ends cancelled in its wait box, a local copy the user
// protected, and its labels in the three languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtk/gtk.h>
#include <memory>
#include <sys/stat.h>
#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "document/ProfileText.h"
#include "online/FileBrowserModel.h"
#include "online/FtpClientDlg.h"
#include "platform/ProfileFile.h"
#include "tests/gui/AccessKeys.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/FileListRows.h"
#include "tests/gui/PopupMenuPlace.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/SimulatedUnit.h"
#include "tests/gui/Toolkit.h"
#include "tests/gui/UserInput.h"
#include "tests/link/FtpServer.h"
#include "ui/IpAddressCtrl.h"
#include "ui/Messages.h"
#include "ui/WaitDlg.h"
#include <wx/filefn.h>
#include <wx/utils.h>

namespace qv::test {
namespace {

namespace fs = std::filesystem;

int Row(ReportList* list, const wxString& text) {
    return FileRow(list, text);
}

// The folder the toolkit's chooser shows, empty in its "Recent" view (asked
// of the toolkit itself: wx tells a chosen path only).
wxString ShownFolder(const wxDirDialog& chooser) {
    gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(chooser.GetHandle()));
    const wxString shown = folder ? wxString::FromUTF8(folder) : wxString();
    g_free(folder);
    return shown;
}

// Checks a row (or clears it) as a click on its box does.
void ClickCheck(ReportList* list, int row) {
    list->CheckItem(row, !list->IsItemChecked(row));
}

// The name the reader gives the list.
wxString AccessibleNameOf(ReportList* list) {
    const char* name = atk_object_get_name(gtk_widget_get_accessible(list->GtkGetTreeView()));
    return name ? wxString::FromUTF8(name) : wxString();
}

wxPoint RowCell(ReportList* list, int row, int column) {
    return FileCell(list, row, column);
}

// A user before the wait box of a listing: once the box is up, active and
// showing what has arrived, and the browser has painted itself again
// meanwhile, clicks its Cancel or presses Escape; again should the box
// still be up once more has arrived.
class WaitBoxHand : public wxEventFilter {
public:
    WaitBoxHand(Road road, wxWindow* browser) : road_(road), browser_(browser) {
        wxEvtHandler::AddFilter(this);
    }
    ~WaitBoxHand() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_SHOW) {
            if (auto* box = dynamic_cast<CWaitDlg*>(event.GetEventObject())) {
                if (static_cast<wxShowEvent&>(event).IsShown())
                    box_ = box;
                else if (box == box_)
                    hidden = true;
            }
        }
        if (type == wxEVT_PAINT && event.GetEventObject() == browser_ && askedPaint_)
            browserPainted = true;
        if (!box_ || hidden || !box_->IsShown() || acts >= 5)
            return Event_Skip;
        if (!askedPaint_) {
            askedPaint_ = true;
            browser_->Refresh();
            return Event_Skip;
        }
        const wxString detail = box_->FindWindow(CWaitDlg::kIdDetail)->GetLabel();
        unsigned long kb = 0;
        detail.AfterLast(' ').BeforeFirst(' ').ToULong(&kb);
        // Should the browser never paint, the user goes on regardless.
        const bool ready = browserPainted || kb >= 4;
        if (!ready || !box_->IsActive() || detail.empty() || detail == actedAt_)
            return Event_Skip;
        actedAt_ = detail;
        shownDetail = detail;
        ++acts;
        if (road_ == Road::Mouse) {
            const wxRect cancel = box_->FindWindow(wxID_CANCEL)->GetScreenRect();
            SendClick(cancel.GetPosition() + cancel.GetSize() / 2);
        } else {
            SendKey(GDK_KEY_Escape);
        }
        return Event_Skip;
    }

    bool hidden = false;
    bool browserPainted = false;
    int acts = 0;
    wxString shownDetail; // what the box told when the user acted

private:
    Road road_;
    wxWindow* browser_;
    CWaitDlg* box_ = nullptr;
    bool askedPaint_ = false;
    wxString actedAt_;
};

class FileBrowserDlgTest : public SimulatedUnitTest {
protected:
    fs::path root, local;
    FakeSleeper waits;
    DialogScript script;

    void SetUp() override {
        SimulatedUnitTest::SetUp();
        char rootName[] = "/tmp/qv-ftp-XXXXXX";
        char localName[] = "/tmp/qv-local-XXXXXX";
        root = ::mkdtemp(rootName);
        local = ::mkdtemp(localName);
    }
    void TearDown() override {
        SetDownloadFolderAnswer(nullptr);
        fs::remove_all(root);
        fs::remove_all(local);
        SimulatedUnitTest::TearDown();
    }
    void AnswerFolderChooser() {
        const std::string path = local.string();
        SetDownloadFolderAnswer([path](const wxDirDialog&) { return path; });
    }
    // A unit whose SD folder holds a.csv and b.csv, on the serial road (the
    // simulated unit) or by FTP (the server returned).
    std::unique_ptr<FtpServer> UnitWithTwoFiles(bool serial) {
        if (serial) {
            StartUnit(true);
            sim.SetDataRegister(90153, 0x0230);
            sim.SetFileUser("admin", "wqe");
            sim.AddUnitFile("/SD/a.csv", "1,2");
            sim.AddUnitFile("/SD/b.csv", "3,4");
            return nullptr;
        }
        StartUnit();
        fs::create_directories(root / "SD");
        std::ofstream(root / "SD" / "a.csv") << "1,2";
        std::ofstream(root / "SD" / "b.csv") << "3,4";
        auto server = std::make_unique<FtpServer>(root.string());
        EXPECT_GT(server->Port(), 0);
        return server;
    }
    // The browser on the screen, connected and in the unit's folder SD, as
    // a user leaves it before the walk a test is about.
    CFtpClientDlg* BrowserInSD(const FtpServer* server) {
        auto* dlg = new CFtpClientDlg(app.GetTopWindow());
        dlg->Waits = &waits;
        if (server)
            dlg->FtpPort = server->Port();
        dlg->Show();
        EXPECT_TRUE(ActivateWindow(dlg));
        dlg->Connect();
        EXPECT_TRUE(dlg->Connected());
        dlg->FileList->SelectRow(Row(dlg->FileList, "[D]SD"));
        dlg->OpenCurrentItem();
        EXPECT_EQ(dlg->FolderText->GetValue(), "/SD");
        EXPECT_TRUE(AwaitShown(dlg));
        return dlg;
    }
    static void ExpectIdle(CFtpClientDlg& dlg) {
        EXPECT_TRUE(dlg.ConnectButton->IsEnabled());
        for (wxWindow* w :
             {static_cast<wxWindow*>(dlg.DisconnectButton), static_cast<wxWindow*>(dlg.FileList),
              static_cast<wxWindow*>(dlg.UpButton), static_cast<wxWindow*>(dlg.DownloadButton),
              static_cast<wxWindow*>(dlg.DeleteButton)})
            EXPECT_FALSE(w->IsEnabled());
    }
};

TEST_F(FileBrowserDlgTest, ByFtpItListsDownloadsAndDeletesWithTheTopFoldersKept) {
    StartUnit();
    fs::create_directories(root / "SD" / "LOG");
    fs::create_directories(root / "CF");
    fs::create_directories(root / "RAM");
    std::ofstream(root / "SD" / "LOG" / "a.csv") << "1,2";
    std::ofstream(root / "SD" / "b.txt") << "b";
    FtpServer server(root.string());
    ASSERT_GT(server.Port(), 0);

    CFtpClientDlg dlg(app.GetTopWindow());
    dlg.FtpPort = server.Port();
    dlg.Waits = &waits;
    EXPECT_EQ(dlg.UserText->GetValue(), "admin");
    EXPECT_TRUE(dlg.PasswordText->HasFlag(wxTE_PASSWORD));
    uint32_t address = 0;
    ASSERT_TRUE(dlg.AddressCtrl->GetAddress(address));
    EXPECT_EQ(address, 0x7F000001u);
    ExpectIdle(dlg);

    dlg.Connect();
    ASSERT_TRUE(dlg.Connected());
    EXPECT_EQ(dlg.FileList->GetItemCount(), 3);
    EXPECT_EQ(dlg.FolderText->GetValue(), "/");
    const int cf = Row(dlg.FileList, "[D]CF");
    // A top folder's box stays empty, and why is told.
    script.ThenEnd(wxID_OK);
    ClickCheck(dlg.FileList, cf);
    EXPECT_FALSE(dlg.FileList->IsItemChecked(cf));
    EXPECT_TRUE(PumpUntil([&] { return script.Pending() == 0; }));
    EXPECT_EQ(script.messages, std::vector<std::string>{Res(47821).utf8_string()});
    script.messages.clear();
    dlg.CheckAll(true);
    EXPECT_TRUE(dlg.CheckedRowsEmpty());

    dlg.FileList->SelectRow(Row(dlg.FileList, "[D]SD"));
    dlg.OpenCurrentItem();
    EXPECT_EQ(dlg.FolderText->GetValue(), "/SD");
    dlg.CheckAll(true);
    AnswerFolderChooser();
    dlg.DownloadChecked();
    EXPECT_EQ(script.Pending(), 0u);
    std::ifstream in(local / "LOG" / "a.csv");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "1,2");
    EXPECT_TRUE(fs::exists(local / "b.txt"));

    // The list was read again after the download: check again.
    dlg.CheckAll(true);
    script.ThenEnd(wxID_NO);
    dlg.DeleteChecked();
    EXPECT_TRUE(fs::exists(root / "SD" / "LOG" / "a.csv"));
    // The files cannot be brought back: Enter on the Delete... button's
    // question answers No, and so do Escape and the close box.
    script.ThenPress(WXK_RETURN);
    script.ThenPress(WXK_ESCAPE);
    script.ThenCloseBox();
    for (int i = 0; i < 3; ++i) {
        wxCommandEvent click(wxEVT_BUTTON, dlg.DeleteButton->GetId());
        click.SetEventObject(dlg.DeleteButton);
        dlg.DeleteButton->GetEventHandler()->ProcessEvent(click);
    }
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(script.focused, (std::vector<int>{wxID_NO, wxID_NO}));
    EXPECT_TRUE(fs::exists(root / "SD" / "LOG" / "a.csv"));
    EXPECT_TRUE(fs::exists(root / "SD" / "b.txt"));
    script.ThenEnd(wxID_YES);
    dlg.DeleteChecked();
    EXPECT_FALSE(fs::exists(root / "SD" / "LOG"));
    EXPECT_FALSE(fs::exists(root / "SD" / "b.txt"));
    EXPECT_EQ(dlg.FileList->GetItemCount(), 0);

    dlg.FolderUp();
    EXPECT_EQ(dlg.FolderText->GetValue(), "/");
    dlg.Disconnect();
    ExpectIdle(dlg);
}

// The chooser opens in a folder, never in the toolkit's "Recent" view: the
// home folder first, then the folder the last download went to. A folder
// whose listing never ends is told, not shown empty.
TEST_F(FileBrowserDlgTest, TheChooserStartsInTheLastDownloadFolderAndALongListingIsTold) {
    StartUnit();
    fs::create_directories(root / "SD" / "endless");
    fs::create_directories(root / "CF");
    std::ofstream(root / "SD" / "b.txt") << "b";
    FtpServer server(root.string(), 0, {"--endless", "endless"});
    ASSERT_GT(server.Port(), 0);
    CFtpClientDlg dlg(app.GetTopWindow());
    dlg.FtpPort = server.Port();
    dlg.Waits = &waits;
    dlg.Connect();
    ASSERT_TRUE(dlg.Connected());
    dlg.FileList->SelectRow(Row(dlg.FileList, "[D]SD"));
    dlg.OpenCurrentItem();
    ASSERT_EQ(dlg.FolderText->GetValue(), "/SD");

    std::vector<wxString> starts;
    const fs::path chosen[] = {local / "first", local / "second", local / "third"};
    int answer = 0;
    SetDownloadFolderAnswer([&](const wxDirDialog& chooser) {
        // The toolkit takes a folder in the background.
        PumpUntil([&] { return !ShownFolder(chooser).empty(); });
        starts.push_back(ShownFolder(chooser));
        fs::create_directories(chosen[answer]);
        return chosen[answer++].string();
    });
    // The third folder cannot reach the profile: that is said, the download
    // goes on, and the run keeps the folder.
    const std::string profile = std::getenv("QV_PROFILE");
    for (int round = 0; round < 3; ++round) {
        if (round == 2) {
            ASSERT_EQ(chmod(profile.c_str(), 0444), 0);
            script.ThenEnd(wxID_OK);
        }
        ClickCheck(dlg.FileList, Row(dlg.FileList, "b.txt"));
        dlg.DownloadChecked();
        EXPECT_TRUE(fs::exists(chosen[round] / "b.txt"));
    }
    chmod(profile.c_str(), 0644);
    EXPECT_EQ(starts, (std::vector<wxString>{wxGetHomeDir(), wxString(chosen[0].string()),
                                             wxString(chosen[1].string())}));
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(
        script.messages,
        std::vector<std::string>{
            wxString(ProfileNotStoredText(kMsgProfileNotStored,
                                          ProfileFlush{ProfileFault::ReadOnly, EACCES, profile}))
                .utf8_string()});
    EXPECT_EQ(DownloadStartFolder(app.Profile(), "/"), chosen[2].string());
    script.messages.clear();
    script.icons.clear();

    script.ThenEnd(wxID_OK);
    dlg.FileList->SelectRow(Row(dlg.FileList, "[D]endless"));
    dlg.OpenCurrentItem();
    ASSERT_EQ(script.messages.size(), 1u);
    wxString told = Res(46830);
    told.Replace("%d", "16");
    EXPECT_EQ(script.messages[0], told.utf8_string());
    EXPECT_EQ(script.icons, std::vector<long>{wxICON_WARNING}) << "a refusal warns";
    dlg.Disconnect();
}

TEST_F(FileBrowserDlgTest, ByTheSerialLinkTheEndOfTheFileSessionDisconnects) {
    StartUnit(true);
    sim.SetDataRegister(90153, 0x0230);
    sim.SetFileUser("admin", "wqe");
    sim.AddUnitFile("/SD/LOG/a.csv", "1,2");
    sim.AddUnitFolder("/CF");

    CFtpClientDlg dlg(app.GetTopWindow());
    dlg.Waits = &waits;
    EXPECT_FALSE(dlg.AddressCtrl->IsShown());
    EXPECT_FALSE(dlg.SearchButton->IsShown());
    // The unit's refusals of the account are told, each at its field.
    struct Refusal {
        const char* user;
        const char* password;
        unsigned message;
    };
    for (const Refusal& r : {Refusal{"admin", "nope", 63109}, Refusal{"nobody", "wqe", 63108},
                             Refusal{"", "wqe", 63111}}) {
        dlg.UserText->ChangeValue(r.user);
        dlg.PasswordText->ChangeValue(r.password);
        script.ThenEnd(wxID_OK);
        dlg.Connect();
        EXPECT_FALSE(dlg.Connected()) << r.user;
        ASSERT_FALSE(script.messages.empty());
        EXPECT_EQ(script.messages.back(), Res(r.message).utf8_string());
    }
    dlg.UserText->ChangeValue(std::string(33, 'u'));
    script.ThenEnd(wxID_OK);
    dlg.Connect();
    EXPECT_EQ(script.messages.back(), Res(63106).utf8_string());
    script.messages.clear();
    dlg.UserText->ChangeValue("admin");
    dlg.PasswordText->ChangeValue("wqe");
    dlg.Connect();
    ASSERT_TRUE(dlg.Connected());
    EXPECT_EQ(dlg.FileList->GetItemCount(), 2);
    dlg.FileList->SelectRow(Row(dlg.FileList, "[D]SD"));
    dlg.OpenCurrentItem();
    EXPECT_EQ(dlg.FolderText->GetValue(), "/SD");

    sim.EndFileSession();
    script.ThenEnd(wxID_OK);
    dlg.FileList->SelectRow(Row(dlg.FileList, "[D]LOG"));
    dlg.OpenCurrentItem();
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0], Res(63110).utf8_string());
    EXPECT_FALSE(dlg.Connected());
    ExpectIdle(dlg);

    // A unit too old for the file service is told so; nothing is logged in.
    sim.SetDataRegister(90153, 0x0227);
    script.ThenEnd(wxID_OK);
    dlg.Connect();
    EXPECT_FALSE(dlg.Connected());
    EXPECT_FALSE(sim.FileLoggedIn());
    ASSERT_EQ(script.messages.size(), 2u);
    EXPECT_EQ(script.messages[1], Res(20321).utf8_string());
}

// Escape never closes the browser; Enter in the password connects, Enter on
// a focused button presses it (as Space does), and Enter in another field
// does nothing.
TEST_F(FileBrowserDlgTest, EscapeNeverClosesAndEnterConnectsOrPressesTheFocusedButton) {
    StartUnit(true);
    sim.SetDataRegister(90153, 0x0230);
    sim.SetFileUser("admin", "wqe");
    auto* dlg = new CFtpClientDlg(app.GetTopWindow());
    dlg->Waits = &waits;
    dlg->Show();
    ASSERT_TRUE(FocusControl(dlg->PasswordText));
    wxUIActionSimulator sim;
    sim.Char(WXK_ESCAPE);
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(PumpUntil([&] { return dlg->Connected(); }));
    EXPECT_TRUE(dlg->IsShown());
    ASSERT_TRUE(FocusControl(dlg->UserText));
    sim.Char(WXK_RETURN);
    AwaitInputHandled();
    EXPECT_TRUE(dlg->Connected());
    EXPECT_TRUE(dlg->IsShown());

    ASSERT_TRUE(FocusControl(dlg->DisconnectButton));
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(PumpUntil([&] { return !dlg->Connected(); }));
    ASSERT_TRUE(FocusControl(dlg->ConnectButton));
    sim.Char(WXK_NUMPAD_ENTER);
    EXPECT_TRUE(PumpUntil([&] { return dlg->Connected(); }));
    ASSERT_TRUE(FocusControl(dlg->DisconnectButton));
    sim.Char(WXK_SPACE);
    EXPECT_TRUE(PumpUntil([&] { return !dlg->Connected(); }));
    EXPECT_TRUE(dlg->IsShown());
    EXPECT_TRUE(script.messages.empty());
    dlg->Disconnect();
    dlg->Destroy();
    RunPendingEvents();
}

// By keys alone: after Connect the keys are in the file list, named by its
// folder; a top folder's box stays empty; Enter opens a folder; Space checks
// exactly the file the keys are on, and Delete... deletes that one alone;
// Backspace goes up; Shift+F10 opens the menu on the keys' row.
TEST_F(FileBrowserDlgTest, ByKeysSpaceChecksTheFileTheKeysAreOn) {
    const std::unique_ptr<FtpServer> server = UnitWithTwoFiles(false);
    std::ofstream(root / "SD" / "c.csv") << "5,6";
    fs::create_directories(root / "CF");
    auto* dlg = new CFtpClientDlg(app.GetTopWindow());
    dlg->Waits = &waits;
    dlg->FtpPort = server->Port();
    dlg->Show();
    ASSERT_TRUE(AwaitShown(dlg));
    const auto inList = [dlg] {
        const std::vector<wxWindow*> parts = ListParts(dlg->FileList);
        return std::find(parts.begin(), parts.end(), wxWindow::FindFocus()) != parts.end();
    };
    DisplayInput keys;
    ASSERT_TRUE(TabTo(dlg, {dlg->ConnectButton}));
    keys.Char(WXK_SPACE);
    ASSERT_TRUE(PumpUntil([&] { return dlg->Connected(); }));
    EXPECT_TRUE(PumpUntil(inList)) << "the keys were lost after Connect";

    const int sd = Row(dlg->FileList, "[D]SD");
    ASSERT_TRUE(ArrowToFile(dlg->FileList, sd));
    script.ThenEnd(wxID_OK);
    keys.Char(WXK_SPACE);
    EXPECT_TRUE(PumpUntil([&] { return script.Pending() == 0; }));
    AwaitInputHandled();
    EXPECT_TRUE(dlg->CheckedRowsEmpty()) << "a top folder was checked";
    EXPECT_EQ(script.messages, std::vector<std::string>{Res(47821).utf8_string()});

    ASSERT_TRUE(FocusControl(dlg->FileList));
    ASSERT_TRUE(ArrowToFile(dlg->FileList, sd));
    keys.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return dlg->FolderText->GetValue() == "/SD"; }));
    AwaitInputHandled();
    EXPECT_TRUE(inList()) << "the keys left the list on entering a folder";
    EXPECT_EQ(AccessibleNameOf(dlg->FileList), wxString::Format(Res(47820), "/SD"));

    const int b = Row(dlg->FileList, "b.csv");
    ASSERT_TRUE(ArrowToFile(dlg->FileList, b));
    keys.Char(WXK_SPACE);
    EXPECT_TRUE(PumpUntil([&] { return dlg->FileList->IsItemChecked(b); }))
        << "Space checked nothing";
    AwaitInputHandled();
    for (long row = 0; row < dlg->FileList->GetItemCount(); ++row)
        EXPECT_EQ(dlg->FileList->IsItemChecked(row), row == b) << "row " << row;

    // The menu by the keyboard stands on the row, wherever the pointer is.
    const wxRect away = dlg->CloseButton->GetScreenRect();
    keys.MouseMove(away.GetPosition() + away.GetSize() / 2);
    const wxRect rowRect = RowScreenRect(dlg->FileList, b);
    const wxRect menu = MenuOpenedAt([&] { keys.Char(WXK_F10, wxMOD_SHIFT); });
    EXPECT_TRUE(menu.Intersects(rowRect)) << "the menu opened at " << menu.x << "," << menu.y;

    script.ThenEnd(wxID_YES);
    ASSERT_TRUE(TabTo(dlg, {dlg->DeleteButton}));
    keys.Char(WXK_SPACE);
    EXPECT_TRUE(PumpUntil([&] { return !fs::exists(root / "SD" / "b.csv"); }));
    EXPECT_TRUE(PumpUntil([&] { return dlg->FileList->GetItemCount() == 2; }));
    EXPECT_TRUE(fs::exists(root / "SD" / "a.csv"));
    EXPECT_TRUE(fs::exists(root / "SD" / "c.csv"));

    ASSERT_TRUE(TabTo(dlg, ListParts(dlg->FileList)));
    keys.Char(WXK_BACK);
    EXPECT_TRUE(PumpUntil([&] { return dlg->FolderText->GetValue() == "/"; }));
    AwaitInputHandled();
    dlg->Disconnect();
    dlg->Destroy();
    RunPendingEvents();
}

// The right-click menu's Delete, by either road: the same question as the
// Delete... button; No and Escape leave every file on the unit, Yes deletes.
class FileBrowserMenuDeleteTest : public FileBrowserDlgTest,
                                  public ::testing::WithParamInterface<bool> {
protected:
    bool Serial() const { return GetParam(); }
    bool OnUnit(const std::string& path) const {
        return Serial() ? sim.UnitPathExists(path) : fs::exists(root / path.substr(1));
    }
    // Right-clicks the list and picks the menu's second item, Delete, by keys.
    void DeleteFromTheMenu(CFtpClientDlg& dlg) {
        wxUIActionSimulator input;
        bool opened = false;
        auto pick = [&](wxMenuEvent& e) {
            if (!opened) {
                opened = true;
                input.Char(WXK_DOWN);
                input.Char(WXK_DOWN);
                input.Char(WXK_RETURN);
            }
            e.Skip();
        };
        dlg.Bind(wxEVT_MENU_OPEN, pick);
        const wxRect list = dlg.FileList->GetScreenRect();
        input.MouseMove(list.GetPosition() + wxPoint(list.width / 2, 10));
        input.MouseClick(wxMOUSE_BTN_RIGHT);
        EXPECT_TRUE(PumpUntil([&] { return opened && script.Pending() == 0; }));
        AwaitInputHandled();
        dlg.Unbind(wxEVT_MENU_OPEN, pick);
    }
};

TEST_P(FileBrowserMenuDeleteTest, AsksLikeTheButtonAndOnlyYesDeletes) {
    const std::unique_ptr<FtpServer> server = UnitWithTwoFiles(Serial());
    CFtpClientDlg dlg(app.GetTopWindow());
    dlg.Waits = &waits;
    if (server)
        dlg.FtpPort = server->Port();
    dlg.PasswordText->ChangeValue("wqe");
    ASSERT_TRUE(ActivateWindow(&dlg));
    dlg.Connect();
    ASSERT_TRUE(dlg.Connected());
    dlg.FileList->SelectRow(Row(dlg.FileList, "[D]SD"));
    dlg.OpenCurrentItem();
    ASSERT_EQ(dlg.FolderText->GetValue(), "/SD");
    ASSERT_TRUE(AwaitShown(&dlg));

    dlg.CheckAll(true);
    script.ThenEnd(wxID_NO);
    DeleteFromTheMenu(dlg);
    script.ThenPress(WXK_ESCAPE);
    DeleteFromTheMenu(dlg);
    ASSERT_EQ(script.messages.size(), 2u);
    for (const std::string& asked : script.messages)
        EXPECT_EQ(asked, Res(20400).utf8_string());
    EXPECT_EQ(script.focused, std::vector<int>{wxID_NO}) << "No is the default";
    EXPECT_TRUE(OnUnit("/SD/a.csv"));
    EXPECT_TRUE(OnUnit("/SD/b.csv"));

    script.ThenEnd(wxID_YES);
    DeleteFromTheMenu(dlg);
    EXPECT_FALSE(OnUnit("/SD/a.csv"));
    EXPECT_FALSE(OnUnit("/SD/b.csv"));
    EXPECT_EQ(dlg.FileList->GetItemCount(), 0);
    dlg.Disconnect();
}

INSTANTIATE_TEST_SUITE_P(Roads, FileBrowserMenuDeleteTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Serial" : "Ftp");
                         });

// A folder whose listing never ends (a line every tenth of a second): opened
// by a double click or by Enter, it shows the wait box with what has arrived;
// the browser keeps painting; Cancel, or Escape, ends it, and the browser
// shows the folder it showed before, its list as it was.
class FileBrowserListingCancelTest : public FileBrowserDlgTest,
                                     public ::testing::WithParamInterface<Road> {};

TEST_P(FileBrowserListingCancelTest, TheWaitBoxEndsAListingThatNeverEnds) {
    StartUnit();
    fs::create_directories(root / "SD" / "trickle");
    fs::create_directories(root / "CF");
    std::ofstream(root / "SD" / "b.txt") << "b";
    // Its 300 lines take 30 s: the end only a browser without Cancel would see.
    FtpServer server(root.string(), 0, {"--trickle", "trickle:0.1:300"});
    ASSERT_GT(server.Port(), 0);
    CFtpClientDlg* dlg = BrowserInSD(&server);
    ASSERT_EQ(dlg->FolderText->GetValue(), "/SD");
    const wxArrayString shown = FileNames(dlg->FileList);
    const int row = Row(dlg->FileList, "[D]trickle");

    WaitBoxHand hand(GetParam(), dlg);
    if (GetParam() == Road::Mouse) {
        wxUIActionSimulator input;
        input.MouseMove(RowCell(dlg->FileList, row, 1));
        input.MouseDblClick();
    } else {
        ASSERT_TRUE(FocusControl(dlg->FileList));
        // Made once the list has the focus: it takes the window with the focus.
        ASSERT_TRUE(ArrowToFile(dlg->FileList, row));
        wxUIActionSimulator().Char(WXK_RETURN);
    }
    EXPECT_TRUE(PumpUntil([&] { return hand.hidden; }));
    AwaitInputHandled();
    EXPECT_GE(hand.acts, 1);
    EXPECT_TRUE(hand.browserPainted) << "the browser did not paint while the listing ran";
    EXPECT_TRUE(hand.shownDetail.StartsWith("/SD/trickle")) << hand.shownDetail;
    EXPECT_EQ(dlg->FolderText->GetValue(), "/SD");
    EXPECT_EQ(FileNames(dlg->FileList), shown);
    EXPECT_TRUE(dlg->FileList->IsEnabled());
    EXPECT_TRUE(dlg->Connected());
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(script.messages.empty()) << "a cancel is told nothing";
    dlg->Disconnect();
    dlg->Destroy();
    RunPendingEvents();
}

INSTANTIATE_TEST_SUITE_P(Roads, FileBrowserListingCancelTest,
                         ::testing::Values(Road::Mouse, Road::Keyboard),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             return std::string(info.param == Road::Mouse ? "Mouse" : "Keyboard");
                         });

// A download over a copy the user write-protected, by either road and by
// either hand: the files are checked and Download pressed; the failure
// message names the file and why, the copy keeps its bytes and mode, and
// the other file arrives.
class FileBrowserProtectedCopyTest : public FileBrowserDlgTest,
                                     public ::testing::WithParamInterface<std::tuple<bool, Road>> {
};

TEST_P(FileBrowserProtectedCopyTest, TheCopyIsKeptAndTheMessageSaysWhy) {
    const Road road = std::get<1>(GetParam());
    const std::unique_ptr<FtpServer> server = UnitWithTwoFiles(std::get<0>(GetParam()));
    std::ofstream(local / "a.csv") << "mine";
    ASSERT_EQ(::chmod((local / "a.csv").c_str(), 0444), 0);
    CFtpClientDlg* dlg = BrowserInSD(server.get());
    ASSERT_TRUE(dlg->Connected());

    const int rows[] = {Row(dlg->FileList, "a.csv"), Row(dlg->FileList, "b.csv")};
    if (road == Road::Keyboard) {
        ASSERT_TRUE(FocusControl(dlg->FileList));
    }
    wxUIActionSimulator input;
    for (int row : rows) {
        if (road == Road::Mouse) {
            input.MouseMove(RowCell(dlg->FileList, row, 0));
            input.MouseClick();
        } else {
            ASSERT_TRUE(ArrowToFile(dlg->FileList, row));
            input.Char(WXK_SPACE);
        }
        EXPECT_TRUE(PumpUntil([&] { return dlg->FileList->IsItemChecked(row); })) << row;
    }
    AnswerFolderChooser();
    script.ThenEnd(wxID_OK);
    if (road == Road::Mouse) {
        ClickInto(dlg->DownloadButton);
    } else {
        ASSERT_TRUE(TabTo(dlg, {dlg->DownloadButton}));
        input.Char(WXK_SPACE);
    }
    EXPECT_TRUE(PumpUntil([&] { return script.Pending() == 0; }));
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(wxString::FromUTF8(script.messages[0]),
              wxString::Format(Res(kStrFailedBecause), "a.csv" + Res(kStrDownloadFailed),
                               Res(kStrLocalFileProtected)));
    EXPECT_EQ(script.icons, std::vector<long>{wxICON_WARNING}) << "a failure warns";
    std::ifstream copy(local / "a.csv");
    std::string text;
    std::getline(copy, text);
    EXPECT_EQ(text, "mine");
    struct stat st {};
    ASSERT_EQ(::stat((local / "a.csv").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    std::ifstream other(local / "b.csv");
    std::getline(other, text);
    EXPECT_EQ(text, "3,4");
    dlg->Disconnect();
    dlg->Destroy();
    RunPendingEvents();
}

INSTANTIATE_TEST_SUITE_P(Roads, FileBrowserProtectedCopyTest,
                         ::testing::Combine(::testing::Values(false, true),
                                            ::testing::Values(Road::Mouse, Road::Keyboard)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, Road>>& info) {
                             return std::string(std::get<0>(info.param) ? "Serial" : "Ftp") +
                                    (std::get<1>(info.param) == Road::Mouse ? "ByMouse"
                                                                            : "ByKeyboard");
                         });

class FileBrowserLanguageTest : public SimulatedUnitTest,
                                public ::testing::WithParamInterface<int> {};

TEST_P(FileBrowserLanguageTest, LabelsFitInTheLanguage) {
    StartUnit();
    ScopedGuiLanguage language(GetParam());
    auto* dlg = new CFtpClientDlg(app.GetTopWindow());
    dlg->Show();
    ASSERT_TRUE(AwaitShown(dlg));
    ExpectLabelsFit(dlg, "file browser");
    ExpectButtonsInLanguage(dlg, GetParam(), "file browser");
    ExpectAccessKeys(dlg, GetParam(), "file browser");
    dlg->Destroy();
    RunPendingEvents();
}

INSTANTIATE_TEST_SUITE_P(Languages, FileBrowserLanguageTest, ::testing::ValuesIn(kGuiLanguages),
                         GuiLanguageName);

} // namespace
} // namespace qv::test
