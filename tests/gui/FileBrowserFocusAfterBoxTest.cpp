// After a box the unit file browser opened ends, one of its controls holds
// the keys as the toolkit sees them: its caret or frame is drawn, and what
// the user types lands in it.
#include <gtest/gtest.h>

#include "tests/gui/DisplayInput.h"
#include "tests/gui/FileListRows.h"
#include <filesystem>
#include <fstream>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "document/QuorvelDoc.h"
#include "online/FtpClientDlg.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/SimulatedUnit.h"
#include "tests/gui/UserInput.h"
#include "tests/link/FtpServer.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// The control's own widget holds the toolkit's focus and is the one its
// window names as focused.
bool HoldsKeys(wxWindow* control) {
    auto* widget = control ? control->GetHandle() : nullptr;
    auto* top = control ? wxGetTopLevelParent(control)->GetHandle() : nullptr;
    if (!widget || !top)
        return false;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top));
    return focus && gtk_widget_has_focus(focus) &&
           (focus == widget || gtk_widget_is_ancestor(focus, widget));
}

class FileBrowserFocusAfterBoxTest : public SimulatedUnitTest {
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

// A failed download shows the wait box first, then the box that tells it.
TEST_F(FileBrowserFocusAfterBoxTest, AfterTheWaitBoxAndAFailedDownloadsBoxTheButtonHoldsTheKeys) {
    StartUnit();
    fs::create_directories(root / "SD");
    std::ofstream(root / "SD" / "a.csv") << "1,2";
    // Long enough a transfer for the wait box to take the keys.
    std::ofstream(root / "SD" / "big.csv").close();
    fs::resize_file(root / "SD" / "big.csv", 100 << 20);
    // A folder where the file would go: the download fails also for root.
    const fs::path local = root / "local";
    fs::create_directories(local / "a.csv");
    SetDownloadFolderAnswer([&local](const wxDirDialog&) { return local.string(); });
    FtpServer server(root.string());
    ASSERT_GT(server.Port(), 0);
    CFtpClientDlg dlg(app.GetTopWindow());
    dlg.Waits = &waits;
    dlg.FtpPort = server.Port();
    DisplayInput input;
    bool walked = false;
    const auto walk = [&] {
        ASSERT_TRUE(FocusControl(dlg.PasswordText));
        ASSERT_TRUE(TypeOver(dlg.PasswordText, "wqe"));
        input.Char(WXK_RETURN);
        ASSERT_TRUE(PumpUntil([&] { return dlg.Connected(); }));
        AwaitInputHandled();
        ASSERT_TRUE(FocusControl(dlg.FileList));
        ASSERT_TRUE(ArrowToFile(dlg.FileList, FileRow(dlg.FileList, "[D]SD")));
        input.Char(WXK_RETURN);
        ASSERT_TRUE(PumpUntil([&] { return dlg.FolderText->GetValue() == "/SD"; }));
        AwaitInputHandled();
        for (const char* name : {"a.csv", "big.csv"}) {
            const int file = FileRow(dlg.FileList, name);
            ASSERT_NE(file, wxNOT_FOUND) << name;
            ASSERT_TRUE(FocusControl(dlg.FileList));
            ASSERT_TRUE(ArrowToFile(dlg.FileList, file));
            input.Char(WXK_SPACE);
            ASSERT_TRUE(PumpUntil([&] { return dlg.FileList->IsItemChecked(file); }));
        }
        ASSERT_TRUE(FocusControl(dlg.DownloadButton));
        script.ThenPress(WXK_RETURN);
        input.Char(WXK_SPACE);
        ASSERT_TRUE(PumpUntil([&] { return script.Pending() == 0; })) << "no failure box";
        AwaitInputHandled();
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_TRUE(PumpUntil([&] { return HoldsKeys(wxWindow::FindFocus()); }))
            << "no control of the browser holds the keys";
        EXPECT_EQ(wxWindow::FindFocus(), static_cast<wxWindow*>(dlg.DownloadButton));
        walked = true;
    };
    script.Then([&](wxDialog* dialog) {
        dialog->CallAfter([&] {
            walk();
            dlg.EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    });
    dlg.ShowModal();
    SetDownloadFolderAnswer(nullptr);
    EXPECT_TRUE(walked);
}

// Ctrl+A ticks every row of the list and the Delete key asks, as in the
// other lists whose boxes choose the rows; after the question, answered by
// keys or by a click, the keys are back in the list, also from the button.
TEST_F(FileBrowserFocusAfterBoxTest, DeleteKeyCtrlAAndTheKeysBackInTheListAfterTheQuestion) {
    StartUnit();
    fs::create_directories(root / "SD");
    for (const char* name : {"a.csv", "b.csv"})
        std::ofstream(root / "SD" / name) << "1,2";
    FtpServer server(root.string());
    ASSERT_GT(server.Port(), 0);
    CFtpClientDlg dlg(app.GetTopWindow());
    dlg.Waits = &waits;
    dlg.FtpPort = server.Port();
    DisplayInput input;
    bool walked = false;
    const auto keysInList = [&] {
        return PumpUntil([&] {
            wxWindow* focus = wxWindow::FindFocus();
            return focus && HoldsKeys(focus) &&
                   (focus == dlg.FileList || focus->GetParent() == dlg.FileList);
        });
    };
    const auto walk = [&] {
        ASSERT_TRUE(FocusControl(dlg.PasswordText));
        ASSERT_TRUE(TypeOver(dlg.PasswordText, "wqe"));
        input.Char(WXK_RETURN);
        ASSERT_TRUE(PumpUntil([&] { return dlg.Connected(); }));
        AwaitInputHandled();
        ASSERT_TRUE(FocusControl(dlg.FileList));
        ASSERT_TRUE(ArrowToFile(dlg.FileList, FileRow(dlg.FileList, "[D]SD")));
        input.Char(WXK_RETURN);
        ASSERT_TRUE(PumpUntil([&] { return dlg.FolderText->GetValue() == "/SD"; }));
        AwaitInputHandled();
        ASSERT_TRUE(FocusControl(dlg.FileList));
        input.Char('A', wxMOD_CONTROL);
        const auto allTicked = [&] {
            for (const char* name : {"a.csv", "b.csv"}) {
                const int row = FileRow(dlg.FileList, name);
                if (row == wxNOT_FOUND || !dlg.FileList->IsItemChecked(row))
                    return false;
            }
            return true;
        };
        ASSERT_TRUE(PumpUntil(allTicked)) << "Ctrl+A did not tick every file";
        // The Delete key asks; No, the default, deletes nothing.
        script.ThenPress(WXK_RETURN);
        input.Char(WXK_DELETE);
        ASSERT_TRUE(PumpUntil([&] { return script.Pending() == 0; })) << "Delete asked nothing";
        AwaitInputHandled();
        EXPECT_EQ(script.messages.size(), 1u);
        EXPECT_TRUE(fs::exists(root / "SD" / "a.csv"));
        EXPECT_TRUE(keysInList()) << "after No the keys are not in the list";
        // From the button, Yes: the files go, the keys come back to the list.
        ASSERT_TRUE(allTicked());
        ASSERT_TRUE(FocusControl(dlg.DeleteButton));
        script.ThenClick(wxID_YES);
        input.Char(WXK_SPACE);
        ASSERT_TRUE(PumpUntil([&] { return script.Pending() == 0; })) << "the button asked nothing";
        EXPECT_TRUE(PumpUntil([&] { return !fs::exists(root / "SD" / "a.csv"); }));
        AwaitInputHandled();
        EXPECT_TRUE(keysInList()) << "after the question the keys stayed on the button";
        walked = true;
    };
    script.Then([&](wxDialog* dialog) {
        dialog->CallAfter([&] {
            walk();
            dlg.EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    });
    dlg.ShowModal();
    EXPECT_TRUE(walked);
}

// The whole road of the command: the connection dialog, then the browser.
TEST_F(FileBrowserFocusAfterBoxTest, ByTheCommandAfterARefusedLoginsBoxTheFieldHoldsTheKeys) {
    StartUnit();
    FtpServer server(root.string());
    ASSERT_GT(server.Port(), 0);
    ::setenv("QV_FTP_PORT", std::to_string(server.Port()).c_str(), 1);
    DisplayInput input;
    bool walked = false;
    const auto walk = [&](CFtpClientDlg* dlg) {
        ASSERT_TRUE(TabTo(dlg, {dlg->PasswordText}));
        ASSERT_TRUE(TypeOver(dlg->PasswordText, "wrong"));
        script.ThenPress(WXK_RETURN);
        input.Char(WXK_RETURN);
        ASSERT_TRUE(PumpUntil([&] { return script.Pending() == 0; }));
        AwaitInputHandled();
        ASSERT_EQ(script.messages.size(), 1u) << "the refusal is told in a box";
        wxWindow* focus = nullptr;
        EXPECT_TRUE(PumpUntil([&] {
            focus = wxWindow::FindFocus();
            return HoldsKeys(focus);
        })) << "no control of the browser holds the keys";
        auto* field = wxDynamicCast(focus, wxTextCtrl);
        ASSERT_NE(field, nullptr) << "the keys are in a field";
        const wxString before = field->GetValue();
        input.Char('k');
        EXPECT_TRUE(PumpUntil([&] { return field->GetValue() != before; }))
            << "a typed character lands in the focused field";
        walked = true;
    };
    script.ThenPress(WXK_RETURN); // the connection dialog
    script.Then([&](wxDialog* dialog) {
        dialog->CallAfter([&, dialog] {
            walk(dynamic_cast<CFtpClientDlg*>(dialog));
            dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    });
    RunFileBrowserCommand(app.MainFrame(), *app.Document());
    ::unsetenv("QV_FTP_PORT");
    EXPECT_TRUE(walked);
}

} // namespace
} // namespace qv::test
