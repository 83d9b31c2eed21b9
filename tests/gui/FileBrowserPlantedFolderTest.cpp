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
#include "tests/gui/FileListInput.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/SimulatedUnit.h"
#include "tests/gui/UserInput.h"
#include "tests/link/FtpServer.h"
#include "ui/Messages.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

constexpr gid_t kSharedGroup = 4713; // the user's and the other user's
constexpr unsigned kStrNamedPlantedLink = 48450;

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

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
        ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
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
    // The user's private folder, with a file of the name the unit sends.
    const std::string mine = temp.File("mine");
    ASSERT_EQ(mkdir(mine.c_str(), 0700), 0);
    WriteBytes(mine + "/a.csv", Bytes("the user's own"));
    for (const std::string& path : {mine, mine + "/a.csv"})
        ASSERT_EQ(chown(path.c_str(), kUserId, kUserId), 0);
    // The shared folder (root's, the group's too) where the other user made
    // the name the user downloads into a link to it.
    const std::string shared = temp.File("shared");
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    ASSERT_EQ(chown(shared.c_str(), 0, kSharedGroup), 0);
    ASSERT_EQ(chmod(shared.c_str(), GetParam()), 0);
    const std::string dl = shared + "/dl";
    ASSERT_EQ(symlink(mine.c_str(), dl.c_str()), 0);
    ASSERT_EQ(lchown(dl.c_str(), kOtherUserId, kOtherUserId), 0);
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
    EXPECT_EQ(FolderEntries(shared), std::vector<std::string>{"dl"});
    EXPECT_EQ(DownloadStartFolder(app.Profile(), "/"), last);
    // Then what was said: the one box, naming the link and who put it there.
    EXPECT_EQ(script.icons, std::vector<long>{wxICON_WARNING});
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(wxString::FromUTF8(script.messages[0]),
              wxString::Format(Res(kStrFailedBecause), "a.csv" + Res(kStrDownloadFailed),
                               wxString::Format(Res(kStrNamedPlantedLink), wxString::FromUTF8(dl),
                                                std::to_string(kOtherUserId))));
    dlg->Disconnect();
    dlg->Destroy();
    RunPendingEvents();
}

INSTANTIATE_TEST_SUITE_P(SharedFolders, FileBrowserPlantedFolderTest,
                         ::testing::Values(mode_t{01777}, mode_t{02770}),
                         [](const ::testing::TestParamInfo<mode_t>& info) {
                             return std::string(info.param == 01777 ? "Sticky" : "Group");
                         });

} // namespace
} // namespace qv::test
