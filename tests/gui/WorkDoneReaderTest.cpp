// What a screen reader is told when work succeeds or a key is refused, as a
// person works by keys alone: a device stored by the editor's OK, a log file's
// row after its editor closed, a refused key in a number or full name field
// (seen as a balloon too, the keys staying), the recipients' button's state,
// and in the unit files a folder opened, a download finished and a delete
// with nothing checked. Runs beside an accessibility bus of its own
// (tests/gui/with_at_bus.sh); the reader's side is tests/gui/reader_events.py.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtk/gtk.h>
#include <sstream>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/panel.h>
#include <wx/popupwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "app/SettingsTree.h"
#include "editors/devices/DeviceEditorModel.h"
#include "editors/devices/DeviceListPage.h"
#include "editors/devices/PlcRegisterPage.h"
#include "editors/files/FileListPage.h"
#include "editors/files/FileSetDlg.h"
#include "online/FtpClientDlg.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/FileListRows.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/ReaderFixture.h"
#include "tests/gui/ReaderWalk.h"
#include "tests/gui/SimulatedUnit.h"
#include "tests/gui/UserInput.h"
#include "tests/link/FtpServer.h"
#include "ui/Messages.h"
#include "ui/QVListCtrl.h"
#include "view/QuorvelView.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// The reader's lines as reader_events.py cleans its fields.
std::string Clean(wxString text) {
    text.Replace("\t", " ");
    text.Replace("\n", " ");
    return text.utf8_string();
}

// A notification the reader was shown, by its name (and its text, when given).
bool HeardNotice(const test::ListeningReader& reader, const wxString& name,
                 const wxString& text = wxString()) {
    std::string line = "shown\tnotification\t" + Clean(name) + "\t";
    if (!text.empty())
        line += Clean(text);
    return reader.Output().find(line) != std::string::npos;
}

// The balloon standing under the field, if any.
wxPopupWindow* BalloonOn(wxWindow* field) {
    for (wxWindow* child : field->GetChildren())
        if (auto* balloon = dynamic_cast<wxPopupWindow*>(child); balloon && balloon->IsShown())
            return balloon;
    return nullptr;
}

bool AtkHas(wxWindow* window, AtkStateType state) {
    AtkStateSet* set = atk_object_ref_state_set(gtk_widget_get_accessible(window->GetHandle()));
    const bool has = atk_state_set_contains_state(set, state);
    g_object_unref(set);
    return has;
}

class WorkDoneAccessibleWindowsTest : public test::ReaderFixture {
protected:
    test::ListeningReader reader{"work-done"};

    void TearDown() override {
        if (reader.Listening())
            reader.Stop();
        test::ReaderFixture::TearDown();
    }
    void StartReader() {
        ASSERT_TRUE(reader.Start("reader_events.py", {"120"})) << reader.Stop().report;
    }
    bool AwaitNotice(const wxString& name, const wxString& text = wxString()) {
        return test::PumpUntil([&] { return HeardNotice(reader, name, text); }, 10000);
    }
};

// OK stores the device and the editor stays open: the reader hears what was
// stored, and the list's owner holds it.
TEST_P(WorkDoneAccessibleWindowsTest, ADeviceStoredByOkIsHeard) {
    test::FakeListPage page(Doc().Blocks().devices);
    auto editor = Open(page, 0);
    auto* reg = dynamic_cast<CDevSet_PLCReg*>(editor->Page);
    ASSERT_NE(reg, nullptr);
    reg->AddressEdit->ChangeValue("1A0");
    test::DialogScript noBox; // a refusal's box would fail the test
    StartReader();
    ASSERT_TRUE(test::ActivateWindow(editor.get()));
    ASSERT_TRUE(test::FocusControl(editor->NameEdit));
    ASSERT_TRUE(test::TypeOver(editor->NameEdit, "Pump"));
    test::Hand(test::Road::Keyboard, editor.get()).Press(editor->FindWindow(wxID_OK));
    ASSERT_TRUE(test::PumpUntil([&] { return page.refreshes > 0; })) << "OK stored nothing";
    EXPECT_EQ(test::NameOf(Doc().Blocks().devices[0]), "Pump");
    const wxString stored = wxString::Format(Res(48252), 1);
    EXPECT_TRUE(AwaitNotice(stored)) << "\"" << stored << "\" unheard\n" << reader.Output();
    EXPECT_TRUE(editor->IsShown());
    editor->Hide();
}

// A key a field refuses: the balloon shows under the field, the reader hears
// it as a notification with its title and text, and the keys and the text
// stay as they were.
TEST_P(WorkDoneAccessibleWindowsTest, ARefusedKeyIsSeenAndHeardAndTheKeysStay) {
    test::FakeListPage page(Doc().Blocks().devices);
    auto editor = Open(page, 0);
    editor->NameEdit->ChangeValue(wxString('N', kDeviceNameChars));
    struct Case {
        wxTextCtrl* field;
        const char* key;
        wxString title, text;
    };
    const Case cases[] = {
        {editor->NumberEdit, "a", Res(1000), Res(48250)},
        {editor->NameEdit, "x", Res(48251),
         wxString::Format(Res(20002), static_cast<int>(kDeviceNameChars))},
    };
    StartReader();
    ASSERT_TRUE(test::ActivateWindow(editor.get()));
    test::DisplayInput input;
    for (const Case& c : cases) {
        ASSERT_TRUE(test::FocusControl(c.field));
        c.field->SetInsertionPointEnd();
        const wxString before = c.field->GetValue();
        input.Text(c.key);
        EXPECT_TRUE(test::PumpUntil([&] { return BalloonOn(c.field) != nullptr; }))
            << "no balloon on " << c.text;
        EXPECT_TRUE(AwaitNotice(c.title, c.text)) << "\"" << c.title << "\" unheard\n"
                                                  << reader.Output();
        test::AwaitInputHandled();
        EXPECT_EQ(wxWindow::FindFocus(), c.field) << "the balloon took the keys";
        EXPECT_EQ(c.field->GetValue(), before);
    }
    editor->Hide();
}

// A row edited and stored by its editor's OK, in the history, log file and
// device lists: the keys come back to the row and the reader hears it with its new
// name. (The device editor stays open after OK; Escape closes it.)
TEST_P(WorkDoneAccessibleWindowsTest, AnEditedRowIsHeardWithItsNewText) {
    struct Road {
        int page;
        long row;
        int nameColumn;
        std::function<CQVListCtrl*(wxWindow*)> listOf;
        std::function<void(wxDialog*, const char*)> edit;
        const char* name; // the new name (a file's is one in all files)
    };
    const auto fileEditor = [](wxDialog* dialog, const char* name) {
        auto* editor = dynamic_cast<CFileSetDlg*>(dialog);
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(
            test::PumpUntil([editor] { return test::FocusedControl(editor) == editor->NameEdit; }));
        EXPECT_TRUE(test::TypeOver(editor->NameEdit, name));
        test::CloseByOk(editor, test::Road::Keyboard);
    };
    const auto historyList = [](wxWindow* page) {
        auto* history = dynamic_cast<CHistoryFileSetPage*>(page);
        return history ? history->List : nullptr;
    };
    const Road roads[] = {
        {kPageSystemHistory, 0, 1, historyList, fileEditor, "Furnace"},
        {kPageLogFiles, 2, 2,
         [](wxWindow* page) {
             auto* files = dynamic_cast<CFileSetPage*>(page);
             return files ? files->List : nullptr;
         },
         fileEditor, "Boiler"},
        {kPageDeviceList + 1, 2, 3,
         [](wxWindow* page) {
             auto* devices = dynamic_cast<CDeviceSetPage*>(page);
             return devices ? devices->List : nullptr;
         },
         [](wxDialog* dialog, const char* name) {
             auto* editor = dynamic_cast<CDevSetDlg*>(dialog);
             ASSERT_NE(editor, nullptr);
             auto* reg = dynamic_cast<CDevSet_PLCReg*>(editor->Page);
             ASSERT_NE(reg, nullptr);
             reg->AddressEdit->ChangeValue("1A0");
             ASSERT_TRUE(test::FocusControl(editor->NameEdit));
             EXPECT_TRUE(test::TypeOver(editor->NameEdit, name));
             test::Hand(test::Road::Keyboard, editor).Press(editor->FindWindow(wxID_OK));
             EXPECT_TRUE(test::PumpUntil([editor] {
                 return editor->Table &&
                        CQuorvelDoc::FindDeviceRecord(*editor->Table, 1, 3, 0) >= 0;
             })) << "OK stored nothing";
             test::AwaitInputHandled();
             test::DisplayInput().Char(WXK_ESCAPE);
             if (!test::AwaitClosed(editor)) {
                 ADD_FAILURE() << "Escape left the device editor open";
                 editor->EndModal(wxID_CANCEL);
             }
         },
         "Boiler"},
    };
    StartReader();
    for (const Road& road : roads) {
        CQVTreeCtrl& tree = *app.MainFrame()->TreePane().Tree();
        tree.SelectItem(tree.FindItemByMode(road.page));
        test::RunPendingEvents();
        CQVListCtrl* list = road.listOf(app.MainFrame()->View().ShownPage());
        ASSERT_NE(list, nullptr) << road.page;
        bool done = false;
        test::DialogScript script;
        script.Then([&](wxDialog* dialog) {
            dialog->CallAfter([&, dialog] {
                EXPECT_TRUE(test::ActivateWindow(dialog));
                road.edit(dialog, road.name);
                done = true;
            });
            return wxID_NONE;
        });
        const size_t before = reader.Output().size();
        ASSERT_TRUE(test::FocusControl(list));
        ASSERT_TRUE(test::ArrowToRow(list, road.row));
        test::DisplayInput().Char(WXK_RETURN);
        ASSERT_TRUE(test::PumpUntil([&] { return done; })) << "Enter opened no editor";
        EXPECT_EQ(list->GetItemText(road.row, road.nameColumn), road.name) << road.page;
        // The row as the reader is told it: its shown cells, the new name among them.
        EXPECT_TRUE(test::PumpUntil(
            [&] {
                std::istringstream lines(reader.Output().substr(before));
                for (std::string line; std::getline(lines, line);)
                    if (line.rfind("shown\tnotification\t", 0) == 0 &&
                        line.find(road.name) != std::string::npos)
                        return true;
                return false;
            },
            10000))
            << "page " << road.page << ": the row was not told with its new name\n"
            << reader.Output().substr(before);
        EXPECT_TRUE(list->HasFocus()) << road.page;
    }
}

// "Recipients >>" says whether it is expanded, and Tab goes from it to what
// it shows.
TEST_P(WorkDoneAccessibleWindowsTest, TheRecipientsButtonSaysItsStateAndLeadsToWhatItShows) {
    Doc().currentItem = 1;
    CFileSetDlg editor(app.MainFrame(), Doc(), false);
    editor.Show();
    ASSERT_TRUE(test::AwaitShown(&editor));
    EXPECT_TRUE(AtkHas(editor.DetailsButton, ATK_STATE_EXPANDABLE));
    EXPECT_FALSE(AtkHas(editor.DetailsButton, ATK_STATE_EXPANDED));
    StartReader();
    ASSERT_TRUE(test::TabTo(&editor, {editor.DetailsButton}));
    test::DisplayInput keys;
    keys.Char(WXK_SPACE);
    ASSERT_TRUE(test::PumpUntil([&] { return editor.Details->IsShown(); }));
    EXPECT_TRUE(AtkHas(editor.DetailsButton, ATK_STATE_EXPANDED));
    const std::string expanded =
        "expanded\tpush button\t" + Clean(editor.DetailsButton->GetLabelText());
    EXPECT_TRUE(test::PumpUntil(
        [&] { return reader.Output().find(expanded + "\t1") != std::string::npos; }, 10000))
        << reader.Output();
    test::AwaitInputHandled();
    keys.Char(WXK_TAB);
    EXPECT_TRUE(test::PumpUntil([&] { return wxWindow::FindFocus() == editor.MailCheck; }))
        << "Tab from the button went to "
        << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetLabel() : wxString("nothing"));
    editor.Hide();
}

INSTANTIATE_TEST_SUITE_P(Languages, WorkDoneAccessibleWindowsTest,
                         ::testing::ValuesIn(test::kGuiLanguages), test::GuiLanguageName);

// The unit files by FTP against the tests' server on loopback.
class UnitFilesAccessibleWindowsTest : public test::SimulatedUnitTest {
protected:
    fs::path root, local;
    test::FakeSleeper waits;
    test::ListeningReader reader{"unit-files"};

    void SetUp() override {
        if (!std::getenv("QV_ACCESSIBILITY_BUS"))
            FAIL() << test::kNeedsAccessibilityBus;
        test::SimulatedUnitTest::SetUp();
        char rootName[] = "/tmp/qv-ftp-XXXXXX";
        char localName[] = "/tmp/qv-local-XXXXXX";
        root = ::mkdtemp(rootName);
        local = ::mkdtemp(localName);
        StartUnit();
        fs::create_directories(root / "SD");
        std::ofstream(root / "SD" / "a.csv") << "1,2";
        std::ofstream(root / "SD" / "b.csv") << "3,4";
        const std::string path = local.string();
        SetDownloadFolderAnswer([path](const wxDirDialog&) { return path; });
    }
    void TearDown() override {
        if (reader.Listening())
            reader.Stop();
        SetDownloadFolderAnswer(nullptr);
        if (!root.empty())
            fs::remove_all(root);
        if (!local.empty())
            fs::remove_all(local);
        if (std::getenv("QV_ACCESSIBILITY_BUS"))
            test::SimulatedUnitTest::TearDown();
    }
    // The browser on the screen, connected by its Connect button.
    CFtpClientDlg* ConnectedBrowser(const test::FtpServer& server) {
        auto* dlg = new CFtpClientDlg(app.GetTopWindow());
        dlg->Waits = &waits;
        dlg->FtpPort = server.Port();
        dlg->Show();
        EXPECT_TRUE(test::AwaitShown(dlg));
        EXPECT_TRUE(test::TabTo(dlg, {dlg->ConnectButton}));
        test::DisplayInput().Char(WXK_SPACE);
        EXPECT_TRUE(test::PumpUntil([&] { return dlg->Connected(); }));
        test::AwaitInputHandled();
        return dlg;
    }
    static void Close(CFtpClientDlg* dlg) {
        dlg->Disconnect();
        dlg->Destroy();
        test::RunPendingEvents();
    }
};

// Enter on a folder: the reader hears the folder opened and the row the keys
// are on. A download finished: the reader hears where it went, and the
// browser shows it.
TEST_F(UnitFilesAccessibleWindowsTest, AFolderOpenedAndADownloadFinishedAreHeard) {
    test::FtpServer server(root.string());
    ASSERT_GT(server.Port(), 0);
    ASSERT_TRUE(reader.Start("reader_events.py", {"120"})) << reader.Stop().report;
    CFtpClientDlg* dlg = ConnectedBrowser(server);
    test::DisplayInput keys;
    ASSERT_TRUE(test::TabTo(dlg, test::ListParts(dlg->FileList)));
    ASSERT_TRUE(test::ArrowToFile(dlg->FileList, test::FileRow(dlg->FileList, "[D]SD")));
    keys.Char(WXK_RETURN);
    ASSERT_TRUE(test::PumpUntil([&] { return dlg->FolderText->GetValue() == "/SD"; }));
    const long row = dlg->FileList->CurrentRow();
    ASSERT_GE(row, 0);
    const wxString opened = wxString::Format(Res(48254), "/SD", dlg->FileList->GetItemText(row, 1));
    EXPECT_TRUE(test::PumpUntil([&] { return HeardNotice(reader, opened); }, 10000))
        << "\"" << opened << "\" unheard\n"
        << reader.Output();

    const int a = test::FileRow(dlg->FileList, "a.csv");
    ASSERT_TRUE(test::ArrowToFile(dlg->FileList, a));
    keys.Char(WXK_SPACE);
    ASSERT_TRUE(test::PumpUntil([&] { return dlg->FileList->IsItemChecked(a); }));
    test::AwaitInputHandled();
    ASSERT_TRUE(test::TabTo(dlg, {dlg->DownloadButton}));
    keys.Char(WXK_SPACE);
    ASSERT_TRUE(test::PumpUntil([&] { return fs::exists(local / "a.csv"); }));
    const wxString downloaded = wxString::Format(Res(48253), local.string());
    EXPECT_TRUE(test::PumpUntil([&] { return HeardNotice(reader, downloaded); }, 10000))
        << "\"" << downloaded << "\" unheard\n"
        << reader.Output();
    EXPECT_EQ(dlg->DoneText->GetLabel(), downloaded);
    EXPECT_TRUE(dlg->CheckedRowsEmpty());
    Close(dlg);
}

// Delete with nothing checked says why, in a message the reader hears.
TEST_F(UnitFilesAccessibleWindowsTest, DeleteWithNothingCheckedSaysWhy) {
    test::FtpServer server(root.string());
    ASSERT_GT(server.Port(), 0);
    CFtpClientDlg* dlg = ConnectedBrowser(server);
    ASSERT_TRUE(reader.Start("reader_events.py", {"120"})) << reader.Stop().report;
    test::DialogScript script;
    script.ThenPress(WXK_RETURN);
    ASSERT_TRUE(test::TabTo(dlg, {dlg->DeleteButton}));
    test::DisplayInput().Char(WXK_SPACE);
    EXPECT_TRUE(test::PumpUntil([&] { return script.Pending() == 0 && !script.messages.empty(); }));
    EXPECT_EQ(script.messages, std::vector<std::string>{Res(48256).utf8_string()});
    const std::string why = Clean(Res(48256));
    EXPECT_TRUE(
        test::PumpUntil([&] { return reader.Output().find(why) != std::string::npos; }, 10000))
        << reader.Output();
    EXPECT_TRUE(fs::exists(root / "SD" / "a.csv"));
    Close(dlg);
}

} // namespace
} // namespace qv
