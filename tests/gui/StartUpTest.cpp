#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtk/gtk.h>
#include <iterator>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/SplashWindow.h"
#include "app/StartUpDlg.h"
#include "app/core/LanguageProfile.h"
#include "app/core/ProgramFolder.h"
#include "app/core/RibbonLayout.h"
#include "document/CommandIds.h"
#include "document/MessageType.h"
#include "document/RecoveryCopy.h"
#include "document/StartChoice.h"
#include "tests/core/ChildProcess.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/UserInput.h"
#include "ui/Messages.h"
#include "ui/WxProfileStore.h"

namespace qv {
namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A user's program, not root's: it may not give a file to another owner.
bool WithoutChown() {
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &head, caps) != 0)
        return false;
    caps[CAP_TO_INDEX(CAP_CHOWN)].effective &= ~CAP_TO_MASK(CAP_CHOWN);
    caps[CAP_TO_INDEX(CAP_CHOWN)].permitted &= ~CAP_TO_MASK(CAP_CHOWN);
    return syscall(SYS_capset, &head, caps) == 0;
}

bool HasKeys(wxTopLevelWindow& top) {
    wxWindow* focus = wxWindow::FindFocus();
    return focus && wxGetTopLevelParent(focus) == &top && top.IsActive();
}

// Exit from the application menu by its keys: Alt, the application button's
// tip, then Exit's letter. The menu runs a loop of its own while it is open;
// its keys go the toolkit simulator's way, which that loop takes. A menu
// still open after a while is closed, so a wrong key cannot hang the test.
void ExitByKeys(CMainFrame& frame) {
    wxUIActionSimulator menuKeys;
    char exit = 0;
    for (const MenuEntry& e : ApplicationMenuEntries())
        if (e.id == cmd::kAppExit)
            exit = static_cast<char>(std::tolower(KeysOfText(e.mnemonic).at(0)));
    bool sent = false;
    const auto choose = [&](wxMenuEvent& e) {
        if (!sent)
            menuKeys.Char(exit);
        sent = true;
        e.Skip();
    };
    frame.Bind(wxEVT_MENU_OPEN, choose);
    wxTimer closer;
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { menuKeys.Char(WXK_ESCAPE); });
    closer.Start(5000, wxTIMER_ONE_SHOT);
    menuKeys.KeyDown(WXK_ALT);
    menuKeys.KeyUp(WXK_ALT);
    menuKeys.Char(std::tolower(KeysOfText(ApplicationButton().keyTip).at(0)));
    EXPECT_TRUE(test::PumpUntil([&] { return sent; })) << "the application menu did not open";
    closer.Stop();
    if (wxGetApp().MainFrame() == &frame)
        frame.Unbind(wxEVT_MENU_OPEN, choose);
}

class StartUpTest : public ::testing::Test {
protected:
    CQuorvelApp& app = wxGetApp();
    std::string dir;
    void SetUp() override {
        char tmpl[] = "/tmp/qvgui.XXXXXX";
        dir = mkdtemp(tmpl);
        test::RemoveOwnProfile();
    }
    void TearDown() override {
        app.Reset();
        test::RunPendingEvents();
        test::RemoveTree(dir);
    }
    std::string SavedFile(const std::string& name) {
        CQuorvelDoc doc(932);
        const std::string path = dir + "/" + name;
        EXPECT_EQ(doc.SaveSettingsFile(path), 0);
        return path;
    }
    // The splash waits for a key: press one as soon as it shows.
    void PressKeyDuringSplash() {
        app.CallAfter([] { EXPECT_TRUE(test::PressKeyOnSplash()) << "the key ended no splash"; });
    }
};

TEST_F(StartUpTest, ChooserButtonsSetTheStartChoice) {
    struct {
        int control;
        int choice;
        bool enabled;
    } rows[] = {
        {kIdStartNew, kStartNewSettings, true},
        {kIdStartOpenFile, kStartOpenFile, true},
        {kIdStartWizard, kStartSettingsWizard, false},
        {kIdStartReadUnit, kStartReadFromUnit, false},
        {kIdStartPowerMeterWizard, kStartPowerMeterWizard, false},
    };
    test::ScopedGuiLanguage lang;
    for (const auto& row : rows) {
        int choice = -7;
        CStartUpDlg dlg(nullptr, choice, false, false);
        ASSERT_NE(dlg.ButtonFor(row.control), nullptr);
        EXPECT_EQ(dlg.ButtonFor(row.control)->IsEnabled(), row.enabled) << row.control;
        EXPECT_FALSE(dlg.ButtonFor(row.control)->GetToolTipText().empty());
        if (!row.enabled)
            continue;
        test::DialogScript script;
        script.ThenClick(row.control);
        EXPECT_EQ(dlg.ShowModal(), wxID_OK);
        EXPECT_EQ(choice, row.choice);
    }
    int choice = 3;
    CStartUpDlg dlg(nullptr, choice, true, true);
    EXPECT_TRUE(dlg.ButtonFor(kIdStartWizard)->IsEnabled());
    test::DialogScript script;
    script.ThenClick(wxID_CANCEL);
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(choice, 3);
}

TEST_F(StartUpTest, AboutBoxShowsOwnerAndOrganisationOnTwoLines) {
    test::ScopedGuiLanguage language;
    struct Case {
        const char *owner, *organization;
        const char* shown; // null: neither the heading nor the owner text
    };
    const Case cases[] = {
        {"Hana Yamada", "Zorvek Control", "Hana Yamada\nZorvek Control"},
        {"Hana Yamada", "", "Hana Yamada"},
        {"", "Zorvek Control", "Zorvek Control"},
        {"", "", nullptr},
        // An "&" is part of the name, not an access key.
        {"Measurement & Monitoring", "R&D <Plant 3>", "Measurement & Monitoring\nR&D <Plant 3>"}};
    for (const Case& c : cases) {
        CAboutDlg about(nullptr, c.owner, c.organization);
        ASSERT_TRUE(test::AwaitShown(&about));
        auto* text = wxDynamicCast(about.FindWindow(kIdAboutOwnerText), wxStaticText);
        bool heading = false;
        for (wxWindow* child : about.GetChildren())
            heading |= wxDynamicCast(child, wxStaticText) && child->GetLabel() == Res(29112);
        EXPECT_EQ(heading, c.shown != nullptr) << c.owner << "/" << c.organization;
        if (!c.shown) {
            EXPECT_EQ(text, nullptr);
            continue;
        }
        ASSERT_NE(text, nullptr) << c.owner << "/" << c.organization;
        // As the toolkit shows it.
        EXPECT_EQ(wxString::FromUTF8(gtk_label_get_text(GTK_LABEL(text->GetHandle()))), c.shown);
    }
}

TEST_F(StartUpTest, SplashEndsOnItsTimerOrAKeyAndNeedsAValidPicture) {
    CSplashWnd* splash = CSplashWnd::Show(ProgramFolder(), "Owner", "Org", 150);
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(CSplashWnd::Showing());
    CSplashWnd::Wait(); // ends by the timer
    EXPECT_FALSE(CSplashWnd::Showing());

    ASSERT_NE(CSplashWnd::Show(ProgramFolder(), "", "", 60000), nullptr);
    PressKeyDuringSplash();
    CSplashWnd::Wait();
    EXPECT_FALSE(CSplashWnd::Showing());

    std::ofstream(dir + "/QVOpen.Opn") << "BM short";
    EXPECT_EQ(CSplashWnd::Show(dir, "", "", 150), nullptr);
    EXPECT_EQ(CSplashWnd::Show(dir + "/missing", "", "", 150), nullptr);
}

// The picture the splash shows, and the splash gone again.
wxImage SplashPicture(const wxString& owner, const wxString& organization) {
    CSplashWnd* splash = CSplashWnd::Show(ProgramFolder(), owner, organization, 60000);
    if (!splash)
        return wxImage();
    const wxImage picture = splash->GetSplashWindow()->GetBitmap().ConvertToImage();
    splash->Close(true);
    EXPECT_TRUE(test::PumpUntil([] { return !CSplashWnd::Showing(); }));
    return picture;
}

// A registered owner and organisation of 63 characters each, the most the
// file holds, stay on the strip below the picture's band in every language:
// drawn smaller or wrapped, never past the picture's sides. Read from the
// pixels: what the names add to the bare picture.
TEST_F(StartUpTest, SplashFitsTheLongestOwnerInEveryLanguage) {
    const auto repeated = [](const std::wstring& part) {
        std::wstring text;
        while (text.size() < 63)
            text += part;
        return wxString(text.substr(0, 63));
    };
    const struct {
        int language;
        wxString owner, organization;
    } rows[] = {
        {kLangEnglish, repeated(L"WOLFGANG MAXIMILIAN "), repeated(L"MMWWMMWWMMWW")},
        {kLangJapanese, repeated(L"\u5C71\u7530\u82B1\u5B50\u592A\u90CE"),
         repeated(L"\u682A\u5F0F\u4F1A\u793E\u30BE\u30EB\u30D9\u30C3\u30AF")},
        {kLangChinese, repeated(L"\u5F20\u4F1F\u660E\u7684\u957F\u540D"),
         repeated(L"\u4E2D\u56FD\u5DE5\u4E1A\u81EA\u52A8\u5316\u516C\u53F8")},
    };
    constexpr int kStrip = 70; // the light strip below the picture's band
    constexpr int kSide = 4;   // no ink this near a side
    for (const auto& row : rows) {
        SCOPED_TRACE("language " + std::to_string(row.language));
        test::ScopedGuiLanguage language(row.language);
        const wxImage bare = SplashPicture("", "");
        const wxImage named = SplashPicture(row.owner, row.organization);
        ASSERT_TRUE(bare.IsOk() && named.IsOk());
        ASSERT_EQ(bare.GetSize(), named.GetSize());
        const int w = bare.GetWidth(), h = bare.GetHeight();
        int inked = 0, left = w, right = -1, top = h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (bare.GetRed(x, y) != named.GetRed(x, y) ||
                    bare.GetGreen(x, y) != named.GetGreen(x, y) ||
                    bare.GetBlue(x, y) != named.GetBlue(x, y)) {
                    ++inked;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                }
        ASSERT_GT(inked, 0) << "no names drawn";
        EXPECT_GE(left, kSide) << "the names run past the left side";
        EXPECT_LT(right, w - kSide) << "the names run past the right side";
        EXPECT_GE(top, h - kStrip) << "the names run into the picture's band";
        // Both names are there: the ink reaches well across the picture.
        EXPECT_GT(right - left, w / 2);
    }
}

TEST_F(StartUpTest, CommandLineFileOpensWithoutSplashOrChooser) {
    const std::string file = SavedFile("plant.qv");
    test::DialogScript script; // any dialog would fail the test
    ASSERT_TRUE(app.StartUp({file}));
    EXPECT_EQ(app.startChoice, kStartCommandLineFile);
    EXPECT_EQ(app.MainFrame()->GetTitle(), "plant.qv - Quorvelis");
    EXPECT_TRUE(app.MainFrame()->IsShown());
    EXPECT_EQ(app.Document()->PathName(), file);
    ASSERT_FALSE(app.Recent().Paths().empty());
    EXPECT_EQ(app.Recent().Paths()[0], file);
    EXPECT_EQ(app.languageIndex, kLangJapanese); // first run
    EXPECT_EQ(*app.Profile().ReadText("Settings", "Language"), L"Japanese");
    EXPECT_TRUE(script.seen.empty());
}

// A settings file whose name has no extension opens under that name.
TEST_F(StartUpTest, CommandLineFileWithoutAnExtensionOpensAsNamed) {
    const std::string file = SavedFile("plant");
    test::DialogScript none;
    ASSERT_TRUE(app.StartUp({file}));
    EXPECT_EQ(app.Document()->PathName(), file);
    EXPECT_EQ(app.MainFrame()->GetTitle(), "plant - Quorvelis");
}

// A file whose name begins with a dash opens, named after "--" or not.
TEST_F(StartUpTest, CommandLineFileNamedWithADashOpens) {
    const std::string file = SavedFile("-dash.qv");
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--", "-dash.qv"}, std::vector<std::string>{"-dash.qv"}}) {
        test::DialogScript none;
        EXPECT_TRUE(app.StartUp(args));
        EXPECT_EQ(app.Document() ? app.Document()->PathName() : "", file) << args[0];
        EXPECT_TRUE(none.seen.empty());
        app.Reset();
    }
    ASSERT_EQ(chdir(here), 0);
}

// Settings kept when the last session ended without the user are offered
// before anything else, with or without a file named on the command line:
// Yes (the default) opens them, changed, under their file, instead of the
// file named or the splash and the chooser, and so do Escape and the close
// box, which must not lose them; the title says they are recovered and not
// saved, and their copy stays until they are. No drops them, and their
// copy, and start-up goes on. A damaged copy is said so, set aside, and
// start-up goes on as without it.
TEST_F(StartUpTest, SettingsKeptByTheLastSessionAreOfferedFirst) {
    constexpr unsigned kStrOpenRecovered = 47451, kStrRecoveryDamaged = 47452;
    constexpr unsigned kStrRecoveredTitle = 47478;
    const std::string folder = RecoveryFolder();
    const std::string copy = folder + "/" + OwnRecoveryCopyName();
    ASSERT_EQ(folder, std::string(std::getenv("XDG_STATE_HOME")) + "/quorvelis");
    const std::string kept = SavedFile("kept.qv");
    const std::string named = SavedFile("named.qv");
    CQuorvelDoc changed(932);
    ASSERT_EQ(changed.LoadSettingsFile(kept), 0);
    changed.Blocks().unit.SetU8(1, 'k');
    struct Case {
        const char* what;
        bool damaged;
        bool withFile;
        std::function<void(test::DialogScript&)> answer;
        bool opened;
    };
    const Case cases[] = {
        {"Enter opens them, no splash and no chooser", false, false,
         [](test::DialogScript& s) { s.ThenPress(WXK_RETURN); }, true},
        {"Yes opens them instead of the file named", false, true,
         [](test::DialogScript& s) { s.ThenClickOnScreen(wxID_YES); }, true},
        {"No drops them and the file named opens", false, true,
         [](test::DialogScript& s) { s.ThenClickOnScreen(wxID_NO); }, false},
        {"Escape opens them: only No drops them", false, true,
         [](test::DialogScript& s) { s.ThenPress(WXK_ESCAPE); }, true},
        {"a damaged copy is said so", true, true,
         [](test::DialogScript& s) { s.ThenPress(WXK_RETURN); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScopedGuiLanguage english;
        ASSERT_EQ(WriteRecoveryCopy(changed, folder), 0);
        if (c.damaged) {
            ASSERT_EQ(truncate(copy.c_str(), 1000), 0);
        }
        test::DialogScript script;
        c.answer(script);
        ASSERT_TRUE(
            app.StartUp(c.withFile ? std::vector<std::string>{named} : std::vector<std::string>{}));
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_FALSE(script.messages.empty());
        const wxString first = wxString::FromUTF8(script.messages[0]);
        if (c.damaged) {
            EXPECT_EQ(first, wxString::Format(Res(kStrRecoveryDamaged),
                                              wxString::FromUTF8(copy + ".damaged")));
        } else {
            EXPECT_EQ(first, wxString::Format(Res(kStrOpenRecovered), wxString::FromUTF8(kept)));
            EXPECT_EQ(script.defaults[0], wxID_YES);
        }
        CQuorvelDoc& doc = *app.Document();
        if (c.opened) {
            EXPECT_EQ(doc.PathName(), kept);
            EXPECT_EQ(doc.Blocks().unit.U8(1), 'k');
            EXPECT_FALSE(doc.IsUnmodified());
            EXPECT_EQ(app.MainFrame()->GetTitle(),
                      wxString::Format(Res(kStrRecoveredTitle), "kept.qv") + " - Quorvelis");
            EXPECT_EQ(script.messages.size(), 1u) << "nothing else was shown";
        } else {
            EXPECT_NE(doc.PathName(), kept);
            EXPECT_EQ(doc.PathName(), c.withFile ? named : std::string());
            EXPECT_TRUE(doc.IsUnmodified());
        }
        EXPECT_EQ(access(copy.c_str(), F_OK) == 0, c.opened) << "the copy stays while open";
        EXPECT_EQ(access((copy + ".damaged").c_str(), F_OK) == 0, c.damaged);
        test::RemoveTree(folder);
        app.Document()->TakeSnapshot(kSnapshotSaved);
        app.Reset();
        test::RunPendingEvents();
        test::RemoveOwnProfile();
    }
}

// A user's Save As over a colleague's settings file in a team folder is
// written in place, since the file cannot be given back to its owner, and
// killed after its first chunk: the file is torn. The next start asks about
// the settings of that save, naming the file; Enter opens them. The title
// says they are recovered and not saved; Exit (Alt, F, X) asks, and Escape
// keeps the program open with their copy. Ctrl+S writes them into that
// file, which keeps its owner; the mark and the copy go, and Exit asks
// nothing.
TEST_F(StartUpTest, ASaveKilledWhileItWroteInPlaceStaysRecoveredUntilSaved) {
    if (!test::CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to meet a colleague's file";
    constexpr unsigned kStrOpenCutShortSave = 48302, kStrSaveChanges = 20380;
    constexpr unsigned kStrRecoveredTitle = 47478;
    constexpr uid_t kColleague = 4712;
    constexpr gid_t kTeam = 4713;
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    const std::string team = dir + "/team";
    ASSERT_EQ(mkdir(team.c_str(), 0775), 0);
    ASSERT_EQ(chown(team.c_str(), 0, kTeam), 0);
    const std::string file = team + "/team.qv";
    CQuorvelDoc theirs(932);
    theirs.Blocks().unit.SetU8(1, 'C');
    ASSERT_EQ(theirs.SaveSettingsFile(file), 0);
    ASSERT_EQ(chown(file.c_str(), kColleague, kTeam), 0);
    ASSERT_EQ(chmod(file.c_str(), 0664), 0);
    const std::vector<uint8_t> old = ReadAll(file);
    CQuorvelDoc mine(932);
    mine.Blocks().unit.SetU8(1, 'P');
    const std::string plant = dir + "/plant.qv";
    ASSERT_EQ(mine.SaveSettingsFile(plant), 0);

    pid_t saver = fork();
    if (saver == 0) {
        // A user's program: it cannot give a file to someone else.
        if (!WithoutChown())
            _exit(2);
        CQuorvelDoc doc(932);
        if (doc.LoadSettingsFile(plant) != 0)
            _exit(3);
        ReplaceOptions options;
        options.onStep = [](ReplaceStep step) {
            if (step == ReplaceStep::WroteInPlace)
                raise(SIGKILL);
        };
        doc.SaveSettingsFile(file, options);
        _exit(4);
    }
    ASSERT_GT(saver, 0);
    int status = 0;
    ASSERT_EQ(waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the save was not written in place: " << status;
    ASSERT_NE(ReadAll(file), old);
    const std::string folder = RecoveryFolder();
    ASSERT_EQ(RecoveryCopiesIn(folder).size(), 1u);
    const std::string copy = RecoveryCopiesIn(folder)[0];

    test::DialogScript script;
    script.ThenPress(WXK_RETURN);
    ASSERT_TRUE(app.StartUp({}));
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(wxString::FromUTF8(script.messages[0]),
              wxString::Format(Res(kStrOpenCutShortSave), wxString::FromUTF8(file)));
    CMainFrame& frame = *app.MainFrame();
    const wxString recoveredTitle =
        wxString::Format(Res(kStrRecoveredTitle), "team.qv") + " - Quorvelis";
    EXPECT_EQ(frame.GetTitle(), recoveredTitle);
    EXPECT_EQ(app.Document()->Blocks().unit.U8(1), 'P');
    EXPECT_EQ(access(copy.c_str(), F_OK), 0) << "the copy went as they were opened";

    script.ThenPress(WXK_ESCAPE);
    ExitByKeys(frame);
    ASSERT_TRUE(test::PumpUntil([&] { return script.Pending() == 0; })) << "Exit asked nothing";
    ASSERT_EQ(script.messages.size(), 2u);
    EXPECT_EQ(wxString::FromUTF8(script.messages[1]),
              wxString::Format(Res(kStrSaveChanges), "team.qv"));
    ASSERT_EQ(app.MainFrame(), &frame) << "Escape closed the program";
    EXPECT_EQ(access(copy.c_str(), F_OK), 0);

    ASSERT_TRUE(test::PumpUntil([&] { return HasKeys(frame); }));
    test::DisplayInput().Char('s', wxMOD_CONTROL);
    ASSERT_TRUE(test::PumpUntil([&] { return frame.GetTitle() == "team.qv - Quorvelis"; }))
        << frame.GetTitle();
    EXPECT_EQ(access(copy.c_str(), F_OK), -1) << "saved, the copy stays";
    CQuorvelDoc saved(932);
    ASSERT_EQ(saved.LoadSettingsFile(file), 0);
    EXPECT_EQ(saved.Blocks().unit.U8(1), 'P');
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kColleague);

    ExitByKeys(frame);
    EXPECT_TRUE(test::PumpUntil([&] { return app.MainFrame() == nullptr; }));
    EXPECT_EQ(script.messages.size(), 2u) << "Exit asked about saved settings";
}

// Two copies that cannot be read at one start: each is said so, with the
// name it was set aside under, and each is kept; none replaces the other
// nor one an earlier start set aside.
TEST_F(StartUpTest, EveryDamagedCopyIsSaidAndKeptAside) {
    constexpr unsigned kStrRecoveryDamaged = 47452;
    const std::string folder = RecoveryFolder();
    const std::string own = folder + "/" + OwnRecoveryCopyName();
    const std::string old = folder + "/" + kRecoveryFileName;
    const std::string named = SavedFile("named.qv");
    CQuorvelDoc changed(932);
    changed.Blocks().unit.SetU8(1, 'k');
    ASSERT_EQ(WriteRecoveryCopy(changed, folder), 0);
    ASSERT_EQ(truncate(own.c_str(), 1000), 0);
    {
        std::ofstream(old) << "cut";
        std::ofstream(old + ".damaged") << "earlier";
    }
    test::ScopedGuiLanguage english;
    test::DialogScript script;
    script.ThenPress(WXK_RETURN);
    script.ThenClickOnScreen(wxID_OK);
    ASSERT_TRUE(app.StartUp({named}));
    EXPECT_EQ(script.Pending(), 0u);
    std::vector<wxString> said;
    for (const std::string& m : script.messages)
        said.push_back(wxString::FromUTF8(m));
    std::sort(said.begin(), said.end());
    std::vector<wxString> expected;
    for (const std::string& keptAs : {own + ".damaged", old + ".damaged.2"})
        expected.push_back(wxString::Format(Res(kStrRecoveryDamaged), wxString::FromUTF8(keptAs)));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(said, expected);
    EXPECT_EQ(app.Document()->PathName(), named);
    auto text = [](const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(text(old + ".damaged"), "earlier");
    EXPECT_EQ(text(old + ".damaged.2"), "cut");
    EXPECT_EQ(text(own + ".damaged").size(), 1000u);
    test::RemoveTree(folder);
}

TEST_F(StartUpTest, FailedCommandLineFileShowsMessageThenChooserAndStaysUntitled) {
    const std::string missing = dir + "/gone.qv";
    test::DialogScript script;
    script.ThenEnd(wxID_OK);       // message 20283
    script.ThenClick(kIdStartNew); // the chooser again: new settings
    ASSERT_TRUE(app.StartUp({missing}));
    EXPECT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(app.Document()->IsUntitled()); // a later Save must not overwrite it
    EXPECT_NE(app.MainFrame()->GetTitle().Find(".qv - Quorvelis"), wxNOT_FOUND);
    EXPECT_EQ(app.MainFrame()->GetTitle().Find("gone"), wxNOT_FOUND);
}

TEST_F(StartUpTest, CancelInTheChooserEndsStartUp) {
    test::DialogScript script;
    script.ThenClick(wxID_CANCEL);
    PressKeyDuringSplash();
    EXPECT_FALSE(app.StartUp({}));
    EXPECT_EQ(app.MainFrame(), nullptr);
}

TEST_F(StartUpTest, NewSettingsFromTheChooserAfterTheSplash) {
    test::DialogScript script;
    script.ThenClick(kIdStartNew);
    PressKeyDuringSplash();
    ASSERT_TRUE(app.StartUp({}));
    EXPECT_TRUE(app.Document()->IsUntitled());
    EXPECT_TRUE(app.Document()->IsUnmodified());
    EXPECT_EQ(app.MainFrame()->GetTitle(), wxString::FromUTF8("無題.qv - Quorvelis"));
}

TEST_F(StartUpTest, PlacementAndListWidthsAreStoredAtCloseAndAMinimisedOneIsNotRestored) {
    {
        WxProfileStore profile(WxProfileStore::DefaultPath());
        WindowPlacement p;
        p.showCmd = kShowMinimized;
        p.flags = 0;
        p.normal = {40, 50, 840, 650};
        SaveWindowPlacement(profile, p);
        profile.WriteNumber(kPlacementSection, "ShowCmd", 2);
    }
    const std::string file = SavedFile("a.qv");
    test::DialogScript script;
    ASSERT_TRUE(app.StartUp({file}));
    EXPECT_FALSE(app.MainFrame()->IsIconized());
    app.columnWidths[3][2] = 77;
    app.MainFrame()->Close();
    test::RunPendingEvents();
    EXPECT_EQ(*app.Profile().ReadNumber("ListStateInfo\\List3", "Column Width 02"), 77u);
    EXPECT_TRUE(app.Profile().ReadNumber(kPlacementSection, "FrameWnd Normal left"));
    app.OnExit();
    EXPECT_FALSE(app.Profile().ReadNumber(kPlacementSection, "ShowCmd"));
}

} // namespace
} // namespace qv

namespace qv {
namespace {

TEST(MessageBoxTest, CaptionIconsAndAnswers) {
    struct {
        unsigned type;
        int pressed;
        int answer;
        long icon;
    } cases[] = {
        {kMbYesNo, wxID_YES, kIdYes, wxICON_EXCLAMATION},
        {kMbYesNo | kMbIconQuestion, wxID_NO, kIdNo, wxICON_QUESTION},
        {kMbOk | kMbIconInformation, wxID_OK, kIdOk, wxICON_INFORMATION},
        {kMbYesNoCancel, wxID_CANCEL, kIdCancel, wxICON_EXCLAMATION},
        {kMbAbortRetryIgnore, wxID_NO, kIdRetry, 0},
    };
    for (const auto& c : cases) {
        test::DialogScript script;
        long style = -1;
        wxString caption;
        script.Then([&](wxDialog* d) {
            auto* box = dynamic_cast<wxMessageDialogBase*>(d);
            style = box ? box->GetMessageDialogStyle() : -1;
            caption = d->GetTitle();
            return c.pressed;
        });
        EXPECT_EQ(ShowMessage(c.type, "text"), c.answer) << c.type;
        EXPECT_EQ(caption, "Quorvelis");
        const long icons = wxICON_EXCLAMATION | wxICON_QUESTION | wxICON_INFORMATION | wxICON_ERROR;
        EXPECT_EQ(style & icons, c.icon) << c.type;
    }
}

} // namespace
} // namespace qv
