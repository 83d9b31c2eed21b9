// Where the keys go once a window the user opened by keys has closed: the
// print preview takes them while it is open and gives them back to the main
// window; after reading from or writing to the unit, also when it was
// cancelled or failed, the next key reaches the main window; a message box
// gives them back to the window that opened it, also where it was the last
// word of a dialog that ended right after it; after the unit file browser
// closed by keys, a failed download on the way; after every modal window
// the ribbon opens, ended by OK, by Cancel or after a box shown over it,
// each opening with the keys on a control a reader can name. Once
// a window has closed the test raises none: it only types, as a user does.
#include <gtest/gtest.h>

#include "tests/gui/DisplayInput.h"
#include "tests/gui/FileListRows.h"
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include "app/MainFrame.h"
#include "app/SettingsTree.h"
#include "app/core/KeyTips.h"
#include "app/core/RibbonLayout.h"
#include "document/CommandIds.h"
#include "document/MessageType.h"
#include "document/QuorvelDoc.h"
#include "editors/config/ConfigSetDlg.h"
#include "editors/config/ConfigSetModel.h"
#include "editors/config/LanguageDlg.h"
#include "editors/config/LanguageModel.h"
#include "link/UnitComm.h"
#include "online/ConnectionModel.h"
#include "online/FtpClientDlg.h"
#include "online/PasswordDlg.h"
#include "online/PasswordModel.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/SimulatedUnit.h"
#include "tests/gui/UserInput.h"
#include "tests/link/FtpServer.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "view/QuorvelView.h"
#include "view/ReportPreviewFrame.h"

namespace qv {
namespace {

char Lower(const std::string& keys) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(keys[0])));
}

class FocusAfterCommandTest : public test::SimulatedUnitTest {
protected:
    test::DisplayInput keys;

    void SetUp() override {
        SimulatedUnitTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(test::ActivateWindow(&Frame()));
    }
    void TearDown() override {
        SetFileDialogAnswer(nullptr);
        if (wxWindow* preview = Preview())
            preview->Close(true);
        test::PumpUntil([this] { return !Preview(); });
        if (app.MainFrame())
            app.Document()->TakeSnapshot(kSnapshotSaved); // leave without the save question
        SimulatedUnitTest::TearDown();
    }
    CMainFrame& Frame() { return *app.MainFrame(); }

    static CReportPreviewFrame* Preview() {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* preview = dynamic_cast<CReportPreviewFrame*>(w);
                preview && !preview->IsBeingDeleted())
                return preview;
        return nullptr;
    }
    // The window is the active one and a control of it has the focus.
    static bool HasKeys(wxTopLevelWindow* top) {
        wxWindow* focus = wxWindow::FindFocus();
        return top->IsActive() && focus && wxGetTopLevelParent(focus) == top;
    }
    // Alt, then the letters of the command's tip on its category.
    void TypeCommand(int id) {
        const KeyTipLevels levels = MainWindowKeyTips();
        for (size_t c = 0; c < levels.categories.size(); ++c)
            for (const KeyTip& tip : levels.categories[c])
                if (tip.value == id) {
                    keys.KeyDown(WXK_ALT);
                    keys.KeyUp(WXK_ALT);
                    for (const KeyTip& top : levels.top)
                        if (top.action == KeyTipAction::ShowCategory &&
                            top.value == static_cast<int>(c))
                            keys.Char(Lower(top.keys));
                    for (char k : tip.keys)
                        keys.Char(std::tolower(static_cast<unsigned char>(k)));
                    return;
                }
        ADD_FAILURE() << "no key tip runs command " << id;
    }
    // The main window has the keys back: Alt shows the key tips, Escape
    // puts them away again.
    void ExpectMainWindowTakesKeys(const std::string& where) {
        EXPECT_TRUE(test::PumpUntil([this] { return HasKeys(&Frame()); }))
            << where << ": the main window did not get the focus back";
        keys.KeyDown(WXK_ALT);
        keys.KeyUp(WXK_ALT);
        EXPECT_TRUE(test::PumpUntil([this] { return !Frame().KeyTipBadges().empty(); }))
            << where << ": Alt did not reach the main window";
        keys.Char(WXK_ESCAPE);
        EXPECT_TRUE(test::PumpUntil([this] { return Frame().KeyTipBadges().empty(); })) << where;
        test::AwaitInputHandled();
    }
    // The main window has the keys and Ctrl+O opens the file dialog there.
    void ExpectCtrlOOpensTheFileDialog(const std::string& where) {
        bool asked = false;
        SetFileDialogAnswer([&asked](const wxFileDialog&) {
            asked = true;
            return std::string();
        });
        keys.Char('o', wxMOD_CONTROL);
        EXPECT_TRUE(test::PumpUntil([&] { return asked; }))
            << where << ": Ctrl+O did not reach the main window";
        SetFileDialogAnswer(nullptr);
    }
};

// Alt, F, W, V: the preview is open with the keys in it, PageDown turns the
// page, Escape closes it, and the next key (Ctrl+S) reaches the main window.
TEST_F(FocusAfterCommandTest, PrintPreviewByKeysTakesTheKeysAndGivesThemBack) {
    // The application menu runs a loop of its own while it is open; its
    // keys go the toolkit simulator's way, which that loop takes.
    wxUIActionSimulator menuKeys;
    std::map<int, char> mnemonic;
    for (const MenuEntry& e : ApplicationMenuEntries())
        if (e.id != kMenuSeparator)
            mnemonic[e.id] = Lower(KeysOfText(e.mnemonic));
    const char inMenus[] = {mnemonic.at(kPrintMenu), mnemonic.at(cmd::kFilePrintPreview)};
    size_t opened = 0;
    Frame().Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        if (opened < sizeof inMenus)
            menuKeys.Char(inMenus[opened]);
        ++opened;
        e.Skip();
    });
    // A menu still open after a while is closed, so a wrong key cannot hang the test.
    wxTimer closer;
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { menuKeys.Char(WXK_ESCAPE); });
    closer.Start(5000);
    menuKeys.KeyDown(WXK_ALT);
    menuKeys.KeyUp(WXK_ALT);
    menuKeys.Char(Lower(KeysOfText(ApplicationButton().keyTip)));
    ASSERT_TRUE(test::PumpUntil([] { return Preview() != nullptr; })) << "no preview opened";
    closer.Stop();
    CReportPreviewFrame* preview = Preview();
    ASSERT_TRUE(test::AwaitShown(preview));
    EXPECT_TRUE(test::PumpUntil([&] { return HasKeys(preview); }))
        << "the preview did not take the focus";

    wxPrintPreviewBase* pages = preview->GetControlBar()->GetPrintPreview();
    ASSERT_TRUE(test::PumpUntil([&] { return pages->GetMaxPage() >= 2; }));
    ASSERT_EQ(pages->GetCurrentPage(), 1);
    keys.Char(WXK_PAGEDOWN);
    EXPECT_TRUE(test::PumpUntil([&] { return pages->GetCurrentPage() == 2; }))
        << "PageDown did not turn the page";
    keys.Char(WXK_PAGEUP);
    EXPECT_TRUE(test::PumpUntil([&] { return pages->GetCurrentPage() == 1; }))
        << "PageUp did not turn the page back";

    keys.Char(WXK_ESCAPE);
    ASSERT_TRUE(test::PumpUntil([&] { return !Preview() && !Frame().inPreview; }))
        << "Escape did not close the preview";
    EXPECT_TRUE(test::PumpUntil([this] { return HasKeys(&Frame()); }))
        << "the main window did not get the focus back";
    app.Document()->Blocks().unit.SetU8(1, 'x');
    ASSERT_FALSE(app.Document()->IsUnmodified());
    keys.Char('s', wxMOD_CONTROL);
    EXPECT_TRUE(test::PumpUntil([this] { return app.Document()->IsUnmodified(); }))
        << "Ctrl+S did not reach the main window";
}

// Read from and write to the unit by keys, done, cancelled or failed: the
// next key reaches the main window. The dialogs on the way are answered
// with Enter or Escape.
TEST_F(FocusAfterCommandTest, AfterReadOrWriteTheMainWindowTakesTheNextKey) {
    struct Case {
        const char* what;
        int command;
        bool unitThere;
        bool running;
        std::vector<int> answers; // the keys that end each dialog and box in turn
        unsigned message;         // the last box's text; 0 for none
    };
    const Case cases[] = {
        {"read", cmd::kReadFromUnit, true, false, {WXK_RETURN, WXK_RETURN}, kMsgReadDone},
        {"read cancelled", cmd::kReadFromUnit, true, false, {WXK_ESCAPE}, 0},
        {"read failed", cmd::kReadFromUnit, false, false, {WXK_RETURN, WXK_RETURN}, kMsgReadFailed},
        {"write", cmd::kWriteToUnit, true, false, {WXK_RETURN, WXK_RETURN}, kMsgWriteDone},
        // The question's default is No.
        {"write in RUN, No",
         cmd::kWriteToUnit,
         true,
         true,
         {WXK_RETURN, WXK_RETURN},
         kMsgUnitRunsAskProgram},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartUnit();
        if (HasFatalFailure())
            return;
        sim.SetRunMode(c.running);
        sim.SetDataRegister(kFirmwareVersionWord, 0x0232); // 2.50: no feature limit applies
        if (!c.unitThere)
            sim.Stop();
        app.Document()->TakeSnapshot(kSnapshotSaved); // no save question before the read
        test::DialogScript script;
        for (int key : c.answers)
            script.ThenPress(key);
        TypeCommand(c.command);
        ASSERT_TRUE(test::PumpUntil([&] { return script.Pending() == 0; }))
            << "dialogs left: " << script.Pending();
        if (c.message) {
            ASSERT_FALSE(script.messages.empty());
            EXPECT_TRUE(wxString::FromUTF8(script.messages.back()).StartsWith(Res(c.message)))
                << script.messages.back();
        }
        ExpectMainWindowTakesKeys(c.what);
        sim.Stop();
    }
}

// Dialogs whose OK shows a box and then ends the dialog: the language
// notice of the system settings, the password set in the unit and removed
// from it. Each is walked by keys, its box answered by Enter; the main
// window then takes the next key at once.
TEST_F(FocusAfterCommandTest, AfterABoxThatEndsADialogTheMainWindowTakesTheNextKey) {
    using Walk = std::function<void(wxDialog*)>;
    const Walk changeLanguage = [](wxDialog* dialog) {
        auto* dlg = dynamic_cast<CConfigSetDlg*>(dialog);
        ASSERT_NE(dlg, nullptr);
        test::Hand hand(test::Road::Keyboard, dlg);
        ASSERT_TRUE(test::TabTo(dlg, {dlg->CategoryList}));
        ASSERT_TRUE(test::ArrowTo(dlg->CategoryList, kCategoryLanguage));
        auto* pane = dynamic_cast<CLanguageDlg*>(dlg->Pane);
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(hand.Pick(pane->LanguageBox, pane->LanguageBox->GetSelection() == 0 ? 1 : 0));
        hand.Press(dlg->FindWindow(wxID_OK));
    };
    const Walk setPassword = [](wxDialog* dialog) {
        auto* dlg = dynamic_cast<CPasswordDlg*>(dialog);
        ASSERT_NE(dlg, nullptr);
        test::Hand hand(test::Road::Keyboard, dlg);
        ASSERT_TRUE(hand.Type(dlg->NewText, "secret"));
        ASSERT_TRUE(hand.Type(dlg->RepeatText, "secret"));
        test::DisplayInput().Char(WXK_RETURN);
    };
    const Walk removePassword = [](wxDialog* dialog) {
        auto* dlg = dynamic_cast<CPasswordDlg*>(dialog);
        ASSERT_NE(dlg, nullptr);
        test::Hand hand(test::Road::Keyboard, dlg);
        ASSERT_TRUE(hand.TurnOn(dlg->RemoveRadio, {dlg->SetRadio, dlg->RemoveRadio}));
        ASSERT_TRUE(hand.Type(dlg->CurrentText, "secret"));
        test::DisplayInput().Char(WXK_RETURN);
    };
    struct Case {
        const char* what;
        int command;
        const char* unitPassword; // nullptr: no unit
        Walk walk;
        int boxes; // the dialogs and boxes after it, each answered by Enter
        unsigned message;
        const char* unitPasswordAfter;
    };
    const Case cases[] = {
        {"language", cmd::kConfigSettings, nullptr, changeLanguage, 1, kMsgLanguageAtNextStart,
         nullptr},
        {"password set", cmd::kUnitPassword, "", setPassword, 2, kMsgPasswordSet, "secret"},
        {"password removed", cmd::kUnitPassword, "secret", removePassword, 2, kMsgPasswordRemoved,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.unitPassword) {
            StartUnit();
            if (HasFatalFailure())
                return;
            sim.SetPassword(c.unitPassword);
        }
        test::DialogScript script;
        bool walked = false;
        script.Then([&](wxDialog* dialog) {
            dialog->CallAfter([&, dialog] {
                c.walk(dialog);
                walked = true;
            });
            return wxID_NONE;
        });
        for (int i = 0; i < c.boxes; ++i)
            script.ThenPress(WXK_RETURN);
        TypeCommand(c.command);
        ASSERT_TRUE(test::PumpUntil([&] { return walked && script.Pending() == 0; }))
            << "dialogs left: " << script.Pending();
        ASSERT_FALSE(script.messages.empty());
        EXPECT_EQ(wxString::FromUTF8(script.messages.back()), Res(c.message));
        if (c.unitPasswordAfter) {
            EXPECT_EQ(sim.Password(), c.unitPasswordAfter);
        }
        ExpectMainWindowTakesKeys(c.what);
        ExpectCtrlOOpensTheFileDialog(c.what);
        sim.Stop();
    }
}

// Unit files by keys over FTP (a real server on loopback): a download over a
// copy the user write-protected fails, its box is answered by Enter, the
// browser is closed by its Close button; the main window then takes the
// next key at once.
TEST_F(FocusAfterCommandTest, AfterTheUnitFilesBrowserTheMainWindowTakesTheNextKey) {
    namespace fs = std::filesystem;
    StartUnit();
    if (HasFatalFailure())
        return;
    const fs::path remote = fs::path(dir) / "unit", local = fs::path(dir) / "local";
    fs::create_directories(remote / "SD");
    fs::create_directories(local);
    std::ofstream(remote / "SD" / "a.csv") << "1,2";
    std::ofstream(local / "a.csv") << "mine";
    ASSERT_EQ(::chmod((local / "a.csv").c_str(), 0444), 0);
    test::FtpServer server(remote.string());
    ASSERT_GT(server.Port(), 0);
    // The browser takes the server's port from the environment, as by hand.
    struct PortInEnvironment {
        explicit PortInEnvironment(int port) {
            ::setenv("QV_FTP_PORT", std::to_string(port).c_str(), 1);
        }
        ~PortInEnvironment() { ::unsetenv("QV_FTP_PORT"); }
    } port(server.Port());
    SetDownloadFolderAnswer([&local](const wxDirDialog&) { return local.string(); });

    const auto row = [](ReportList* list, const char* text) { return test::FileRow(list, text); };
    test::DialogScript script;
    script.ThenPress(WXK_RETURN); // the connection dialog
    bool walked = false;
    const auto walk = [&](CFtpClientDlg* dlg) {
        ASSERT_TRUE(test::TabTo(dlg, {dlg->PasswordText}));
        keys.Char(WXK_RETURN);
        ASSERT_TRUE(test::PumpUntil([&] { return dlg->Connected(); })) << "not connected";
        ASSERT_TRUE(test::TabTo(dlg, test::ListParts(dlg->FileList)));
        ASSERT_TRUE(test::ArrowToFile(dlg->FileList, row(dlg->FileList, "[D]SD")));
        keys.Char(WXK_RETURN);
        ASSERT_TRUE(test::PumpUntil([&] { return dlg->FolderText->GetValue() == "/SD"; }));
        test::AwaitInputHandled();
        const int file = row(dlg->FileList, "a.csv");
        ASSERT_TRUE(test::TabTo(dlg, test::ListParts(dlg->FileList)));
        ASSERT_TRUE(test::ArrowToFile(dlg->FileList, file));
        keys.Char(WXK_SPACE);
        ASSERT_TRUE(test::PumpUntil([&] { return dlg->FileList->IsItemChecked(file); }));
        ASSERT_TRUE(test::TabTo(dlg, {dlg->DownloadButton}));
        keys.Char(WXK_SPACE);
        ASSERT_TRUE(test::PumpUntil([&] { return script.Pending() == 0; })) << "no failure box";
        ASSERT_TRUE(test::TabTo(dlg, {dlg->CloseButton}));
        keys.Char(WXK_RETURN);
        walked = true;
    };
    script.Then([&](wxDialog* dialog) {
        dialog->CallAfter([&, dialog] {
            auto* dlg = dynamic_cast<CFtpClientDlg*>(dialog);
            ASSERT_NE(dlg, nullptr);
            walk(dlg);
            if (!walked)
                dlg->Close(); // as its close box: a failed walk leaves no window behind
        });
        return wxID_NONE;
    });
    script.ThenPress(WXK_RETURN); // the failure
    TypeCommand(cmd::kFtpClient);
    ASSERT_TRUE(test::PumpUntil([&] { return walked && script.Pending() == 0; }))
        << "dialogs left: " << script.Pending();
    ASSERT_TRUE(test::PumpUntil([] {
        for (wxWindow* w : wxTopLevelWindows)
            if (dynamic_cast<CFtpClientDlg*>(w))
                return false;
        return true;
    })) << "the Close button did not close the browser";
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(wxString::FromUTF8(script.messages[0]),
              wxString::Format(Res(kStrFailedBecause), "a.csv" + Res(kStrDownloadFailed),
                               Res(kStrLocalFileProtected)));
    ExpectMainWindowTakesKeys("unit files");
    ExpectCtrlOOpensTheFileDialog("unit files");
}

// A message box, answered by Enter, gives the focus back to the control of
// the window that opened it, a dialog or the main window: the next key
// lands there.
TEST_F(FocusAfterCommandTest, AMessageBoxGivesTheFocusBackToItsOpener) {
    auto* dialog = new wxDialog(&Frame(), wxID_ANY, "opener");
    auto* first = new wxTextCtrl(dialog, wxID_ANY);
    auto* second = new wxTextCtrl(dialog, wxID_ANY);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(first, 0, wxEXPAND | wxALL, 8);
    column->Add(second, 0, wxEXPAND | wxALL, 8);
    dialog->SetSizerAndFit(column);
    dialog->Show();
    ASSERT_TRUE(test::FocusControl(second));

    struct Opener {
        const char* what;
        wxWindow* control;
        std::function<bool()> nextKeyLanded;
    };
    const Opener openers[] = {
        {"dialog", second, [&] { return second->GetValue() == "q"; }},
        {"main window", Frame().TreePane().Tree(),
         [&] { return Frame().View().PageMode() != kPageUnitName; }},
    };
    for (const Opener& o : openers) {
        SCOPED_TRACE(o.what);
        ASSERT_TRUE(test::FocusControl(o.control));
        test::DialogScript script;
        script.ThenPress(WXK_RETURN);
        ShowMessage(kMbOk | kMbIconInformation, "a message");
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_TRUE(test::PumpUntil([&] { return wxWindow::FindFocus() == o.control; }))
            << "the focus did not come back to the opener";
        auto* top = wxDynamicCast(wxGetTopLevelParent(o.control), wxTopLevelWindow);
        EXPECT_TRUE(test::PumpUntil([&] { return top->IsActive(); }))
            << "the opener is not the active window";
        keys.Char(o.control == second ? int{'q'} : int{WXK_DOWN});
        EXPECT_TRUE(test::PumpUntil(o.nextKeyLanded)) << "the next key went elsewhere";
    }
    dialog->Destroy();
}

// Every modal window the ribbon opens gives the keys back to the main
// window as it ends: by OK, by Cancel, and after a box shown over it. Judged
// as a person judges it: Alt shows the key tips, and Ctrl+O works.
TEST_F(FocusAfterCommandTest, EveryModalWindowOfTheRibbonGivesTheKeysBack) {
    enum End { kByOk, kByCancel, kAfterBox };
    struct Case {
        int command;
        const char* what;
        std::vector<End> ends;
        bool cancelAsks; // Cancel asks whether to leave: Yes
    };
    const Case cases[] = {
        {cmd::kPortSettings, "port settings", {kByOk, kByCancel, kAfterBox}, false},
        {cmd::kConfigSettings, "system settings", {kByOk, kByCancel, kAfterBox}, false},
        {cmd::kLanSettings, "LAN settings", {kByOk, kByCancel, kAfterBox}, false},
        {cmd::kTriggerSelect, "triggers", {kByOk, kByCancel, kAfterBox}, false},
        {cmd::kUnitPassword, "password tool", {kByCancel, kAfterBox}, false},
        {cmd::kSettingsWizard, "settings wizard", {kByCancel, kAfterBox}, true},
        {cmd::kPowerMeterWizard, "power meter wizard", {kByCancel, kAfterBox}, false},
    };
    const char* const endNames[] = {"OK", "Cancel", "a box"};
    for (const Case& c : cases)
        for (End end : c.ends) {
            const std::string where = std::string(c.what) + " ended by " + endNames[end];
            SCOPED_TRACE(where);
            test::DialogScript script;
            if (end == kByOk) {
                script.Then([](wxDialog* dialog) {
                    dialog->CallAfter([dialog] {
                        if (test::ActivateWindow(dialog))
                            test::CloseByOk(dialog, test::Road::Keyboard);
                        else
                            dialog->EndModal(wxID_CANCEL);
                    });
                    return wxID_NONE;
                });
            } else if (end == kByCancel) {
                script.ThenPress(WXK_ESCAPE);
            } else {
                // A box over the window; then Escape, which reaches the
                // window only where the box gave the keys back to it.
                script.Then([](wxDialog* dialog) {
                    dialog->CallAfter([dialog] {
                        // As a person sees it: the window has the keys first.
                        if (!test::ActivateWindow(dialog) ||
                            !test::PumpUntil([dialog] { return test::FocusedControl(dialog); })) {
                            ADD_FAILURE() << "the window never took the keys";
                            dialog->EndModal(wxID_CANCEL);
                            return;
                        }
                        // The keys on a control a reader can name, not on
                        // the panel that holds it.
                        GtkWidget* first = gtk_window_get_focus(GTK_WINDOW(dialog->GetHandle()));
                        const AtkRole role = atk_object_get_role(gtk_widget_get_accessible(first));
                        EXPECT_TRUE(role != ATK_ROLE_PANEL && role != ATK_ROLE_FILLER)
                            << "the window opened with the keys on a " << atk_role_get_name(role)
                            << " (" << G_OBJECT_TYPE_NAME(first) << ")";
                        wxWindow* const had = test::FocusedControl(dialog);
                        ShowMessage(kMbOk | kMbIconInformation, "a message");
                        // A person waits until the window shows as active.
                        EXPECT_TRUE(test::PumpUntil([dialog] { return dialog->IsActive(); }))
                            << "the window did not become active again after the box";
                        EXPECT_TRUE(test::PumpUntil([dialog, had] {
                            return test::FocusedControl(dialog) == had;
                        })) << "the keys came back to another control of the window";
                        test::DisplayInput().Char(WXK_ESCAPE);
                        if (!test::AwaitClosed(dialog)) {
                            ADD_FAILURE() << "Escape after the box did not reach the window";
                            dialog->EndModal(wxID_CANCEL);
                        }
                    });
                    return wxID_NONE;
                });
                script.ThenPress(WXK_RETURN);
            }
            if (end != kByOk && c.cancelAsks)
                script.ThenClickOnScreen(wxID_YES);
            TypeCommand(c.command);
            ASSERT_TRUE(test::PumpUntil([&] { return script.Pending() == 0; }))
                << where << ": windows left " << script.Pending();
            ExpectMainWindowTakesKeys(where);
            ExpectCtrlOOpensTheFileDialog(where);
        }
}

} // namespace
} // namespace qv
