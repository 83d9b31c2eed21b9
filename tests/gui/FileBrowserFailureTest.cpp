// The unit file browser's FTP failures in a real window, against a real FTP
// server on loopback: told in the interface language first, the server's or
// the library's own words after that, never in their place.
#include <gtest/gtest.h>

#include "tests/gui/DisplayInput.h"
#include "tests/gui/FileListRows.h"
#include <filesystem>
#include <wx/textctrl.h>

#include "app/core/LanguageProfile.h"
#include "link/FtpFailure.h"
#include "online/FtpClientDlg.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/SimulatedUnit.h"
#include "tests/gui/UserInput.h"
#include "tests/link/FtpServer.h"
#include "ui/Messages.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

int Row(ReportList* list, const wxString& text) {
    return FileRow(list, text);
}

class FileBrowserFailureTest : public SimulatedUnitTest {
protected:
    fs::path root;
    FakeSleeper waits;
    DialogScript script;

    void SetUp() override {
        SimulatedUnitTest::SetUp();
        char rootName[] = "/tmp/qv-ftp-XXXXXX";
        root = ::mkdtemp(rootName);
    }
    void TearDown() override {
        fs::remove_all(root);
        SimulatedUnitTest::TearDown();
    }
};

// Over FTP in Japanese, a refused login and a folder gone from the unit
// are told in Japanese first; the server's or the library's own words
// follow on a line of their own, in parentheses.
TEST_F(FileBrowserFailureTest, ARefusedLoginAndAFolderGoneAreToldInJapaneseFirst) {
    StartUnit();
    fs::create_directories(root / "SD" / "gone");
    FtpServer server(root.string());
    ASSERT_GT(server.Port(), 0);
    ScopedGuiLanguage language(kLangJapanese);
    auto* dlg = new CFtpClientDlg(app.GetTopWindow());
    dlg->Waits = &waits;
    dlg->FtpPort = server.Port();
    dlg->Show();
    ASSERT_TRUE(ActivateWindow(dlg));
    test::DisplayInput input;
    const auto toldAfter = [&](size_t message, unsigned id) {
        const wxString told = message < script.messages.size()
                                  ? wxString::FromUTF8(script.messages[message])
                                  : wxString();
        const size_t at = told.find(Res(id));
        EXPECT_NE(at, wxString::npos) << told;
        if (at == wxString::npos)
            return;
        const wxString after = told.substr(at + Res(id).length());
        EXPECT_TRUE(after.StartsWith("\n(") && after.EndsWith(")")) << told;
    };

    ASSERT_TRUE(FocusControl(dlg->PasswordText));
    ASSERT_TRUE(TypeOver(dlg->PasswordText, "wrong"));
    script.ThenEnd(wxID_OK);
    input.Char(WXK_RETURN);
    EXPECT_TRUE(PumpUntil([&] { return script.Pending() == 0; }));
    AwaitInputHandled();
    EXPECT_FALSE(dlg->Connected());
    ASSERT_EQ(script.messages.size(), 1u);
    toldAfter(0, kMsgFtpLoginRefused);

    ASSERT_TRUE(FocusControl(dlg->PasswordText));
    ASSERT_TRUE(TypeOver(dlg->PasswordText, "wqe"));
    input.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return dlg->Connected(); }));
    AwaitInputHandled();
    ASSERT_TRUE(FocusControl(dlg->FileList));
    ASSERT_TRUE(ArrowToFile(dlg->FileList, Row(dlg->FileList, "[D]SD")));
    input.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return dlg->FolderText->GetValue() == "/SD"; }));
    AwaitInputHandled();
    fs::remove_all(root / "SD" / "gone");
    ASSERT_TRUE(FocusControl(dlg->FileList));
    ASSERT_TRUE(ArrowToFile(dlg->FileList, Row(dlg->FileList, "[D]gone")));
    script.ThenEnd(wxID_OK);
    input.Char(WXK_RETURN);
    EXPECT_TRUE(PumpUntil([&] { return script.Pending() == 0; }));
    AwaitInputHandled();
    ASSERT_EQ(script.messages.size(), 2u);
    toldAfter(1, kMsgFtpFolderMissing);
    EXPECT_EQ(dlg->FolderText->GetValue(), "/SD");
    EXPECT_TRUE(dlg->Connected());
    dlg->Disconnect();
    dlg->Destroy();
    RunPendingEvents();
}

} // namespace
} // namespace qv::test
