// The end of a session the user did not choose, on the program itself run
// as a process of its own: a logout or a shutdown sends SIGTERM or SIGHUP,
// or the display goes away. Unsaved settings (here: read from a simulated
// unit with the ribbon's keys) are kept as a whole copy of each program in
// the state folder, or in the spare folder when that cannot be used, and
// the next start offers them; without unsaved changes the program ends as
// Exit ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/stattext.h>

#include "app/QuorvelApp.h"
#include "app/core/LanguageProfile.h"
#include "app/core/RecoveryNotice.h"
#include "app/core/WindowPlacement.h"
#include "document/RecoveryCopy.h"
#include "document/ResText.h"
#include "document/StringTable.h"
#include "platform/Utf8.h"
#include "tests/OwnFolders.h"
#include "tests/core/ChildProcess.h"
#include "tests/core/DocFixtures.h"
#include "tests/core/FolderEntries.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/ProgramProcess.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/SimulatedUnit.h"
#include "tests/link/LinkFakes.h"
#include "ui/Messages.h"
#include "ui/WxProfileStore.h"

namespace qv {
namespace {

constexpr unsigned kStrConnectionTitle = 35401;
constexpr unsigned kStrOpenRecovered = 47451;
constexpr unsigned kStrOpenRecoveredUntitled = 47471;
constexpr unsigned kStrRecoveredTitle = 47478;

using test::ScopedEnvironment;

class SessionEndTest : public ::testing::Test {
protected:
    test::TempDir dir;
    unitsim::UnitSimulator sim;
    CQuorvelDoc unitDoc{932};
    std::string file = dir.File("plant.qv");
    std::string profile = dir.File("profile.ini");
    std::string stateHome = dir.File("state");
    std::string folder = stateHome + "/quorvelis";
    std::string runtime = dir.File("runtime");
    // The usual state folder is the home folder's (GuiMain's own).
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    std::string mainTitle = "plant.qv - Quorvelis";
    int starts = 0;

    // A saved settings file, and a unit with other settings that the
    // program's profile points at.
    void SetUp() override {
        std::string why;
        if (!test::LoginFoldersCover::Possible(&why))
            GTEST_SKIP() << "the program would meet the login's own folders: " << why;
        CQuorvelDoc saved(932);
        ASSERT_EQ(saved.SaveSettingsFile(file), 0);
        unitDoc.Blocks().unit.SetU8(0, 'U');
        auto image = std::make_unique<TransferImage>();
        unitDoc.DocToImage(*image);
        sim.SetRunMode(false);
        sim.SetImage(std::vector<uint8_t>(image->begin(), image->end()));
        const uint16_t port = sim.StartTcp();
        ASSERT_NE(port, 0);
        WxProfileStore store(profile);
        GetLanguage(store); // as on the first start: Japanese
        test::WriteTcpProfile(store, port, 2000);
        store.Flush();
        ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    }
    void TearDown() override {
        sim.Stop();
        wxGetApp().Reset();
        test::RunPendingEvents();
    }

    std::unique_ptr<test::ProgramProcess> Start(const std::string& display,
                                                const std::string& settings = {}) {
        return std::make_unique<test::ProgramProcess>(
            std::vector<std::string>{settings.empty() ? file : settings},
            std::map<std::string, std::string>{{"QV_PROFILE", profile},
                                               {"XDG_STATE_HOME", stateHome},
                                               {"XDG_RUNTIME_DIR", runtime},
                                               {"HOME", home},
                                               {"DISPLAY", display}},
            dir.File("program" + std::to_string(++starts) + ".log"));
    }
    // The copy the program kept in the folder, or empty.
    static std::string CopyOf(const test::ProgramProcess& program, const std::string& in) {
        const std::string own = RecoveryCopyNameStart(program.Pid());
        for (const std::string& name : test::FolderEntries(in))
            if (name.rfind(own, 0) == 0)
                return in + "/" + name;
        return {};
    }
    // What the folder holds beside the note a running program keeps ready
    // for a session's end that finds no room.
    static std::vector<std::string> EntriesBesideItsNote(const std::string& in, pid_t program) {
        std::vector<std::string> names = test::FolderEntries(in);
        const std::string note = ReservedNoteName(program);
        names.erase(std::remove(names.begin(), names.end(), note), names.end());
        return names;
    }
    // What the program shows, for a failure's message.
    static std::string Shown(test::DisplayHand& hand, const test::ProgramProcess& program) {
        std::string titles = "windows:";
        for (const std::string& title : hand.TitlesOf(program.Pid()))
            titles += " [" + title + "]";
        return titles + "\n" + program.Log();
    }
    // The main window's title with recovered settings not saved yet, in the
    // language the program speaks on its first start.
    std::string RecoveredTitle() const {
        test::ScopedGuiLanguage japanese(kLangJapanese);
        return (wxString::Format(Res(kStrRecoveredTitle), "plant.qv") + " - Quorvelis")
            .utf8_string();
    }
    static std::string PoolDisplay() {
        const char* display = std::getenv("DISPLAY");
        return display ? display : "";
    }

    // The user's road to unsaved changes: the ribbon's key tips to "Read
    // from unit" (Alt, S, R), Enter in the connection dialog and on the
    // message that the read is done, unless that is to stay open. The
    // program speaks Japanese on its first start.
    void ReadFromTheUnit(test::DisplayHand& hand, const test::ProgramProcess& program,
                         bool closeTheMessage = true) {
        test::ScopedGuiLanguage japanese(kLangJapanese);
        const unsigned long main = hand.AwaitWindow(program.Pid(), mainTitle);
        ASSERT_NE(main, 0u) << Shown(hand, program);
        ASSERT_TRUE(hand.Focus(main));
        for (const char* key : {"Alt_L", "s", "r"})
            hand.Press(key);
        const unsigned long connection =
            hand.AwaitWindow(program.Pid(), Res(kStrConnectionTitle).utf8_string());
        ASSERT_NE(connection, 0u) << Shown(hand, program);
        ASSERT_TRUE(hand.Focus(connection));
        hand.Press("Return");
        const unsigned long done = hand.AwaitWindow(program.Pid(), "Quorvelis", true);
        ASSERT_NE(done, 0u) << Shown(hand, program);
        if (!closeTheMessage)
            return;
        ASSERT_TRUE(hand.Focus(done));
        hand.Press("Return");
        ASSERT_TRUE(hand.AwaitNoWindow(program.Pid(), "Quorvelis")) << Shown(hand, program);
    }

    // The program's copy is whole, with nothing half written beside it, and
    // holds the unit's settings as unsaved changes of their file.
    void ExpectTheReadSettingsKept(const test::ProgramProcess& program, const std::string& in = {},
                                   const std::string& settings = {}) {
        const std::string place = in.empty() ? folder : in;
        const std::string copy = CopyOf(program, place);
        ASSERT_FALSE(copy.empty()) << program.Log();
        EXPECT_EQ(RecoveryCopiesIn(place).size(), test::FolderEntries(place).size())
            << "nothing half written beside it";
        RecoveredSettings kept;
        ASSERT_EQ(ReadRecoveryCopy(copy, kept), RecoveryRead::Ok) << program.Log();
        EXPECT_EQ(
            std::vector<uint8_t>(kept.live->raw(), kept.live->raw() + kBlocksSize),
            std::vector<uint8_t>(unitDoc.Blocks().raw(), unitDoc.Blocks().raw() + kBlocksSize));
        EXPECT_EQ(kept.saved->unit.U8(0), 'B') << "the saved state is the file's";
        EXPECT_EQ(kept.path, settings.empty() ? file : settings);
        EXPECT_TRUE(kept.stamp.known);
    }
};

TEST_F(SessionEndTest, SigtermKeepsUnsavedSettingsThatTheNextStartOffersAndOpens) {
    test::DisplayHand hand(PoolDisplay());
    ASSERT_TRUE(hand.Ok());
    {
        const auto program = Start(PoolDisplay());
        ReadFromTheUnit(hand, *program);
        if (HasFatalFailure())
            return;
        program->Signal(SIGTERM);
        ASSERT_TRUE(program->AwaitEnd());
        EXPECT_EQ(program->ExitCode(), 0) << program->Log();
        ExpectTheReadSettingsKept(*program);
    }
    EXPECT_NE(test::ReadBytes(file).at(64), 'U') << "the file stays as saved";

    // The next start asks first; Enter (Yes) opens the settings under their file.
    const auto program = Start(PoolDisplay());
    const unsigned long question = hand.AwaitWindow(program->Pid(), "Quorvelis", true);
    ASSERT_NE(question, 0u) << program->Log();
    EXPECT_EQ(hand.TitlesOf(program->Pid()), std::vector<std::string>{"Quorvelis"})
        << "before the main window";
    ASSERT_TRUE(hand.Focus(question));
    const std::vector<std::string> kept = RecoveryCopiesIn(folder);
    hand.Press("Return");
    ASSERT_NE(hand.AwaitWindow(program->Pid(), RecoveredTitle()), 0u) << Shown(hand, *program);
    EXPECT_EQ(RecoveryCopiesIn(folder), kept) << "the copy stays until they are saved";
    // They count as changed: the next end keeps them again, in its own copy.
    program->Signal(SIGTERM);
    ASSERT_TRUE(program->AwaitEnd());
    EXPECT_EQ(program->ExitCode(), 0) << program->Log();
    ExpectTheReadSettingsKept(*program);
}

TEST_F(SessionEndTest, WithoutUnsavedChangesSigtermEndsAsExitDoes) {
    test::DisplayHand hand(PoolDisplay());
    ASSERT_TRUE(hand.Ok());
    const auto program = Start(PoolDisplay());
    ASSERT_NE(hand.AwaitWindow(program->Pid(), mainTitle), 0u) << program->Log();
    program->Signal(SIGTERM);
    ASSERT_TRUE(program->AwaitEnd());
    EXPECT_EQ(program->ExitCode(), 0) << program->Log();
    EXPECT_EQ(test::FolderEntries(dir.File("state")), std::vector<std::string>{});
    // The window's placement and the lists' widths are stored, as at Exit.
    WxProfileStore stored(profile);
    EXPECT_TRUE(stored.ReadNumber(kPlacementSection, "FrameWnd showCmd"));
    EXPECT_FALSE(stored.ReadNumber(kPlacementSection, "ShowCmd"));
    EXPECT_TRUE(stored.ReadNumber("ListStateInfo\\List0", "Column Width 00"));
}

// The session ends while a message is still open, and a second signal
// follows right after the first (a logout that gives up waiting): the copy
// is whole all the same.
TEST_F(SessionEndTest, SighupWithAMessageOpenAndASecondSignalKeepAWholeCopy) {
    test::DisplayHand hand(PoolDisplay());
    ASSERT_TRUE(hand.Ok());
    const auto program = Start(PoolDisplay());
    ReadFromTheUnit(hand, *program, false);
    if (HasFatalFailure())
        return;
    program->Signal(SIGHUP);
    program->Signal(SIGTERM);
    ASSERT_TRUE(program->AwaitEnd());
    EXPECT_EQ(program->ExitCode(), 0) << program->Log();
    ExpectTheReadSettingsKept(*program);
}

TEST_F(SessionEndTest, TheLossOfTheDisplayKeepsUnsavedSettings) {
    test::OwnDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "no display of the test's own";
    const auto program = Start(display.Name());
    {
        test::DisplayHand hand(display.Name());
        ASSERT_TRUE(hand.Ok());
        ReadFromTheUnit(hand, *program);
        if (HasFatalFailure())
            return;
    } // the test's own connection goes before the display
    display.TakeAway();
    ASSERT_TRUE(program->AwaitEnd());
    EXPECT_EQ(program->EndSignal(), 0) << program->Log();
    EXPECT_NE(program->ExitCode(), 0) << "the display's end is no clean end";
    ExpectTheReadSettingsKept(*program);
}

// A logout ends two programs at once, each with unsaved changes to a
// plant.qv of its own folder: each keeps its copy. The next start offers
// both, each question naming its file's whole path; No drops the first and
// Yes opens the second.
TEST_F(SessionEndTest, TwoProgramsEndedTogetherKeepACopyEachAndTheNextStartOffersBoth) {
    test::DisplayHand hand(PoolDisplay());
    ASSERT_TRUE(hand.Ok());
    // The next start below is this process's own, so the programs keep
    // their copies where it looks for them.
    stateHome = std::getenv("XDG_STATE_HOME");
    folder = stateHome + "/quorvelis";
    test::RemoveTree(folder);
    std::vector<std::string> files;
    std::vector<std::unique_ptr<test::ProgramProcess>> programs;
    for (const char* place : {"north", "south"}) {
        ASSERT_EQ(mkdir(dir.File(place).c_str(), 0700), 0);
        files.push_back(dir.File(std::string(place) + "/plant.qv"));
        CQuorvelDoc saved(932);
        ASSERT_EQ(saved.SaveSettingsFile(files.back()), 0);
        programs.push_back(Start(PoolDisplay(), files.back()));
        ReadFromTheUnit(hand, *programs.back());
        if (HasFatalFailure())
            return;
    }
    for (const auto& program : programs)
        program->Signal(SIGTERM);
    // Both ended before the folder is read: the other may still be writing.
    for (const auto& program : programs) {
        ASSERT_TRUE(program->AwaitEnd());
        EXPECT_EQ(program->ExitCode(), 0) << program->Log();
    }
    for (size_t i = 0; i < programs.size(); ++i)
        ExpectTheReadSettingsKept(*programs[i], folder, files[i]);
    ASSERT_EQ(RecoveryCopiesIn(folder).size(), 2u);

    CQuorvelApp& app = wxGetApp();
    test::RemoveOwnProfile();
    test::ScopedGuiLanguage english;
    test::DialogScript script;
    script.ThenClickOnScreen(wxID_NO);
    script.ThenPress(WXK_RETURN);
    ASSERT_TRUE(app.StartUp({file}));
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(script.messages.size(), 2u);
    std::vector<std::string> asked;
    for (const std::string& path : files)
        for (size_t i = 0; i < script.messages.size(); ++i)
            if (wxString::FromUTF8(script.messages[i]) ==
                wxString::Format(Res(kStrOpenRecovered), wxString::FromUTF8(path)))
                asked.push_back(path);
    EXPECT_EQ(asked, files) << script.messages[0] << "\n" << script.messages[1];
    // The one the second question named is open, changed, under its file.
    const std::string second =
        wxString::FromUTF8(script.messages[1]).Contains(wxString::FromUTF8(files[0])) ? files[0]
                                                                                      : files[1];
    EXPECT_EQ(app.Document()->PathName(), second);
    EXPECT_FALSE(app.Document()->IsUnmodified());
    // The copy of the settings opened stays until they are saved.
    const std::string opened = app.Document()->RecoveredCopyPath();
    EXPECT_EQ(EntriesBesideItsNote(folder, getpid()),
              std::vector<std::string>{opened.substr(opened.rfind('/') + 1)});
    app.Document()->TakeSnapshot(kSnapshotSaved);
    test::RemoveOwnProfile();
    test::RemoveTree(folder);
}

// A file stands where the state folder should be. Start-up says so once,
// with the reason and the spare folder that takes the copies instead; the
// end of the session keeps the unsaved settings there, and the next start
// offers them from there.
TEST_F(SessionEndTest, AFileInThePlaceOfTheStateFolderSendsTheCopyToTheSpareFolder) {
    test::WriteBytes(dir.File("blocked"), {1});
    stateHome = dir.File("blocked");
    // The usual state folder, in the home folder, is blocked too: it would
    // take the copies before the spare folder.
    home = dir.File("blocked");
    const std::string spare = runtime + "/quorvelis";
    {
        // Said through this process's own start, where the text can be read.
        const ScopedEnvironment state("XDG_STATE_HOME", stateHome);
        const ScopedEnvironment blockedHome("HOME", home);
        const ScopedEnvironment spareHome("XDG_RUNTIME_DIR", runtime);
        CQuorvelApp& app = wxGetApp();
        test::RemoveOwnProfile();
        test::ScopedGuiLanguage english;
        for (int start = 0; start < 2; ++start) {
            test::DialogScript script;
            if (start == 0)
                script.ThenPress(WXK_RETURN);
            EXPECT_TRUE(app.StartUp({file}));
            EXPECT_EQ(script.Pending(), 0u);
            if (start == 0) {
                // In the language the program speaks.
                const wxString notice(
                    FormatResText(kMsgRecoveryKeptInRuntime,
                                  {Utf8ToWide(stateHome + "/quorvelis"),
                                   ResString(kStrFolderNotAFolder), Utf8ToWide(spare)}));
                ASSERT_EQ(script.messages.size(), 1u);
                EXPECT_EQ(wxString::FromUTF8(script.messages[0]), notice);
            } else {
                EXPECT_TRUE(script.messages.empty()) << "said once, not at every start";
            }
            app.Reset();
            test::RunPendingEvents();
        }
        test::RemoveOwnProfile();
    }
    struct stat st {};
    ASSERT_EQ(lstat(spare.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the spare folder is the user's alone";

    test::DisplayHand hand(PoolDisplay());
    ASSERT_TRUE(hand.Ok());
    {
        const auto program = Start(PoolDisplay());
        // The program's own profile has not heard of it yet.
        const unsigned long notice = hand.AwaitWindow(program->Pid(), "Quorvelis", true);
        ASSERT_NE(notice, 0u) << program->Log();
        ASSERT_TRUE(hand.Focus(notice));
        hand.Press("Return");
        ReadFromTheUnit(hand, *program);
        if (HasFatalFailure())
            return;
        program->Signal(SIGTERM);
        ASSERT_TRUE(program->AwaitEnd());
        EXPECT_EQ(program->ExitCode(), 0) << program->Log();
        ExpectTheReadSettingsKept(*program, spare);
    }
    // The next start asks about them first (nothing more is said about the
    // folder); Enter opens them.
    const auto program = Start(PoolDisplay());
    const unsigned long question = hand.AwaitWindow(program->Pid(), "Quorvelis", true);
    ASSERT_NE(question, 0u) << program->Log();
    ASSERT_TRUE(hand.Focus(question));
    const std::vector<std::string> kept = RecoveryCopiesIn(spare);
    hand.Press("Return");
    ASSERT_NE(hand.AwaitWindow(program->Pid(), RecoveredTitle()), 0u) << Shown(hand, *program);
    EXPECT_EQ(hand.TitlesOf(program->Pid()), std::vector<std::string>{RecoveredTitle()});
    EXPECT_EQ(RecoveryCopiesIn(spare), kept) << "the copy stays until they are saved";
}

// Settings never saved to a file are offered as such; a copy whose file
// has a path as long as the file system takes (3,782 bytes here) is asked
// about in a box that fits on the screen, its question and both answers
// shown. No drops it.
TEST_F(SessionEndTest, TheQuestionSaysNeverSavedAndFitsTheScreenWithALongPath) {
    const ScopedEnvironment state("XDG_STATE_HOME", stateHome);
    std::string longPath = dir.path();
    while (longPath.size() + 101 < 3782)
        longPath += "/" + std::string(99, 'd');
    longPath += "/" + std::string(3782 - longPath.size() - 4, 'p') + ".qv";
    ASSERT_EQ(longPath.size(), 3782u);
    test::FixedClock clock;
    test::FixedUser user;
    for (const std::string& path : {std::string(), longPath}) {
        CQuorvelDoc changed(932, clock, user);
        changed.Blocks().unit.SetU8(1, 'x');
        changed.SetPathName(path, false);
        ASSERT_EQ(WriteRecoveryCopy(changed, folder), 0);
        ASSERT_EQ(RecoveryCopiesIn(folder).size(), 1u);

        CQuorvelApp& app = wxGetApp();
        test::RemoveOwnProfile();
        test::ScopedGuiLanguage english;
        test::DialogScript script;
        script.Then([](wxDialog* box) {
            box->CallAfter([box] {
                EXPECT_TRUE(test::AwaitShown(box));
                const wxRect screen = wxDisplay(0u).GetGeometry();
                const wxRect shown = box->GetScreenRect();
                EXPECT_TRUE(screen.Contains(shown)) << "the box is off the screen";
                wxString text;
                for (wxWindow* child : box->GetChildren()) {
                    if (auto* label = wxDynamicCast(child, wxStaticText)) {
                        text += label->GetLabel();
                        const wxSize needs = label->GetBestSize();
                        const wxSize has = label->GetSize();
                        EXPECT_TRUE(needs.x <= has.x && needs.y <= has.y)
                            << "the text needs " << needs.x << "x" << needs.y << ", has " << has.x
                            << "x" << has.y;
                    }
                    if (child->IsShown()) {
                        EXPECT_TRUE(shown.Contains(child->GetScreenRect()))
                            << child->GetLabel() << " is cut off";
                    }
                }
                // The question's last line, in the language the program speaks;
                // the wrapping may have added or taken blanks.
                wxString asked = Res(kStrOpenRecoveredUntitled).AfterLast('\n');
                for (wxString* t : {&text, &asked})
                    for (const char* blank : {"\n", " "})
                        t->Replace(blank, "");
                EXPECT_TRUE(text.Contains(asked)) << text;
                EXPECT_TRUE(box->FindWindow(wxID_YES) && box->FindWindow(wxID_NO));
                box->EndModal(wxID_NO);
            });
            return wxID_NONE;
        });
        ASSERT_TRUE(app.StartUp({file}));
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_EQ(script.messages.size(), 1u);
        if (path.empty()) {
            EXPECT_EQ(wxString::FromUTF8(script.messages[0]), Res(kStrOpenRecoveredUntitled));
        }
        EXPECT_EQ(app.Document()->PathName(), file) << "No drops the kept settings";
        EXPECT_EQ(RecoveryCopiesIn(folder).size(), 0u);
        app.Reset();
        test::RunPendingEvents();
        test::RemoveOwnProfile();
    }
}

// A settings file named on the command line is opened by the bytes of its
// name, also where they are not UTF-8; the title shows what it can.
TEST_F(SessionEndTest, AFileNamedOnTheCommandLineOpensWhateverTheBytesOfItsName) {
    const std::string latin1 = dir.File("plant-\xe9.qv");
    ASSERT_EQ(std::rename(file.c_str(), latin1.c_str()), 0);
    test::DisplayHand hand(PoolDisplay());
    ASSERT_TRUE(hand.Ok());
    const auto program = Start(PoolDisplay(), latin1);
    ASSERT_NE(hand.AwaitWindow(program->Pid(), "plant-\xef\xbf\xbd.qv - Quorvelis"), 0u)
        << Shown(hand, *program);
    program->Signal(SIGTERM);
    ASSERT_TRUE(program->AwaitEnd());
    EXPECT_EQ(program->ExitCode(), 0) << program->Log();
}

} // namespace
} // namespace qv
