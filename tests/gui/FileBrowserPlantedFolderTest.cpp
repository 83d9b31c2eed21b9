// The download folder a person's account chose in the unit file browser is
// a link another user planted, in a sticky folder and in a group's folder,
// to the person's private folder: the window refuses it with a message that
// names the link and who put it there, nothing in the private folder
// changes, and the profile does not offer the folder again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/dirdlg.h>

#include "online/FileBrowserModel.h"
#include "online/FtpClientDlg.h"
#include "platform/Utf8.h"
#include "tests/core/ChildProcess.h"
#include "tests/core/DocFixtures.h"
#include "tests/core/FolderEntries.h"
#include "tests/gui/ActingAsUser.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/FileListRows.h"
#include "tests/gui/PlantedFolderLink.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/SimulatedUnit.h"
#include "tests/gui/UserInput.h"
#include "tests/link/FtpServer.h"
#include "ui/Messages.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

class FileBrowserPlantedFolderTest : public SimulatedUnitTest,
                                     public ::testing::WithParamInterface<mode_t> {
protected:
    fs::path root;
    FakeSleeper waits;
    DialogScript script;
    TempDir temp;

    void SetUp() override {
        SimulatedUnitTest::SetUp();
        if (!CanActAsAnotherUser())
            GTEST_SKIP() << "needs root to act as the user among another user's links";
        char rootName[] = "/tmp/qv-ftp-XXXXXX";
        root = ::mkdtemp(rootName);
    }
    void TearDown() override {
        SetDownloadFolderAnswer(nullptr);
        if (!root.empty())
            fs::remove_all(root);
        SimulatedUnitTest::TearDown();
    }
};

TEST_P(FileBrowserPlantedFolderTest, ADownloadFolderThatIsAnotherUsersLinkIsRefused) {
    StartUnit();
    fs::create_directories(root / "SD");
    std::ofstream(root / "SD" / "a.csv") << "1,2";
    FtpServer server(root.string());
    ASSERT_GT(server.Port(), 0);
    // The user's private folder, with a file of the name the unit sends,
    // and the name the user downloads into in the shared folder, which the
    // other user made a link to it.
    const PlantedFolderLink planted =
        PlantFolderLink(temp, GetParam(), "a.csv", Bytes("the user's own"));
    const std::string& mine = planted.mine;
    const std::string& dl = planted.link;
    SetDownloadFolderAnswer([dl](const wxDirDialog&) { return dl; });

    auto* dlg = new CFtpClientDlg(app.GetTopWindow());
    dlg->Waits = &waits;
    dlg->FtpPort = server.Port();
    dlg->Show();
    ASSERT_TRUE(ActivateWindow(dlg));
    DisplayInput keys;
    ASSERT_TRUE(FocusControl(dlg->PasswordText));
    ASSERT_TRUE(TypeOver(dlg->PasswordText, "wqe"));
    keys.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return dlg->Connected(); }));
    AwaitInputHandled();
    ASSERT_TRUE(FocusControl(dlg->FileList));
    ASSERT_TRUE(ArrowToFile(dlg->FileList, FileRow(dlg->FileList, "[D]SD")));
    keys.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return dlg->FolderText->GetValue() == "/SD"; }));
    AwaitInputHandled();
    const int row = FileRow(dlg->FileList, "a.csv");
    ASSERT_NE(row, wxNOT_FOUND);
    ASSERT_TRUE(FocusControl(dlg->FileList));
    ASSERT_TRUE(ArrowToFile(dlg->FileList, row));
    keys.Char(WXK_SPACE);
    ASSERT_TRUE(PumpUntil([&] { return dlg->FileList->IsItemChecked(row); }));
    // The chooser opens in a folder of the user's, where the last download
    // went; what the profile holds is written while the program is root's.
    const std::string last = temp.File("last");
    ASSERT_EQ(mkdir(last.c_str(), 0700), 0);
    ASSERT_EQ(chown(last.c_str(), kUserId, kUserId), 0);
    ASSERT_TRUE(RememberDownloadFolder(app.Profile(), last));
    ASSERT_TRUE(app.Profile().Flush().Ok());
    {
        const ActingAsUser user(kUserId, {kSharedGroup});
        ASSERT_TRUE(user.Ok());
        script.ThenEnd(wxID_OK);
        ASSERT_TRUE(TabTo(dlg, {static_cast<wxWindow*>(dlg->DownloadButton)}));
        keys.Char(WXK_SPACE);
        EXPECT_TRUE(PumpUntil([&] { return script.Pending() == 0; })) << "no failure box";
        AwaitInputHandled();
    }
    // What was stored first: nothing of the user's changed, and the next
    // chooser opens where the last download went.
    EXPECT_EQ(ReadBytes(mine + "/a.csv"), Bytes("the user's own"));
    EXPECT_EQ(FolderEntries(mine), std::vector<std::string>{"a.csv"});
    EXPECT_EQ(FolderEntries(planted.shared), std::vector<std::string>{"dl"});
    EXPECT_EQ(DownloadStartFolder(app.Profile(), "/"), last);
    // Then what was said: the one box, naming the link and who put it there.
    EXPECT_EQ(script.icons, std::vector<long>{wxICON_WARNING});
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(wxString::FromUTF8(script.messages[0]),
              wxString::Format(Res(kStrFailedBecause), "a.csv" + Res(kStrDownloadFailed),
                               NamedPlantedLink(planted)));
    dlg->Disconnect();
    dlg->Destroy();
    RunPendingEvents();
}

INSTANTIATE_TEST_SUITE_P(SharedFolders, FileBrowserPlantedFolderTest, SharedFolderModes(),
                         SharedFolderName);

} // namespace
} // namespace qv::test
