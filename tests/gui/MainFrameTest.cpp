#include <gtest/gtest.h>

#include "tests/gui/DisplayInput.h"
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <wx/filedlg.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/SettingsTree.h"
#include "document/CommandIds.h"
#include "editors/lan/LanSetDlg.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/ToolkitDialog.h"
#include "tests/gui/UserInput.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "view/QuorvelView.h"

namespace qv {
namespace {

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::vector<uint8_t> b;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF)
            b.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
    }
    return b;
}

// The program started with a settings file, so no splash and no chooser.
class MainFrameTest : public ::testing::Test {
protected:
    CQuorvelApp& app = wxGetApp();
    std::string dir;
    std::string startFile;
    std::vector<std::string> fileAnswers; // what the file dialog returns, in turn
    std::vector<std::string> fileAsked;   // "open:initial" / "save:initial"
    struct FileDialogSeen {
        bool open;
        wxString title, folder;
    };
    std::vector<FileDialogSeen> fileDialogs;

    void SetUp() override {
        char tmpl[] = "/tmp/qvframe.XXXXXX";
        dir = mkdtemp(tmpl);
        test::RemoveOwnProfile();
        startFile = SavedFile("start.qv", 'S');
        SetFileDialogAnswer([this](const wxFileDialog& dialog) {
            const bool open = dialog.HasFlag(wxFD_OPEN);
            fileAsked.push_back(std::string(open ? "open:" : "save:") +
                                dialog.GetPath().utf8_string());
            fileDialogs.push_back({open, dialog.GetMessage(), dialog.GetDirectory()});
            if (fileAnswers.empty())
                return std::string();
            std::string next = fileAnswers.front();
            fileAnswers.erase(fileAnswers.begin());
            return next;
        });
        test::DialogScript none;
        ASSERT_TRUE(app.StartUp({startFile}));
        test::RunPendingEvents();
    }
    void TearDown() override {
        SetFileDialogAnswer(nullptr);
        if (app.MainFrame()) {
            // Leave without the save question.
            app.Document()->TakeSnapshot(kSnapshotSaved);
            app.MainFrame()->Close(true);
        }
        app.Reset();
        test::RunPendingEvents();
        test::RemoveTree(dir);
    }
    std::string SavedFile(const std::string& name, char firstNameByte) {
        CQuorvelDoc doc(932);
        doc.Blocks().unit.SetU8(0, static_cast<uint8_t>(firstNameByte));
        const std::string path = dir + "/" + name;
        EXPECT_EQ(doc.SaveSettingsFile(path), 0);
        return path;
    }
    CMainFrame& Frame() { return *app.MainFrame(); }
    CQuorvelDoc& Doc() { return *app.Document(); }
    void Change() { Doc().Blocks().unit.SetU8(1, 'x'); }
};

TEST_F(MainFrameTest, EveryCommandIsOfferedAndOnlyTheEditOnesWaitForTheDeviceList) {
    // Copy, Cut and Paste act on the device list, which a new program does not show.
    const std::set<int> later = {cmd::kEditPaste, cmd::kEditCut, cmd::kEditCopy};
    const std::vector<int> all = Frame().AllCommands();
    for (int id : later)
        EXPECT_NE(std::find(all.begin(), all.end(), id), all.end()) << id << " not offered";
    for (int id : all) {
        EXPECT_EQ(Frame().StateOf(id).enabled, later.count(id) == 0) << id;
        if (later.count(id)) {
            test::DialogScript script; // a disabled command opens nothing
            Frame().RunCommand(id);
        }
    }
}

TEST_F(MainFrameTest, CommandsAndWhatTheyChange) {
    struct Step {
        const char* what;
        int id;
        std::function<void(test::DialogScript&)> prepare;
        std::function<void()> check;
    };
    const std::string other = SavedFile("other.qv", 'O');
    const std::string saveAsPath = dir + "/saved-as"; // ".qv" is added
    const Step steps[] = {
        {"caption bar off", cmd::kViewCaptionBar, nullptr,
         [&] { EXPECT_FALSE(Frame().CaptionBarShown()); }},
        {"caption bar on", cmd::kViewCaptionBar, nullptr,
         [&] { EXPECT_TRUE(Frame().CaptionBarShown()); }},
        {"tree pane off", cmd::kViewTreePane, nullptr,
         [&] { EXPECT_FALSE(Frame().TreePaneShown()); }},
        {"tree pane on", cmd::kViewTreePane, nullptr,
         [&] { EXPECT_TRUE(Frame().TreePaneShown()); }},
        {"status bar off", cmd::kViewStatusBar, nullptr,
         [&] { EXPECT_FALSE(Frame().GetStatusBar()->IsShown()); }},
        {"status bar on", cmd::kViewStatusBar, nullptr,
         [&] { EXPECT_TRUE(Frame().GetStatusBar()->IsShown()); }},
        {"style black", 216, nullptr,
         [&] {
             EXPECT_EQ(Frame().appLook, 216);
             EXPECT_TRUE(Frame().StateOf(216).checked);
             EXPECT_FALSE(Frame().StateOf(215).checked);
             EXPECT_EQ(*app.Profile().ReadNumber("Workspace", "ApplicationLook"), 216u);
         }},
        {"about", cmd::kAppAbout, [](test::DialogScript& s) { s.ThenEnd(wxID_OK); }, nullptr},
        {"LAN settings", cmd::kLanSettings,
         [](test::DialogScript& s) {
             s.Then([](wxDialog* d) {
                 EXPECT_NE(dynamic_cast<CLANSetDlg*>(d), nullptr);
                 return static_cast<int>(wxID_CANCEL);
             });
         },
         nullptr},
        {"open", cmd::kFileOpen, [&](test::DialogScript&) { fileAnswers = {other}; },
         [&] {
             EXPECT_EQ(Doc().PathName(), other);
             EXPECT_EQ(Frame().GetTitle(), "other.qv - Quorvelis");
             EXPECT_EQ(Doc().Blocks().unit.U8(0), 'O');
         }},
        {"save as", cmd::kFileSaveAs, [&](test::DialogScript&) { fileAnswers = {saveAsPath}; },
         [&] {
             EXPECT_EQ(Doc().PathName(), saveAsPath + ".qv");
             EXPECT_EQ(FileBytes(saveAsPath + ".qv").size(), 131072u);
             EXPECT_EQ(app.Recent().Paths().front(), saveAsPath + ".qv");
             // kept in the profile at once, not only at the close
             EXPECT_EQ(*app.Profile().ReadText("Recent File List", "File1"),
                       wxString::FromUTF8(saveAsPath + ".qv").ToStdWstring());
         }},
        {"save", cmd::kFileSave, [&](test::DialogScript&) { Change(); },
         [&] {
             EXPECT_TRUE(Doc().IsUnmodified());
             EXPECT_EQ(FileBytes(saveAsPath + ".qv")[65], 'x');
         }},
        {"new", cmd::kFileNew, nullptr,
         [&] {
             EXPECT_TRUE(Doc().IsUntitled());
             EXPECT_EQ(Doc().Blocks().unit.U8(0), 'B');
             EXPECT_EQ(Frame().GetTitle(), wxString::FromUTF8("無題.qv - Quorvelis"));
         }},
        {"recent file 2", cmd::kRecentFile1 + 1, nullptr,
         [&] { EXPECT_EQ(Doc().PathName(), other); }},
        {"select all", cmd::kEditSelectAll, nullptr, nullptr},
    };
    for (const Step& step : steps) {
        test::DialogScript script;
        if (step.prepare)
            step.prepare(script);
        ASSERT_TRUE(Frame().StateOf(step.id).enabled) << step.what;
        Frame().RunCommand(step.id);
        test::RunPendingEvents();
        EXPECT_EQ(script.Pending(), 0u) << step.what << ": a dialog did not open";
        if (step.check)
            step.check();
    }
}

TEST_F(MainFrameTest, SaveQuestionOnNewOpenAndClose) {
    // New with changes: Cancel keeps everything.
    Change();
    {
        test::DialogScript script;
        script.ThenEnd(wxID_CANCEL);
        Frame().RunCommand(cmd::kFileNew);
        EXPECT_EQ(Doc().PathName(), startFile);
        EXPECT_FALSE(Doc().IsUnmodified());
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_NE(script.messages[0].find("start.qv"), std::string::npos);
        EXPECT_EQ(script.defaults, std::vector<int>{wxID_YES}) << "saving keeps the work";
    }
    // Escape and the close box are Cancel: neither saves nor drops the changes.
    for (bool escape : {true, false}) {
        test::DialogScript script;
        if (escape)
            script.ThenPress(WXK_ESCAPE);
        else
            script.ThenCloseBox();
        Frame().RunCommand(cmd::kFileNew);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(Doc().PathName(), startFile) << escape;
        EXPECT_FALSE(Doc().IsUnmodified()) << escape;
        EXPECT_TRUE(fileAsked.empty()) << "no Save As for " << escape;
    }
    // No: the changes go, new settings come.
    {
        test::DialogScript script;
        script.ThenEnd(wxID_NO);
        Frame().RunCommand(cmd::kFileNew);
        EXPECT_TRUE(Doc().IsUntitled());
        EXPECT_TRUE(Doc().IsUnmodified());
    }
    // Open with changes on an untitled document: Yes runs Save As; cancelling
    // its dialog stops the Open and keeps the changes.
    Change();
    {
        test::DialogScript script;
        script.ThenEnd(wxID_YES);
        fileAnswers = {""};
        Frame().RunCommand(cmd::kFileOpen);
        EXPECT_EQ(fileAsked.size(), 1u);
        EXPECT_EQ(fileAsked[0].rfind("save:", 0), 0u);
        EXPECT_FALSE(Doc().IsUnmodified());
        EXPECT_TRUE(Doc().IsUntitled());
    }
    // Close (the menu's) with changes: Cancel keeps the window open.
    {
        test::DialogScript script;
        script.ThenEnd(wxID_CANCEL);
        Frame().RunCommand(cmd::kFileClose);
        test::RunPendingEvents();
        ASSERT_NE(app.MainFrame(), nullptr);
        EXPECT_TRUE(Frame().IsShown());
    }
    // Exit with changes, Yes, and a save that fails: a message, still open.
    {
        test::DialogScript script;
        script.ThenEnd(wxID_YES);
        script.ThenEnd(wxID_OK); // the failure message
        fileAnswers = {dir + "/no/such/folder/x.qv"};
        Frame().RunCommand(cmd::kAppExit);
        test::RunPendingEvents();
        ASSERT_NE(app.MainFrame(), nullptr);
        ASSERT_EQ(script.messages.size(), 2u);
        EXPECT_NE(script.messages[1].find("x.qv"), std::string::npos);
        EXPECT_FALSE(Doc().IsUnmodified());
    }
    // Exit with changes and Yes: saved, closed, placement stored.
    {
        test::DialogScript script;
        script.ThenEnd(wxID_YES);
        fileAnswers = {dir + "/final.qv"};
        Frame().RunCommand(cmd::kAppExit);
        test::RunPendingEvents();
        EXPECT_EQ(app.MainFrame(), nullptr);
        EXPECT_EQ(FileBytes(dir + "/final.qv").size(), 131072u);
        EXPECT_TRUE(app.Profile().ReadNumber("Workspace\\WindowPlacement", "FrameWnd showCmd"));
    }
}

// Titled in the interface language; Open starts in the folder of the file
// last opened or saved.
TEST_F(MainFrameTest, FileDialogsSpeakTheLanguageAndOpenStartsWhereTheLastFileIs) {
    constexpr unsigned kStrOpenTitle = 57670, kStrSaveAsTitle = 57671;
    ASSERT_EQ(mkdir((dir + "/saved").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((dir + "/opened").c_str(), 0700), 0);
    const std::string opened = SavedFile("opened/o.qv", 'O');
    for (int language : test::kGuiLanguages) {
        test::ScopedGuiLanguage scoped(language);
        const std::string where = "language " + std::to_string(language);
        fileDialogs.clear();
        fileAnswers = {dir + "/saved/s" + std::to_string(language) + ".qv", "", opened, ""};
        Frame().RunCommand(cmd::kFileSaveAs);
        Frame().RunCommand(cmd::kFileOpen); // cancelled
        Frame().RunCommand(cmd::kFileOpen);
        ASSERT_EQ(Doc().PathName(), opened) << where;
        Frame().RunCommand(cmd::kFileOpen); // cancelled
        ASSERT_EQ(fileDialogs.size(), 4u) << where;
        EXPECT_FALSE(fileDialogs[0].open);
        EXPECT_EQ(fileDialogs[0].title, Res(kStrSaveAsTitle)) << where;
        for (size_t i = 1; i < 4; ++i) {
            EXPECT_TRUE(fileDialogs[i].open);
            EXPECT_EQ(fileDialogs[i].title, Res(kStrOpenTitle)) << where;
            EXPECT_FALSE(fileDialogs[i].title.empty()) << where;
        }
        EXPECT_EQ(fileDialogs[1].folder, wxString::FromUTF8(dir + "/saved")) << where;
        EXPECT_EQ(fileDialogs[3].folder, wxString::FromUTF8(dir + "/opened")) << where;
    }
}

TEST_F(MainFrameTest, SaveAsOntoAnExistingFileAsksFirst) {
    const std::string other = SavedFile("other.qv", 'O');
    const auto before = FileBytes(other);
    {
        test::DialogScript script;
        script.ThenEnd(wxID_NO);
        fileAnswers = {other};
        Frame().RunCommand(cmd::kFileSaveAs);
        EXPECT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(FileBytes(other), before);
        EXPECT_EQ(Doc().PathName(), startFile);
        EXPECT_FALSE(Frame().View().lastSaveOk);
    }
    // The replaced file cannot be brought back: Enter keeps it.
    {
        test::DialogScript script;
        script.ThenPress(WXK_RETURN);
        fileAnswers = {other};
        Frame().RunCommand(cmd::kFileSaveAs);
        EXPECT_EQ(script.focused, std::vector<int>{wxID_NO});
        EXPECT_EQ(FileBytes(other), before);
        EXPECT_EQ(Doc().PathName(), startFile);
    }
    test::DialogScript script;
    script.ThenEnd(wxID_YES);
    fileAnswers = {other};
    Frame().RunCommand(cmd::kFileSaveAs);
    EXPECT_EQ(FileBytes(other)[64], 'S');
    EXPECT_EQ(Doc().PathName(), other);
}

// Save over a file that someone else wrote since it was opened or saved
// here asks first; No, the default, keeps what they wrote. Ctrl+S and the
// answers go through the display.
TEST_F(MainFrameTest, SaveOverAFileChangedOnDiskAsksFirst) {
    constexpr unsigned kStrChangedOnDisk = 47450;
    // Ctrl+S, then a wait until the save has gone where it goes: a dialog
    // the script answers ends inside the wait.
    const auto saveByKeyboard = [&](const std::function<bool()>& done) {
        ASSERT_TRUE(test::ActivateWindow(&Frame()));
        test::DisplayInput().Char('s', wxMOD_CONTROL);
        EXPECT_TRUE(test::PumpUntil(done));
    };
    // A second copy of the program saves its own settings over the file.
    const auto otherCopySaves = [&] { SavedFile("start.qv", 'O'); };
    Change();
    otherCopySaves();
    {
        test::DialogScript script;
        script.ThenPress(WXK_RETURN);
        saveByKeyboard([&] { return script.Pending() == 0; });
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(wxString::FromUTF8(script.messages[0]),
                  wxString::Format(Res(kStrChangedOnDisk), "start.qv"));
        EXPECT_EQ(script.focused, std::vector<int>{wxID_NO});
        EXPECT_EQ(FileBytes(startFile)[64], 'O') << "the other copy's file stays";
        EXPECT_FALSE(Doc().IsUnmodified());
        EXPECT_FALSE(Frame().View().lastSaveOk);
    }
    // The save question of New goes the same way: No there stops the New.
    {
        test::DialogScript script;
        script.ThenEnd(wxID_YES);
        script.ThenEnd(wxID_NO);
        Frame().RunCommand(cmd::kFileNew);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(Doc().PathName(), startFile);
        EXPECT_FALSE(Doc().IsUnmodified());
        EXPECT_EQ(FileBytes(startFile)[64], 'O');
    }
    {
        test::DialogScript script;
        script.ThenClickOnScreen(wxID_YES);
        saveByKeyboard([&] { return script.Pending() == 0; });
        EXPECT_EQ(FileBytes(startFile)[64], 'S');
        EXPECT_EQ(FileBytes(startFile)[65], 'x');
        EXPECT_TRUE(Doc().IsUnmodified());
    }
    // The file is ours again: the next save asks nothing.
    Doc().Blocks().unit.SetU8(2, 'y');
    {
        test::DialogScript none;
        saveByKeyboard([&] { return Doc().IsUnmodified(); });
        EXPECT_EQ(FileBytes(startFile)[66], 'y');
    }
    // A program that rewrites it in place and puts its time back is noticed
    // all the same.
    Doc().Blocks().unit.SetU8(2, 'w');
    {
        struct stat before {};
        ASSERT_EQ(::stat(startFile.c_str(), &before), 0);
        std::vector<uint8_t> bytes = FileBytes(startFile);
        bytes[64] = 'R';
        FILE* f = std::fopen(startFile.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, startFile.c_str(), times, 0), 0);
        test::DialogScript script;
        script.ThenPress(WXK_RETURN);
        saveByKeyboard([&] { return script.Pending() == 0; });
        EXPECT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(FileBytes(startFile)[64], 'R') << "No keeps what the other program wrote";
        EXPECT_FALSE(Doc().IsUnmodified());
    }
    // A file deleted meanwhile is simply written again.
    Doc().Blocks().unit.SetU8(2, 'z');
    ASSERT_EQ(std::remove(startFile.c_str()), 0);
    {
        test::DialogScript none;
        saveByKeyboard([&] { return Doc().IsUnmodified(); });
        EXPECT_EQ(FileBytes(startFile)[66], 'z');
    }
}

// A settings file without the extension opens under its own name, from the
// file dialog and from the recent files; a name typed without the
// extension still finds the file that has it.
TEST_F(MainFrameTest, OpenTakesTheNameAsTypedWhereAFileHasIt) {
    const std::string noext = SavedFile("noext", 'N');
    const std::string other = SavedFile("other.qv", 'O');
    struct Step {
        const char* what;
        std::string typed;
        std::string opened;
        char firstByte;
    } steps[] = {
        {"without an extension", noext, noext, 'N'},
        {"typed without its extension", dir + "/other", other, 'O'},
    };
    for (const Step& step : steps) {
        test::DialogScript none;
        fileAnswers = {step.typed};
        Frame().RunCommand(cmd::kFileOpen);
        EXPECT_EQ(Doc().PathName(), step.opened) << step.what;
        EXPECT_EQ(Doc().Blocks().unit.U8(0), step.firstByte) << step.what;
    }
    EXPECT_EQ(Frame().GetTitle(), "other.qv - Quorvelis");
    ASSERT_GE(app.Recent().Paths().size(), 2u);
    EXPECT_EQ(app.Recent().Paths()[1], noext);
    test::DialogScript none;
    Frame().RunCommand(cmd::kRecentFile1 + 1);
    EXPECT_EQ(Doc().PathName(), noext);
    EXPECT_EQ(Frame().GetTitle(), "noext - Quorvelis");
}

// The same through the toolkit's own Open dialog, by keyboard: a name typed
// without ".qv" opens the file that has it; a name that is there neither
// way is told, and the dialog comes back.
TEST_F(MainFrameTest, OpenTypedIntoTheToolkitsDialogFindsTheFileWithTheExtension) {
    constexpr unsigned kStrNoSuchSettingsFile = 47459;
    SetFileDialogAnswer(nullptr);
    const std::string plant = SavedFile("plant.qv", 'P');
    SavedFile("plant2.qv", 'Q'); // the location field completes nothing after "plant"
    test::DisplayInput keys;
    test::DialogScript script;
    int closedByEnter = 0;
    const auto typeIntoTheDialog = [&](const std::string& typed) {
        // The toolkit's file dialog passes the modal hooks twice as it
        // opens: as a file dialog, then as a dialog.
        script.Then([](wxDialog*) { return static_cast<int>(wxID_NONE); });
        script.Then([&, typed](wxDialog* dialog) {
            EXPECT_NE(dynamic_cast<wxFileDialog*>(dialog), nullptr) << "no file dialog";
            dialog->CallAfter([&, typed, dialog] {
                if (test::TypeIntoFileDialog(dialog, typed, keys, true))
                    ++closedByEnter;
                if (dialog->IsModal()) {
                    ADD_FAILURE() << "the Open dialog stayed open after " << typed;
                    dialog->EndModal(wxID_CANCEL);
                }
            });
            return static_cast<int>(wxID_NONE);
        });
    };
    typeIntoTheDialog(dir + "/missing");
    script.ThenEnd(wxID_OK); // told that it is not there
    typeIntoTheDialog(dir + "/plant");
    ASSERT_TRUE(test::ActivateWindow(&Frame()));
    keys.Char('o', wxMOD_CONTROL);
    EXPECT_TRUE(test::PumpUntil([&] { return script.Pending() == 0 && closedByEnter == 2; }));
    EXPECT_TRUE(test::PumpUntil([&] { return Doc().PathName() == plant; }))
        << "opened: " << Doc().PathName();
    EXPECT_EQ(Doc().Blocks().unit.U8(0), 'P');
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(wxString::FromUTF8(script.messages[0]),
              wxString::Format(Res(kStrNoSuchSettingsFile), wxString::FromUTF8(dir + "/missing")));
}

// A name that is not there is told, and Open asks again in the folder the
// name was typed in, not where the first dialog started.
TEST_F(MainFrameTest, OpenAsksAgainInTheFolderOfANameThatIsNotThere) {
    const std::string sub = dir + "/sub";
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
    test::DialogScript script;
    script.ThenEnd(wxID_OK); // told that it is not there
    fileAnswers = {sub + "/missing.qv", ""};
    fileDialogs.clear();
    Frame().RunCommand(cmd::kFileOpen);
    EXPECT_EQ(script.Pending(), 0u) << "the missing file was not told";
    ASSERT_EQ(fileDialogs.size(), 2u) << "Open did not ask again";
    EXPECT_EQ(fileDialogs[0].folder, wxString::FromUTF8(dir));
    EXPECT_EQ(fileDialogs[1].folder, wxString::FromUTF8(sub))
        << "the second dialog did not start where the name was typed";
}

TEST_F(MainFrameTest, TreeSelectsThePageAndTheView) {
    CQVTreeCtrl& tree = *Frame().TreePane().Tree();
    CQuorvelView& view = Frame().View();
    EXPECT_EQ(view.PageMode(), kPageUnitName); // start-up shows the unit-name page
    EXPECT_EQ(tree.GetSelection(), tree.RootItem());
    struct {
        int data;
        int mode;
        unsigned tab;
        unsigned caption;
        uint32_t item;
    } rows[] = {
        {20, kPageLogFiles, 3001, 3012, 1},       {21, kPageSystemHistory, 3002, 3018, 1},
        {22, kPageTriggerHistory, 3003, 3019, 1}, {30, kPageDeviceOverview, 3004, 3013, 1},
        {36, kPageDeviceList, 3004, 3014, 5},     {34, kPageDeviceList, 3004, 3014, 3},
        {50, kPageDataSets, 3008, 3015, 1},       {51, kPageDataSets2, 3008, 3016, 1},
        {52, kPageMailSend, 3009, 3017, 1},       {10, kPageUnitName, 3005, 3011, 1},
    };
    for (const auto& r : rows) {
        const wxDataViewItem item = tree.FindItemByMode(r.data);
        ASSERT_TRUE(item.IsOk()) << r.data;
        tree.SelectItem(item);
        test::RunPendingEvents();
        EXPECT_EQ(view.PageMode(), r.mode) << r.data;
        // A file's device list is named by its file on the tab.
        const wxString tab = r.mode == kPageDeviceList
                                 ? wxString::Format(Res(3006), static_cast<int>(r.item))
                                 : Res(r.tab);
        EXPECT_EQ(view.TabText(), tab) << r.data;
        EXPECT_EQ(Frame().CaptionText(), Res(r.caption)) << r.data;
        EXPECT_EQ(Doc().currentItem, r.item) << r.data;
        ASSERT_NE(view.ShownPage(), nullptr);
        EXPECT_TRUE(view.ShownPage()->IsShown());
    }
    // The item of file 5 is the fifth child of the devices item.
    EXPECT_EQ(tree.ItemMode(tree.FindItemByMode(36)), 36);
    EXPECT_EQ(tree.ItemText(tree.FindItemByMode(36)), wxString::Format(Res(3006), 5));
}

} // namespace
} // namespace qv
