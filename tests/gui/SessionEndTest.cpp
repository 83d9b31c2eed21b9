// The end of a session the user did not choose, on the program itself run
// as a process of its own: a logout or a shutdown sends SIGTERM or SIGHUP,
// or the display goes away. Unsaved settings (here: read from a simulated
// unit with the ribbon's keys) are kept as a whole copy in the state folder,
// and the next start offers them; without unsaved changes the program ends
// as Exit ends it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <unistd.h>

#include "app/core/LanguageProfile.h"
#include "app/core/WindowPlacement.h"
#include "document/RecoveryCopy.h"
#include "tests/core/DocFixtures.h"
#include "tests/core/FolderEntries.h"
#include "tests/gui/ProgramProcess.h"
#include "tests/gui/SimulatedUnit.h"
#include "tests/link/LinkFakes.h"
#include "ui/Messages.h"
#include "ui/WxProfileStore.h"

namespace qv {
namespace {

constexpr unsigned kStrConnectionTitle = 35401;

class SessionEndTest : public ::testing::Test {
protected:
    test::TempDir dir;
    unitsim::UnitSimulator sim;
    CQuorvelDoc unitDoc{932};
    std::string file = dir.File("plant.qv");
    std::string profile = dir.File("profile.ini");
    std::string folder = dir.File("state/quorvelis");
    std::string copy = folder + "/" + kRecoveryFileName;
    std::string mainTitle = "plant.qv - Quorvelis";
    int starts = 0;

    // A saved settings file, and a unit with other settings that the
    // program's profile points at.
    void SetUp() override {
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
    }
    void TearDown() override { sim.Stop(); }

    std::unique_ptr<test::ProgramProcess> Start(const std::string& display) {
        return std::make_unique<test::ProgramProcess>(
            std::vector<std::string>{file},
            std::map<std::string, std::string>{{"QV_PROFILE", profile},
                                               {"XDG_STATE_HOME", dir.File("state")},
                                               {"DISPLAY", display}},
            dir.File("program" + std::to_string(++starts) + ".log"));
    }
    // What the program shows, for a failure's message.
    static std::string Shown(test::DisplayHand& hand, const test::ProgramProcess& program) {
        std::string titles = "windows:";
        for (const std::string& title : hand.TitlesOf(program.Pid()))
            titles += " [" + title + "]";
        return titles + "\n" + program.Log();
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

    // The copy is whole, alone in its folder, and holds the unit's settings
    // as unsaved changes of plant.qv.
    void ExpectTheReadSettingsKept(const test::ProgramProcess& program) {
        EXPECT_EQ(test::FolderEntries(folder), std::vector<std::string>{kRecoveryFileName})
            << "nothing half written beside it";
        RecoveredSettings kept;
        ASSERT_EQ(ReadRecoveryCopy(folder, kept), RecoveryRead::Ok) << program.Log();
        EXPECT_EQ(
            std::vector<uint8_t>(kept.live->raw(), kept.live->raw() + kBlocksSize),
            std::vector<uint8_t>(unitDoc.Blocks().raw(), unitDoc.Blocks().raw() + kBlocksSize));
        EXPECT_EQ(kept.saved->unit.U8(0), 'B') << "the saved state is the file's";
        EXPECT_EQ(kept.path, file);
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
    hand.Press("Return");
    ASSERT_NE(hand.AwaitWindow(program->Pid(), mainTitle), 0u) << program->Log();
    EXPECT_EQ(test::FolderEntries(folder), std::vector<std::string>{}) << "the copy is gone";
    // They count as changed: the next end keeps them again.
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

} // namespace
} // namespace qv
