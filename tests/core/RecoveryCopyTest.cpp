// The copy of unsaved settings that the end of a session keeps: where it
// lives, what it holds, that it is never seen half written (not even when a
// second signal comes during the write), and how the next start offers it
// once and sets a damaged one aside.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "app/core/SessionSignals.h"
#include "document/RecoveryCopy.h"
#include "tests/core/ChildProcess.h"
#include "tests/core/DocFixtures.h"
#include "tests/core/FolderEntries.h"

namespace qv {
namespace {

std::vector<uint8_t> Bytes(const ImageBlocks& blocks) {
    return std::vector<uint8_t>(blocks.raw(), blocks.raw() + kBlocksSize);
}

class ScriptedRecovery : public RecoveryQuestions {
public:
    explicit ScriptedRecovery(bool answer = false) : answer_(answer) {}
    bool AskOpenRecovered(const std::string& path) override {
        asked.push_back(path);
        return answer_;
    }
    void TellRecoveryDamaged(const std::string& keptAs) override { damaged.push_back(keptAs); }
    std::vector<std::string> asked;
    std::vector<std::string> damaged;

private:
    bool answer_;
};

class RecoveryCopy : public ::testing::Test {
protected:
    test::FixedClock clock;
    test::FixedUser user;
    test::TempDir dir;
    CQuorvelDoc doc{kCodePageJapanese, clock, user};
    std::string folder = dir.File("state/quorvelis");
    std::string copy = folder + "/" + kRecoveryFileName;

    // The document opened from plant.qv, then changed, with a recipient
    // whose address must not stand in the copy as plain text.
    void SetUp() override {
        ASSERT_EQ(doc.SaveSettingsFile(dir.File("plant.qv")), 0);
        ASSERT_EQ(doc.LoadSettingsFile(dir.File("plant.qv")), 0);
        Change('x');
    }
    void Change(char name) {
        doc.Blocks().unit.SetU8(1, static_cast<uint8_t>(name));
        doc.Blocks().users[0].SetAscii(user::kAddress, user::kAddressWidth, "alice@example.org");
    }
    // The settings a fresh document shows once it took the copy.
    std::unique_ptr<CQuorvelDoc> Reopened() {
        RecoveredSettings kept;
        EXPECT_EQ(ReadRecoveryCopy(folder, kept), RecoveryRead::Ok);
        auto reopened = std::make_unique<CQuorvelDoc>(kCodePageJapanese, clock, user);
        kept.OpenIn(*reopened);
        return reopened;
    }
};

TEST(RecoveryFolder, IsTheStateHomeOrTheStateFolderInTheHomeFolder) {
    struct Row {
        const char* stateHome;
        const char* home;
        const char* folder;
    } rows[] = {
        {"/var/state", "/home/hana", "/var/state/quorvelis"},
        {nullptr, "/home/hana", "/home/hana/.local/state/quorvelis"},
        {"", "/home/hana", "/home/hana/.local/state/quorvelis"},
        // A relative path in the variable is to be ignored.
        {"state", "/home/hana", "/home/hana/.local/state/quorvelis"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(RecoveryFolderFor(row.stateHome, row.home), row.folder)
            << (row.stateHome ? row.stateHome : "(unset)");
}

TEST_F(RecoveryCopy, KeepsTheSettingsTheirSavedStateAndTheirFile) {
    ASSERT_EQ(WriteRecoveryCopy(doc, folder), 0);
    EXPECT_EQ(test::FolderEntries(folder), std::vector<std::string>{kRecoveryFileName});
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the folder is the user's alone";
    const std::vector<uint8_t> bytes = test::ReadBytes(copy);
    const std::string address = "alice@example.org";
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), address.begin(), address.end()), bytes.end());

    const auto reopened = Reopened();
    EXPECT_EQ(Bytes(reopened->Blocks()), Bytes(doc.Blocks()));
    EXPECT_EQ(Bytes(reopened->SavedBlocks()), Bytes(doc.SavedBlocks()));
    EXPECT_FALSE(reopened->IsUnmodified());
    EXPECT_EQ(reopened->PathName(), dir.File("plant.qv"));
    EXPECT_EQ(reopened->PathStamp(), doc.PathStamp());
    EXPECT_FALSE(reopened->FileChangedOnDisk());
    // Back to what was saved, the settings count as unchanged again.
    reopened->Blocks() = reopened->SavedBlocks();
    EXPECT_TRUE(reopened->IsUnmodified());

    // Settings without a file come back without one.
    doc.SetPathName("", false);
    ASSERT_EQ(WriteRecoveryCopy(doc, folder), 0);
    const auto untitled = Reopened();
    EXPECT_TRUE(untitled->IsUntitled());
    EXPECT_FALSE(untitled->PathStamp().known);
    EXPECT_EQ(Bytes(untitled->Blocks()), Bytes(doc.Blocks()));
}

TEST_F(RecoveryCopy, NothingIsKeptWithoutUnsavedChanges) {
    doc.TakeSnapshot(kSnapshotSaved);
    EXPECT_EQ(WriteRecoveryCopy(doc, folder), 0);
    EXPECT_EQ(test::FolderEntries(dir.File("state")), std::vector<std::string>{});
}

TEST_F(RecoveryCopy, ANewCopyReplacesTheOldOneWholeAndNothingElseIsLeft) {
    ASSERT_EQ(WriteRecoveryCopy(doc, folder), 0);
    Change('y');
    for (bool unnamed : {true, false}) {
        ReplaceOptions options;
        options.unnamedTemporary = unnamed;
        ASSERT_EQ(WriteRecoveryCopy(doc, folder, options), 0);
        EXPECT_EQ(Reopened()->Blocks().unit.U8(1), 'y');
        EXPECT_EQ(test::FolderEntries(folder), std::vector<std::string>{kRecoveryFileName});
    }
    // A folder that cannot be made is an error, not a crash.
    test::WriteBytes(dir.File("file"), {1});
    EXPECT_EQ(WriteRecoveryCopy(doc, dir.File("file/quorvelis")), ENOTDIR);
}

// The end of a session may bring a second SIGTERM or SIGHUP while the copy
// is written (a logout that gives up waiting): it ends the program only
// once the copy is whole. A kill that cannot wait leaves the older copy, or
// none, but never a part of one.
TEST_F(RecoveryCopy, ASecondSignalDuringTheWriteComesOnlyOnceTheCopyIsWhole) {
    struct Row {
        int signal;
        ReplaceStep step;
    } rows[] = {
        {SIGTERM, ReplaceStep::Created}, {SIGTERM, ReplaceStep::Wrote},
        {SIGHUP, ReplaceStep::Synced},   {SIGTERM, ReplaceStep::Named},
        {SIGKILL, ReplaceStep::Created}, {SIGKILL, ReplaceStep::Wrote},
        {SIGKILL, ReplaceStep::Synced},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("signal " + std::to_string(row.signal) + " at step " +
                     std::to_string(static_cast<int>(row.step)));
        for (bool older : {false, true}) {
            std::system(("rm -rf '" + folder + "'").c_str());
            Change('o');
            if (older)
                ASSERT_EQ(WriteRecoveryCopy(doc, folder), 0);
            Change('n');
            const test::ChildEnd end = test::RunInChild([&] {
                // The signals' default action: they end the process.
                std::signal(SIGTERM, SIG_DFL);
                std::signal(SIGHUP, SIG_DFL);
                ReplaceOptions options;
                options.onStep = [&](ReplaceStep step) {
                    if (step == row.step)
                        std::raise(row.signal);
                };
                WriteRecoveryCopy(doc, folder, options);
                return 0;
            });
            ASSERT_TRUE(end.finished);
            EXPECT_EQ(end.signal, row.signal);
            RecoveredSettings kept;
            const RecoveryRead read = ReadRecoveryCopy(folder, kept);
            if (row.signal != SIGKILL) {
                ASSERT_EQ(read, RecoveryRead::Ok);
                EXPECT_EQ(kept.live->unit.U8(1), 'n');
            } else if (older) {
                ASSERT_EQ(read, RecoveryRead::Ok);
                EXPECT_EQ(kept.live->unit.U8(1), 'o');
            } else {
                EXPECT_EQ(read, RecoveryRead::None);
            }
            // A named temporary left by the kill goes with the next write.
            ASSERT_EQ(WriteRecoveryCopy(doc, folder), 0);
            EXPECT_EQ(test::FolderEntries(folder), std::vector<std::string>{kRecoveryFileName});
        }
    }
}

TEST_F(RecoveryCopy, TheNextStartOffersItOnceWhateverTheAnswer) {
    for (bool answer : {true, false}) {
        ASSERT_EQ(WriteRecoveryCopy(doc, folder), 0);
        ScriptedRecovery ask(answer);
        const std::unique_ptr<RecoveredSettings> kept = OfferRecoveryCopy(folder, ask);
        EXPECT_EQ(ask.asked, std::vector<std::string>{dir.File("plant.qv")});
        EXPECT_TRUE(ask.damaged.empty());
        EXPECT_EQ(kept != nullptr, answer);
        if (kept)
            EXPECT_EQ(Bytes(*kept->live), Bytes(doc.Blocks()));
        EXPECT_EQ(test::FolderEntries(folder), std::vector<std::string>{}) << answer;
    }
    // Without a copy nothing is asked.
    ScriptedRecovery ask(true);
    EXPECT_EQ(OfferRecoveryCopy(folder, ask), nullptr);
    EXPECT_EQ(OfferRecoveryCopy(dir.File("no/such/folder"), ask), nullptr);
    EXPECT_TRUE(ask.asked.empty());
    EXPECT_TRUE(ask.damaged.empty());
}

TEST_F(RecoveryCopy, ADamagedCopyIsSetAsideAndNeverOffered) {
    ASSERT_EQ(WriteRecoveryCopy(doc, folder), 0);
    const std::vector<uint8_t> whole = test::ReadBytes(copy);
    const size_t pathLengthAt = 8;
    struct Row {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage; // null: a folder at its name
    } rows[] = {
        {"cut short by one byte", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"cut short at the half", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }},
        {"one byte too many", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"a byte of the settings changed", [](std::vector<uint8_t>& b) { b[1000] ^= 0x20; }},
        {"a byte of the path changed", [](std::vector<uint8_t>& b) { b[b.size() - 9] ^= 1; }},
        {"not a copy at all", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
        {"a path longer than any path",
         [&](std::vector<uint8_t>& b) { b[pathLengthAt + 3] = 0x7F; }},
        {"a folder", nullptr},
    };
    const std::string aside = copy + kDamagedRecoverySuffix;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::system(("rm -rf '" + copy + "' '" + aside + "'").c_str());
        std::vector<uint8_t> bytes = whole;
        if (row.damage) {
            row.damage(bytes);
            test::WriteBytes(copy, bytes);
        } else {
            ASSERT_EQ(mkdir(copy.c_str(), 0700), 0);
        }
        RecoveredSettings kept;
        EXPECT_EQ(ReadRecoveryCopy(folder, kept), RecoveryRead::Damaged);
        ScriptedRecovery ask(true);
        EXPECT_EQ(OfferRecoveryCopy(folder, ask), nullptr);
        EXPECT_TRUE(ask.asked.empty());
        EXPECT_EQ(ask.damaged, std::vector<std::string>{aside});
        EXPECT_EQ(
            test::FolderEntries(folder),
            std::vector<std::string>{std::string(kRecoveryFileName) + kDamagedRecoverySuffix});
        if (row.damage)
            EXPECT_EQ(test::ReadBytes(aside), bytes) << "kept as it was";
        // The next start goes on as without a copy.
        EXPECT_EQ(OfferRecoveryCopy(folder, ask), nullptr);
        EXPECT_EQ(ask.damaged.size(), 1u);
    }
}

// The signal handler only notes the signal; the program ends its session
// from the event loop.
TEST(SessionSignalsTest, SigtermAndSighupAreNotedInsteadOfEndingTheProcess) {
    const test::ChildEnd end = test::RunInChild([] {
        if (SessionSignals::Install() < 0)
            return 10;
        if (SessionSignals::Take() != 0)
            return 11;
        std::raise(SIGHUP);
        std::raise(SIGTERM);
        if (SessionSignals::Take() != SIGTERM)
            return 12;
        if (SessionSignals::Take() != 0)
            return 13;
        std::raise(SIGHUP);
        return SessionSignals::Take() == SIGHUP ? 0 : 14;
    });
    ASSERT_TRUE(end.finished);
    EXPECT_EQ(end.signal, 0);
    EXPECT_EQ(end.exitCode, 0);
}

} // namespace
} // namespace qv
