// The main window from the keyboard: the settings tree walked by the arrow
// keys, the Escape filter, the ribbon's key tips, the accelerators and the
// application menu's mnemonics.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/SettingsTree.h"
#include "app/core/LanguageProfile.h"
#include "app/core/RibbonLayout.h"
#include "document/CommandIds.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "view/QuorvelView.h"
#include "view/ReportMarginsDlg.h"
#include "view/ReportPreviewFrame.h"

namespace qv {
namespace {

// The item of menu whose sub-menu holds the command, or null.
wxMenuItem* SubMenuItem(wxMenu* menu, int command) {
    // Only the direct items of menu, and of each sub-menu, are looked at, because FindChildItem
    // does not search deeper; the first item whose sub-menu holds the command is returned.
    for (wxMenuItem* item : menu->GetMenuItems())
        if (item->GetSubMenu() && item->GetSubMenu()->FindChildItem(command))
            return item;
    return nullptr;
}

// The program started with a settings file, its window active.
class MainWindowKeysTest : public test::StartedProgramTest {
protected:
    // Synthesises the keys at system level, so each goes to whichever window has the focus, as a
    // typed key would.
    wxUIActionSimulator sim;

    void SetUp() override {
        StartedProgramTest::SetUp();
        // A failed start leaves no frame, so the wait for activation is skipped.
        if (HasFatalFailure())
            return;
        // Simulated keys reach the active window, so every test starts only once the main frame is
        // active.
        ASSERT_TRUE(test::PumpUntil([this] { return Frame().IsActive(); }));
    }
    void TearDown() override {
        // Clears the handler that AnswerFileDialogs installs, whose lambda refers to a test's
        // local vector that no longer exists after the test.
        SetFileDialogAnswer(nullptr);
        // Skipped when no main frame is left; otherwise the settings are marked saved.
        if (app.MainFrame())
            app.Document()->TakeSnapshot(kSnapshotSaved); // leave without the save question
        StartedProgramTest::TearDown();
    }
    CMainFrame& Frame() { return *app.MainFrame(); }
    CQuorvelDoc& Doc() { return *app.Document(); }
    CQVTreeCtrl& Tree() { return *Frame().TreePane().Tree(); }
    // The file dialog answers with the next of answers (empty: cancelled)
    // and notes "open" or "save" in asked.
    void AnswerFileDialogs(std::vector<std::string>& asked, std::vector<std::string> answers = {}) {
        // asked is captured by reference, so it must outlive the handler, while answers is copied
        // and used front first: with {"", other} the first dialog is cancelled and the second
        // answers other.
        SetFileDialogAnswer([&asked, answers](const wxFileDialog& dialog) mutable {
            asked.push_back(dialog.HasFlag(wxFD_OPEN) ? "open" : "save");
            std::string next;
            if (!answers.empty()) {
                next = answers.front();
                answers.erase(answers.begin());
            }
            return next;
        });
    }
    bool TreeHasFocus() { return wxWindow::FindFocus() == &Tree(); }
};

// Each key moves the selection one page on from where the last step left it.
TEST_F(MainWindowKeysTest, TheTreeHasTheFocusAndTheArrowKeysWalkIt) {
    EXPECT_TRUE(test::PumpUntil([this] { return TreeHasFocus(); }));
    const struct {
        int key;
        int page;
    } steps[] = {
        {WXK_DOWN, kPageLogFiles},       {WXK_DOWN, kPageSystemHistory},
        {WXK_DOWN, kPageTriggerHistory}, {WXK_DOWN, kPageDeviceOverview},
        {WXK_UP, kPageTriggerHistory},   {WXK_HOME, kPageUnitName},
    };
    for (const auto& step : steps) {
        sim.Char(step.key);
        // The page is read from the view's mode, so the view must follow the tree selection for
        // each key.
        EXPECT_TRUE(test::PumpUntil([&] { return Frame().View().PageMode() == step.page; }))
            << "key " << step.key << " left page " << Frame().View().PageMode();
        // The focus must stay in the tree and must not pass to the page that is shown.
        EXPECT_TRUE(TreeHasFocus()) << "key " << step.key;
    }
}

TEST_F(MainWindowKeysTest, EscapeInTheMainWindowShowsTheHiddenTreePaneAndGoesOn) {
    // kViewTreePane toggles the pane, so running it once from the shown state hides it.
    Frame().RunCommand(cmd::kViewTreePane);
    ASSERT_FALSE(Frame().TreePaneShown());
    wxWindow* view = &Frame().View();
    view->SetFocus();
    ASSERT_TRUE(test::PumpUntil([&] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && (focus == view || view->IsDescendant(focus));
    }));
    int escapes = 0; // the key still reaches the control
    wxWindow* focus = wxWindow::FindFocus();
    // Bound on the focused control itself, so escapes counts the key only if the frame's Escape
    // handling passes it on instead of consuming it.
    focus->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& e) {
        escapes += e.GetKeyCode() == WXK_ESCAPE;
        e.Skip();
    });
    sim.Char(WXK_ESCAPE);
    // The pane must be shown and the control must have seen exactly one Escape.
    EXPECT_TRUE(test::PumpUntil([&] { return Frame().TreePaneShown() && escapes == 1; }))
        << "escapes seen " << escapes;

    // In a dialog Escape is the dialog's own.
    Frame().RunCommand(cmd::kViewTreePane);
    ASSERT_FALSE(Frame().TreePaneShown());
    // A plain modeless dialog owned by the frame; its char hook counts Escape, and Skip leaves the
    // key to the dialog.
    auto* dialog = new wxDialog(&Frame(), wxID_ANY, "other");
    auto* button = new wxButton(dialog, wxID_ANY, "Button");
    int dialogEscapes = 0;
    dialog->Bind(wxEVT_CHAR_HOOK, [&](wxKeyEvent& e) {
        dialogEscapes += e.GetKeyCode() == WXK_ESCAPE;
        e.Skip();
    });
    dialog->Show();
    dialog->Raise();
    button->SetFocus();
    ASSERT_TRUE(test::PumpUntil([&] { return dialog->IsActive() && button->HasFocus(); }));
    sim.Char(WXK_ESCAPE);
    EXPECT_TRUE(test::PumpUntil([&] { return dialogEscapes == 1; }));
    // The Escape is fully handled before the pane is checked, so a late reaction by the frame
    // would still show up here.
    test::AwaitInputHandled();
    EXPECT_FALSE(Frame().TreePaneShown());
    // Destroy rather than delete, as wxWidgets wants for top-level windows.
    dialog->Destroy();
}

TEST_F(MainWindowKeysTest, AltThenAOrAltWithAOpensTheAboutBox) {
    // Two ways in: Alt pressed and released to show the key tips and then a, or Alt and a as one
    // chord.
    const std::function<void()> ways[] = {
        [&] {
            sim.KeyDown(WXK_ALT);
            sim.KeyUp(WXK_ALT);
            ASSERT_TRUE(test::PumpUntil([&] {
                // The key tips show in the status bar, so "[A]" there means the tip for a is up.
                return Frame().GetStatusBar()->GetStatusText().Contains("[A]");
            })) << "the key tips are not shown";
            sim.Char('a');
        },
        [&] { sim.Char('a', wxMOD_ALT); },
    };
    for (const auto& way : ways) {
        test::DialogScript script;
        bool about = false;
        // Answers the next dialog shown: it notes whether that dialog is the About box and closes
        // it with OK.
        script.Then([&](wxDialog* d) {
            about = dynamic_cast<CAboutDlg*>(d) != nullptr;
            return wxID_OK;
        });
        way();
        // Pending() at zero means the scripted dialog came up and was answered.
        EXPECT_TRUE(test::PumpUntil([&] { return script.Pending() == 0; }));
        EXPECT_TRUE(about);
        // After either way the status bar must be empty again, so the key tips are gone.
        EXPECT_EQ(Frame().GetStatusBar()->GetStatusText(), "") << "the key tips stay up";
    }
    // A letter without Alt before it is no key tip.
    test::DialogScript none;
    // The script none holds no steps, so no dialog is expected from this a.
    sim.Char('a');
    test::AwaitInputHandled();
}

TEST_F(MainWindowKeysTest, KeyTipFOpensTheApplicationMenuWherePAndWAreThePrintTips) {
    // Which menus opened, told while they are open: the menu's first command.
    std::vector<int> opened;
    // Label checks made inside the menu handler are gathered here and asserted only after the
    // menus close, because the handler runs inside the menu's own loop.
    std::vector<std::string> problems;
    // The menus run their own loop: Escape, a while after each menu opened,
    // closes them again.
    wxTimer closer(&Frame());
    Frame().Bind(
        wxEVT_TIMER, [&](wxTimerEvent&) { sim.Char(WXK_ESCAPE); }, closer.GetId());
    Frame().Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        // Restarted at each open, so the Escape comes 400 ms after the latest menu opened.
        closer.Start(400);
        wxMenu* menu = e.GetMenu();
        // A null or empty menu is recorded as 0, which matches no command id.
        opened.push_back(menu && menu->GetMenuItemCount() ? menu->FindItemByPosition(0)->GetId()
                                                          : 0);
        // Only the first open is the application menu; typing w there must open the print
        // sub-menu, which then becomes the second open.
        if (opened.size() == 1) {
            // The application menu: Print carries p, its menu w.
            wxMenuItem* print = menu ? menu->FindChildItem(cmd::MenuId(cmd::kFilePrint)) : nullptr;
            // Lower-cased so that &P and &p both pass; the check only asks that the marker appears
            // somewhere in the label.
            if (!print || !print->GetItemLabel().Lower().Contains("&p"))
                problems.push_back("Print has no key tip p");
            // The print sub-menu is found through one of its commands, Print preview.
            wxMenuItem* printMenu = SubMenuItem(menu, cmd::MenuId(cmd::kFilePrintPreview));
            if (!printMenu || !printMenu->GetItemLabel().Lower().Contains("&w"))
                problems.push_back("the print menu has no key tip w");
            sim.Char('w');
        }
        e.Skip();
    });
    sim.KeyDown(WXK_ALT);
    sim.KeyUp(WXK_ALT);
    sim.Char('f');
    // At least two, because menus opened after the print sub-menu would add more entries.
    EXPECT_TRUE(test::PumpUntil([&] { return opened.size() >= 2; })) << opened.size();
    closer.Stop();
    // The message reads problems.front() only when the expectation fails, that is when problems
    // has an entry.
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_GE(opened.size(), 2u);
    EXPECT_EQ(opened[0], cmd::MenuId(cmd::kFileNew));
    // The print sub-menu is recognised by its first command, quick print.
    EXPECT_EQ(opened[1], cmd::MenuId(cmd::kFilePrintDirect)) << "w did not open the print menu";
}

// The menu's state as it drops down: the sub-menu of recent files is greyed
// while the list is empty, and only then.
TEST_F(MainWindowKeysTest, TheRecentFilesMenuIsGreyedWhileTheListIsEmpty) {
    // The list is checked first as the program started, then again after it is emptied by removing
    // index 0 until nothing is left.
    for (const bool empty : {false, true}) {
        if (empty)
            while (!app.Recent().Paths().empty())
                app.Recent().Remove(0);
        std::unique_ptr<wxMenu> menu = Frame().BuildApplicationMenu();
        menu->UpdateUI(&Frame()); // as the menu does before it shows
        wxMenuItem* recent = nullptr;
        for (wxMenuItem* item : menu->GetMenuItems())
            if (item->GetSubMenu() && item->GetItemLabelText() == Res(272))
                recent = item;
        ASSERT_NE(recent, nullptr);
        EXPECT_EQ(recent->IsEnabled(), !empty) << "empty " << empty;
        // The sub-menu holds one item per recent path, so it has none when the list is empty.
        EXPECT_EQ(recent->GetSubMenu()->GetMenuItemCount(), app.Recent().Paths().size());
    }
}

// Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+P run New, Open, Save and Print, each once,
// wherever the focus is in the main window.
TEST_F(MainWindowKeysTest, TheCommonAcceleratorsRunTheFileCommands) {
    std::vector<std::string> asked;
    // No answers are given, so every file dialog is cancelled; asked only records which kind of
    // dialog opened.
    AnswerFileDialogs(asked);
    bool printAsked = false;
    struct Step {
        const char* what;
        char key;
        std::function<void(test::DialogScript&)> prepare;
        std::function<bool()> ran;
    };
    // Order matters. Ctrl+S saves the changed settings to their existing path without a dialog.
    // Ctrl+O's cancelled dialog changes nothing. Ctrl+N comes last and leaves untitled settings
    // for the text field part.
    const Step steps[] = {
        {"Ctrl+S", 's', [&](test::DialogScript&) { Doc().Blocks().unit.SetU8(1, 'x'); },
         [&] { return Doc().IsUnmodified(); }},
        {"Ctrl+O", 'o', nullptr, [&] { return asked == std::vector<std::string>{"open"}; }},
        {"Ctrl+P", 'p',
         [&](test::DialogScript& script) {
             // Print's dialog is cancelled, so nothing is printed.
             script.Then([&](wxDialog*) {
                 printAsked = true;
                 return static_cast<int>(wxID_CANCEL);
             });
         },
         [&] { return printAsked; }},
        {"Ctrl+N", 'n', nullptr, [&] { return Doc().IsUntitled(); }},
    };
    for (const Step& step : steps) {
        test::DialogScript script;
        if (step.prepare)
            step.prepare(script);
        sim.Char(step.key, wxMOD_CONTROL);
        // The step's own check serves directly as the condition to pump for.
        EXPECT_TRUE(test::PumpUntil(step.ran)) << step.what;
        test::AwaitInputHandled();
        // The dialog scripted for the step, if any, must have come up.
        EXPECT_EQ(script.Pending(), 0u) << step.what;
    }
    EXPECT_EQ(asked, std::vector<std::string>{"open"}) << "the dialog opened once";

    // With the focus in a text field of the page: Open, and Save of the new,
    // untitled settings, which asks where.
    std::function<wxWindow*(wxWindow*)> findText = [&](wxWindow* w) -> wxWindow* {
        // Depth first, in child order: the first text control shown on screen is returned.
        for (wxWindow* child : w->GetChildren()) {
            if (child->IsShownOnScreen() && wxDynamicCast(child, wxTextCtrl))
                return child;
            if (wxWindow* below = findText(child))
                return below;
        }
        return nullptr;
    };
    wxWindow* text = findText(&Frame().View());
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(test::FocusControl(text));
    // The field's value before the keys, which shows later that Ctrl+O and Ctrl+S typed nothing
    // into it.
    const wxString typed = static_cast<wxTextCtrl*>(text)->GetValue();
    for (const char key : {'o', 's'}) {
        asked.clear();
        // Both file dialogs are cancelled; Save asks where because Ctrl+N left the settings
        // untitled.
        sim.Char(key, wxMOD_CONTROL);
        EXPECT_TRUE(test::PumpUntil([&] { return !asked.empty(); })) << key;
        test::AwaitInputHandled();
        EXPECT_EQ(asked, std::vector<std::string>{key == 'o' ? "open" : "save"});
    }
    EXPECT_EQ(static_cast<wxTextCtrl*>(text)->GetValue(), typed) << "the keys reached the field";
}

// The application menu in each language: every entry has one underlined
// letter, no two alike in a menu; the file commands show their accelerators.
TEST_F(MainWindowKeysTest, TheApplicationMenuHasMnemonicsInEveryLanguage) {
    for (int language : test::kGuiLanguages) {
        const std::string where = LanguageRegistryName(language);
        std::unique_ptr<wxMenu> menu;
        {
            // The language holds only while the menu is built, until scoped goes out of scope, but
            // the labels keep that language's text.
            test::ScopedGuiLanguage scoped(language);
            menu = Frame().BuildApplicationMenu();
        }
        std::function<void(wxMenu*)> check = [&](wxMenu* m) {
            std::set<wxChar> letters;
            for (wxMenuItem* item : m->GetMenuItems()) {
                if (item->IsSeparator())
                    continue;
                // The accelerator after the tab is cut off and each && (a literal ampersand)
                // removed, so only a real mnemonic marker is left to find.
                wxString label = item->GetItemLabel().BeforeFirst('\t');
                label.Replace("&&", "");
                const int at = label.Find('&');
                EXPECT_NE(at, wxNOT_FOUND) << where << ": " << label << " has no mnemonic";
                if (at == wxNOT_FOUND)
                    continue;
                // A second & would mean two mnemonics in one label.
                EXPECT_EQ(label.find('&', at + 1), wxString::npos) << where << ": " << label;
                // Upper-cased so that a and A count as the same letter across entries.
                const wxChar letter = wxToupper(label[at + 1]);
                EXPECT_TRUE(letter >= 'A' && letter <= 'Z') << where << ": " << label;
                EXPECT_TRUE(letters.insert(letter).second)
                    << where << ": " << wxString(letter) << " twice, at " << label;
                // The only sub-menu descended into is the print menu, known by its first command
                // quick print; other sub-menus, such as recent files, are not checked.
                if (item->GetSubMenu() && item->GetSubMenu()->GetMenuItemCount() &&
                    item->GetSubMenu()->FindItemByPosition(0)->GetId() ==
                        cmd::MenuId(cmd::kFilePrintDirect))
                    check(item->GetSubMenu());
            }
        };
        check(menu.get());
        for (int id : {cmd::kFileNew, cmd::kFileOpen, cmd::kFileSave, cmd::kFilePrint}) {
            wxMenuItem* item = menu->FindItem(cmd::MenuId(id));
            ASSERT_NE(item, nullptr) << id;
            // The text after the tab must equal the command's accelerator text, converted from
            // UTF-8.
            EXPECT_EQ(item->GetItemLabel().AfterFirst('\t'),
                      wxString::FromUTF8(AcceleratorText(id)))
                << where << ": " << item->GetItemLabel();
        }
    }
    // Sets the active string table back to app.Module() once all languages are done.
    SetActiveStringTable(app.Module());
}

// Each entry of the application menu by its mnemonic, after Alt and the
// application menu's tip: what it does is seen.
TEST_F(MainWindowKeysTest, EveryApplicationMenuEntryByItsMnemonic) {
    std::vector<std::string> asked;
    const std::string other = dir + "/other.qv";
    // The first file dialog, Open, is cancelled by the empty answer; the second, Save as, answers
    // other.
    AnswerFileDialogs(asked, {"", other});
    // The keys typed in the menus: one for each menu as it opens. A menu
    // still open after a while is closed, so a wrong key cannot hang the test.
    std::vector<int> keys;
    int opened = 0;
    Frame().Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        // Each menu open types the next key of the current step's path; opens beyond the path type
        // nothing and are only counted.
        if (opened < static_cast<int>(keys.size()))
            sim.Char(keys[static_cast<size_t>(opened)]);
        ++opened;
        e.Skip();
    });
    wxTimer closer;
    // Escape after 5 s closes a menu left open by a wrong key.
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { sim.Char(WXK_ESCAPE); });
    std::map<int, char> mnemonic;
    // Maps each entry id to the lower-cased first key of its mnemonic text, as it is typed in the
    // menu.
    for (const MenuEntry& e : ApplicationMenuEntries())
        if (e.id != kMenuSeparator)
            mnemonic[e.id] = static_cast<char>(
                std::tolower(static_cast<unsigned char>(KeysOfText(e.mnemonic)[0])));
    // The application button's key tip, typed after Alt to open the menu.
    const char menuTip = static_cast<char>(
        std::tolower(static_cast<unsigned char>(KeysOfText(ApplicationButton().keyTip)[0])));

    auto change = [&] {
        // Adds one to byte 1 of the unit block, so the settings differ from what was saved and
        // count as modified.
        Doc().Blocks().unit.SetU8(1, static_cast<uint8_t>(Doc().Blocks().unit.U8(1) + 1));
    };
    bool dialog = false;
    // Answers the next dialog of any kind with Cancel and notes that one came.
    auto anyDialog = [&](test::DialogScript& s) {
        dialog = false;
        s.Then([&](wxDialog*) {
            dialog = true;
            return static_cast<int>(wxID_CANCEL);
        });
    };
    // Like anyDialog, except that dialog becomes true only for the report margins dialog.
    auto margins = [&](test::DialogScript& s) {
        dialog = false;
        s.Then([&](wxDialog* d) {
            dialog = dynamic_cast<CReportMarginsDlg*>(d) != nullptr;
            return static_cast<int>(wxID_CANCEL);
        });
    };
    // The save question, answered.
    auto question = [&](int answer) {
        // Changes the settings so that the command asks about saving first, and scripts answer as
        // the reply to that question.
        return [answer, change](test::DialogScript& s) {
            change();
            s.ThenEnd(answer);
        };
    };
    using Ran = std::function<bool(test::DialogScript&)>;
    // A step driven by the save question counts as run when exactly one message was shown.
    const Ran asks = [](test::DialogScript& s) { return s.messages.size() == 1; };
    struct Step {
        const char* what;
        std::vector<int> path; // the entries, a sub-menu's heading first
        std::function<void(test::DialogScript&)> prepare;
        Ran ran;
    };
    // Order matters. Save clears the change before Open. Save as gives the document the path
    // other. The preview is closed before the next step. Recent file 2 opens a.qv with the change
    // dropped. Close and Exit are cancelled, so the frame stays. New runs last.
    const Step steps[] = {
        {"save",
         {cmd::kFileSave},
         [&](test::DialogScript&) { change(); },
         [&](test::DialogScript&) { return Doc().IsUnmodified(); }},
        {"open",
         {cmd::kFileOpen},
         nullptr,
         [&](test::DialogScript&) { return asked == std::vector<std::string>{"open"}; }},
        {"save as",
         {cmd::kFileSaveAs},
         nullptr,
         [&](test::DialogScript&) { return asked.size() == 2 && Doc().PathName() == other; }},
        {"print", {cmd::kFilePrint}, anyDialog, [&](test::DialogScript&) { return dialog; }},
        {"quick print",
         {kPrintMenu, cmd::kFilePrintDirect},
         anyDialog,
         [&](test::DialogScript&) { return dialog; }},
        {"print set-up",
         {kPrintMenu, cmd::kFilePrintSetup},
         margins,
         [&](test::DialogScript&) { return dialog; }},
        // Closing the preview gives the keys back to the window.
        {"print preview",
         {kPrintMenu, cmd::kFilePrintPreview},
         nullptr,
         [&](test::DialogScript&) { return Frame().inPreview; }},
        // The second recent file: the one opened first.
        {"recent file",
         {kRecentMenu, '2'},
         question(wxID_NO),
         [&](test::DialogScript& s) {
             // Answered No, the change is dropped and a.qv is opened, so the document is
             // unmodified.
             return asks(s) && Doc().IsUnmodified() && Doc().PathName() == dir + "/a.qv";
         }},
        {"close", {cmd::kFileClose}, question(wxID_CANCEL), asks},
        {"exit", {cmd::kAppExit}, question(wxID_CANCEL), asks},
        {"new",
         {cmd::kFileNew},
         question(wxID_NO),
         [&](test::DialogScript& s) { return asks(s) && Doc().IsUntitled(); }},
    };
    for (const Step& step : steps) {
        keys.clear();
        for (int entry : step.path)
            keys.push_back(entry == '2' ? '2' : mnemonic.at(entry));
        opened = 0;
        test::DialogScript script;
        if (step.prepare)
            step.prepare(script);
        closer.Start(5000);
        sim.KeyDown(WXK_ALT);
        sim.KeyUp(WXK_ALT);
        sim.Char(menuTip);
        EXPECT_TRUE(test::PumpUntil([&] { return step.ran(script); })) << step.what;
        closer.Stop();
        test::AwaitInputHandled();
        // One menu opens per path entry: two for an entry in a sub-menu, one otherwise.
        EXPECT_EQ(opened, static_cast<int>(step.path.size())) << step.what;
        EXPECT_EQ(script.Pending(), 0u) << step.what;
        // Exit was cancelled, so the frame must still exist for the steps after it.
        ASSERT_NE(app.MainFrame(), nullptr) << step.what;
        // After print preview, the preview frame is closed. The test then waits until the frame's
        // flag clears and no preview window is left, and reactivates the main frame so the next
        // Alt reaches it.
        if (Frame().inPreview) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* preview = dynamic_cast<CReportPreviewFrame*>(w))
                    preview->Close();
            ASSERT_TRUE(test::PumpUntil([&] { return !Frame().inPreview; }));
            ASSERT_TRUE(test::PumpUntil([&] {
                for (wxWindow* w : wxTopLevelWindows)
                    if (dynamic_cast<CReportPreviewFrame*>(w))
                        return false;
                return true;
            }));
            ASSERT_TRUE(test::ActivateWindow(&Frame()));
        }
    }
}

} // namespace
} // namespace qv
