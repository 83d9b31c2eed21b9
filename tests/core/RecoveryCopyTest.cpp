// The copy of unsaved settings that the end of a session keeps: where it
// lives, what it holds, that it is never seen half written (not even when a
// second signal comes during the write), that every process keeps its own,
// and how the next start offers each once and sets damaged ones aside.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "app/core/SessionSignals.h"
#include "document/RecoveryCopy.h"
#include "platform/PrivateFolder.h"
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
    std::string copy = folder + "/" + OwnRecoveryCopyName();
    RecoveryPlaces places{folder, dir.File("spare")};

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
        EXPECT_EQ(ReadRecoveryCopy(copy, kept), RecoveryRead::Ok);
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

TEST(RecoveryFolder, TheSpareIsInTheRuntimeFolderElseOneOfTheUsersInTheTemporaryFolder) {
    struct Row {
        const char* runtime;
        const char* tmp;
        const char* folder;
    } rows[] = {
        {"/run/user/1000", "/var/tmp", "/run/user/1000/quorvelis"},
        {nullptr, nullptr, "/tmp/quorvelis-1000"},
        {"", "/var/tmp", "/var/tmp/quorvelis-1000"},
        {"run", "tmp", "/tmp/quorvelis-1000"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SpareRecoveryFolderFor(row.runtime, row.tmp, 1000), row.folder)
            << (row.runtime ? row.runtime : "(unset)");
}

// Every process names its copy for itself, so two programs that a logout
// ends together keep two copies.
TEST(RecoveryCopyName, IsTheProcesssOwnAndTheSameForEachWrite) {
    const std::string own = OwnRecoveryCopyName();
    EXPECT_EQ(OwnRecoveryCopyName(), own);
    EXPECT_EQ(own.rfind("recovery-" + std::to_string(getpid()) + "-", 0), 0u) << own;
    EXPECT_EQ(own.substr(own.size() - 4), ".qvr");
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const test::ChildEnd end = test::RunInChild([&] {
        const std::string child = OwnRecoveryCopyName();
        return write(pipeEnds[1], child.data(), child.size()) == static_cast<ssize_t>(child.size())
                   ? 0
                   : 1;
    });
    close(pipeEnds[1]);
    char text[128] = {};
    const ssize_t got = read(pipeEnds[0], text, sizeof text - 1);
    close(pipeEnds[0]);
    ASSERT_TRUE(end.finished);
    ASSERT_GT(got, 0);
    EXPECT_NE(std::string(text), own);
}

TEST_F(RecoveryCopy, KeepsTheSettingsTheirSavedStateAndTheirFile) {
    ASSERT_EQ(WriteRecoveryCopy(doc, folder), 0);
    EXPECT_EQ(test::FolderEntries(folder), std::vector<std::string>{OwnRecoveryCopyName()});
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
    // Recovered settings are in no file: even back to what was saved, they
    // count as changed until they are saved or dropped.
    reopened->Blocks() = reopened->SavedBlocks();
    EXPECT_FALSE(reopened->IsUnmodified());
    reopened->DropRecovered();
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
        EXPECT_EQ(test::FolderEntries(folder), std::vector<std::string>{OwnRecoveryCopyName()});
    }
    // A folder that cannot be made is an error, not a crash.
    test::WriteBytes(dir.File("file"), {1});
    EXPECT_EQ(WriteRecoveryCopy(doc, dir.File("file/quorvelis")), ENOTDIR);
}

// The end of a session may bring a second SIGTERM or SIGHUP while the copy
// is written (a logout that gives up waiting): it ends the program only
// once the copy is whole. A kill that cannot wait leaves the process's
// older copy, or none, but never a part of one; the temporary it leaves
// goes at the next start, while one whose writer still runs stays.
TEST_F(RecoveryCopy, ASecondSignalDuringTheWriteComesOnlyOnceTheCopyIsWhole) {
    struct Row {
        int signal;
        ReplaceStep step;
    } rows[] = {
        {SIGTERM, ReplaceStep::Created}, {SIGTERM, ReplaceStep::Wrote},
        {SIGHUP, ReplaceStep::Synced},   {SIGTERM, ReplaceStep::Named},
        {SIGKILL, ReplaceStep::Created}, {SIGKILL, ReplaceStep::Wrote},
        {SIGKILL, ReplaceStep::Synced},  {SIGKILL, ReplaceStep::Named},
    };
    const std::string running = "." + OwnRecoveryCopyName() + ".tmp";
    for (const Row& row : rows) {
        SCOPED_TRACE("signal " + std::to_string(row.signal) + " at step " +
                     std::to_string(static_cast<int>(row.step)));
        for (bool older : {false, true}) {
            std::system(("rm -rf '" + folder + "'").c_str());
            const test::ChildEnd end = test::RunInChild([&] {
                // The signals' default action: they end the process.
                std::signal(SIGTERM, SIG_DFL);
                std::signal(SIGHUP, SIG_DFL);
                Change('o');
                if (older && WriteRecoveryCopy(doc, folder) != 0)
                    return 1;
                Change('n');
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
            const std::vector<std::string> copies = RecoveryCopiesIn(folder);
            RecoveredSettings kept;
            if (row.signal != SIGKILL || older) {
                ASSERT_EQ(copies.size(), 1u);
                ASSERT_EQ(ReadRecoveryCopy(copies[0], kept), RecoveryRead::Ok);
                EXPECT_EQ(kept.live->unit.U8(1), row.signal != SIGKILL ? 'n' : 'o');
            } else {
                EXPECT_EQ(copies, std::vector<std::string>{});
            }
            // The next start: what a killed writer left goes with the copy.
            test::WriteBytes(folder + "/" + running, {1});
            ScriptedRecovery ask(false);
            EXPECT_EQ(OfferRecoveryCopies(places, ask), nullptr);
            EXPECT_EQ(test::FolderEntries(folder), std::vector<std::string>{running});
        }
    }
}

// No drops the copy. Yes opens it and keeps it, held: no other start offers
// it while its settings are open, and it goes once they are saved or dropped.
TEST_F(RecoveryCopy, TheNextStartOffersItOnceWhateverTheAnswer) {
    for (bool answer : {true, false}) {
        SCOPED_TRACE(answer ? "Yes" : "No");
        ASSERT_EQ(WriteRecoveryCopy(doc, folder), 0);
        ScriptedRecovery ask(answer);
        const std::unique_ptr<RecoveredSettings> kept = OfferRecoveryCopies(places, ask);
        EXPECT_EQ(ask.asked, std::vector<std::string>{dir.File("plant.qv")});
        EXPECT_TRUE(ask.damaged.empty());
        EXPECT_EQ(kept != nullptr, answer);
        if (kept) {
            EXPECT_EQ(Bytes(*kept->live), Bytes(doc.Blocks()));
            EXPECT_EQ(test::FolderEntries(folder), std::vector<std::string>{OwnRecoveryCopyName()});
            ScriptedRecovery another(true);
            EXPECT_EQ(OfferRecoveryCopies(places, another), nullptr);
            EXPECT_TRUE(another.asked.empty()) << "offered while another start holds it";
            kept->copy.Remove();
        }
        EXPECT_EQ(test::FolderEntries(folder), std::vector<std::string>{});
    }
    // Without a copy nothing is asked, nor where the folders are missing or
    // a file stands in their place.
    ScriptedRecovery ask(true);
    EXPECT_EQ(OfferRecoveryCopies(places, ask), nullptr);
    EXPECT_EQ(OfferRecoveryCopies({dir.File("no/such/folder"), dir.File("no/spare")}, ask),
              nullptr);
    test::WriteBytes(dir.File("file"), {1});
    EXPECT_EQ(OfferRecoveryCopies({dir.File("file"), dir.File("file/spare")}, ask), nullptr);
    EXPECT_TRUE(ask.asked.empty());
    EXPECT_TRUE(ask.damaged.empty());
}

// Two programs a logout ended, each with its own settings; a third kept its
// copy in the spare folder, and an older start left the single copy of old.
// They are offered one after another, the state folder's first, oldest
// first; No drops a copy and goes on, Yes opens one and leaves the copies
// not yet offered for the next start.
TEST_F(RecoveryCopy, EveryProgramsCopyIsOfferedInTurnAndYesKeepsTheRestForLater) {
    ASSERT_EQ(MakePrivateFolder(places.spare), 0);
    struct Writer {
        std::string path; // the settings' file
        std::string folder;
        char name;
    };
    const Writer writers[] = {
        {dir.File("one/plant.qv"), folder, '1'},
        {dir.File("two/plant.qv"), folder, '2'},
        {"", places.spare, '3'},
    };
    for (const Writer& w : writers) {
        const test::ChildEnd end = test::RunInChild([&] {
            doc.SetPathName(w.path, false);
            Change(w.name);
            return WriteRecoveryCopy(doc, w.folder);
        });
        ASSERT_TRUE(end.finished);
        ASSERT_EQ(end.exitCode, 0);
    }
    // Written seconds apart in that order, whatever the file system's clock grain.
    for (const std::string& place : {folder, places.spare})
        for (const std::string& kept : RecoveryCopiesIn(place)) {
            RecoveredSettings settings;
            ASSERT_EQ(ReadRecoveryCopy(kept, settings), RecoveryRead::Ok);
            const timespec written{1'700'000'000 + settings.live->unit.U8(1), 0};
            const timespec times[2] = {written, written};
            ASSERT_EQ(utimensat(AT_FDCWD, kept.c_str(), times, 0), 0);
        }
    // The single copy of an older start, the oldest of all.
    doc.SetPathName(dir.File("old.qv"), false);
    Change('0');
    ASSERT_EQ(WriteRecoveryCopy(doc, folder), 0);
    ASSERT_EQ(rename(copy.c_str(), (folder + "/" + kRecoveryFileName).c_str()), 0);
    const timespec oldest[2] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (folder + "/" + kRecoveryFileName).c_str(), oldest, 0), 0);
    ASSERT_EQ(RecoveryCopiesIn(folder).size(), 3u);

    class Answers : public ScriptedRecovery {
    public:
        std::vector<bool> script;
        bool AskOpenRecovered(const std::string& path) override {
            ScriptedRecovery::AskOpenRecovered(path);
            return script.at(asked.size() - 1);
        }
    };
    Answers first;
    first.script = {false, true};
    std::unique_ptr<RecoveredSettings> opened = OfferRecoveryCopies(places, first);
    EXPECT_EQ(first.asked,
              (std::vector<std::string>{dir.File("old.qv"), dir.File("one/plant.qv")}));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->live->unit.U8(1), '1');
    // The copy answered No is gone, the one opened stays while its settings
    // are open; the other two wait for the next start.
    EXPECT_EQ(RecoveryCopiesIn(folder).size(), 2u);
    EXPECT_EQ(RecoveryCopiesIn(places.spare).size(), 1u);
    opened->copy.Remove(); // saved
    EXPECT_EQ(RecoveryCopiesIn(folder).size(), 1u);

    Answers second;
    second.script = {false, true};
    opened = OfferRecoveryCopies(places, second);
    EXPECT_EQ(second.asked, (std::vector<std::string>{dir.File("two/plant.qv"), ""}));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->live->unit.U8(1), '3');
    EXPECT_TRUE(opened->path.empty()) << "settings that had no file come back without one";
    EXPECT_EQ(test::FolderEntries(folder), std::vector<std::string>{});
    opened->copy.Remove();
    EXPECT_EQ(test::FolderEntries(places.spare), std::vector<std::string>{});
}

// Recovered settings are in no file, whatever their saved state says: the
// settings of a save cut short (saved before under another name, so their
// saved state is what they hold) and a session's copy alike count as
// changed once opened, and their copy stays, held from other starts, until
// they are saved somewhere or dropped. A save that fails leaves it; the
// next end of the session keeps them, still a save cut short, in a copy of
// its own, and the older copy goes.
TEST_F(RecoveryCopy, RecoveredSettingsCountAsChangedAndKeepTheirCopyUntilSavedOrDropped) {
    const std::string team = dir.File("team.qv");
    struct Row {
        const char* what;
        bool cutShort; // else a session's copy
        std::function<void(CQuorvelDoc&)> then;
        bool copyStays; // the copy they were opened from
        bool stillRecovered;
        bool saved;
    } rows[] = {
        {"nothing done yet", true, [](CQuorvelDoc&) {}, true, true, false},
        {"saved to their file", true,
         [&](CQuorvelDoc& d) { EXPECT_EQ(d.SaveSettingsFile(d.PathName()), kFileOk); }, false,
         false, true},
        {"saved under another name", false,
         [&](CQuorvelDoc& d) { EXPECT_EQ(d.SaveSettingsFile(dir.File("other.qv")), kFileOk); },
         false, false, true},
        {"a save that fails", true,
         [&](CQuorvelDoc& d) { EXPECT_NE(d.SaveSettingsFile(dir.File("no/such.qv")), kFileOk); },
         true, true, false},
        {"dropped", false, [](CQuorvelDoc& d) { d.DropRecovered(); }, false, false, false},
        {"the session's end", true,
         [&](CQuorvelDoc& d) {
             const KeptRecovery kept = KeepRecoveryCopy(d, {dir.File("later"), places.spare});
             RecoveredSettings again;
             ASSERT_EQ(ReadRecoveryCopy(kept.path, again), RecoveryRead::Ok);
             EXPECT_TRUE(again.cutShortSave) << "still a save cut short";
             EXPECT_EQ(again.path, team);
             EXPECT_EQ(Bytes(*again.live), Bytes(d.Blocks()));
         },
         false, true, false},
    };
    char name = 'a';
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::system(("rm -rf '" + folder + "' '" + dir.File("later") + "'").c_str());
        Change(++name);
        if (row.cutShort) {
            doc.TakeSnapshot(kSnapshotSaved); // Save As of settings saved before
            ASSERT_EQ(KeepCutShortSave(doc, team, places).error, 0);
        } else {
            ASSERT_EQ(WriteRecoveryCopy(doc, folder), 0);
        }
        ScriptedRecovery yes(true);
        std::unique_ptr<RecoveredSettings> kept = OfferRecoveryCopies(places, yes);
        ASSERT_NE(kept, nullptr);
        CQuorvelDoc opened{kCodePageJapanese, clock, user};
        kept->OpenIn(opened);
        const std::string copy = opened.RecoveredCopyPath();
        EXPECT_FALSE(opened.IsUnmodified()) << "recovered settings count as saved";
        EXPECT_TRUE(opened.HoldsRecovered());
        EXPECT_EQ(opened.RecoveredFromCutShortSave(), row.cutShort);
        ASSERT_EQ(RecoveryCopiesIn(folder), std::vector<std::string>{copy})
            << "the copy went as it was opened";
        ScriptedRecovery another(true);
        EXPECT_EQ(OfferRecoveryCopies(places, another), nullptr);
        EXPECT_TRUE(another.asked.empty()) << "offered again while open";

        row.then(opened);
        EXPECT_EQ(access(copy.c_str(), F_OK) == 0, row.copyStays);
        EXPECT_EQ(opened.HoldsRecovered(), row.stillRecovered);
        if (row.saved) {
            EXPECT_TRUE(opened.IsUnmodified());
        }
        opened.DropRecovered();
    }
}

// Copies in a spare folder that is not the user's alone were not written by
// this program, or could have been changed by others: they are not taken.
TEST_F(RecoveryCopy, CopiesInASpareFolderOthersCouldReachAreNotOffered) {
    ASSERT_EQ(WriteRecoveryCopy(doc, places.spare), 0);
    ASSERT_EQ(chmod(places.spare.c_str(), 0777), 0);
    ScriptedRecovery ask(true);
    EXPECT_EQ(OfferRecoveryCopies(places, ask), nullptr);
    EXPECT_TRUE(ask.asked.empty());
    EXPECT_EQ(test::FolderEntries(places.spare), std::vector<std::string>{OwnRecoveryCopyName()});
    // A symbolic link to the user's own private folder is not taken either.
    ASSERT_EQ(chmod(places.spare.c_str(), 0700), 0);
    ASSERT_EQ(symlink(places.spare.c_str(), dir.File("link").c_str()), 0);
    EXPECT_EQ(OfferRecoveryCopies({folder, dir.File("link")}, ask), nullptr);
    EXPECT_TRUE(ask.asked.empty());
    EXPECT_NE(OfferRecoveryCopies(places, ask), nullptr);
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
        EXPECT_EQ(ReadRecoveryCopy(copy, kept), RecoveryRead::Damaged);
        ScriptedRecovery ask(true);
        EXPECT_EQ(OfferRecoveryCopies(places, ask), nullptr);
        EXPECT_TRUE(ask.asked.empty());
        EXPECT_EQ(ask.damaged, std::vector<std::string>{aside});
        EXPECT_EQ(test::FolderEntries(folder),
                  std::vector<std::string>{OwnRecoveryCopyName() + kDamagedRecoverySuffix});
        if (row.damage) {
            EXPECT_EQ(test::ReadBytes(aside), bytes) << "kept as it was";
        }
        // The next start goes on as without a copy.
        EXPECT_EQ(OfferRecoveryCopies(places, ask), nullptr);
        EXPECT_EQ(ask.damaged.size(), 1u);
    }
}

// Every damaged copy is kept, each under a name of its own: two at one
// start, and one under a name that an earlier damaged copy already took.
TEST_F(RecoveryCopy, EveryDamagedCopyIsKeptAsideNoneReplacesAnother) {
    const std::string old = folder + "/" + kRecoveryFileName;
    ASSERT_EQ(WriteRecoveryCopy(doc, folder), 0);
    test::WriteBytes(old, {'o', 'n', 'e'});
    test::WriteBytes(old + kDamagedRecoverySuffix, {'e', 'a', 'r', 'l', 'i', 'e', 'r'});
    test::WriteBytes(copy, {'t', 'w', 'o'});
    ScriptedRecovery ask(true);
    EXPECT_EQ(OfferRecoveryCopies(places, ask), nullptr);
    EXPECT_EQ(ask.damaged.size(), 2u);
    EXPECT_EQ(test::ReadBytes(old + kDamagedRecoverySuffix),
              (std::vector<uint8_t>{'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
    EXPECT_EQ(test::ReadBytes(old + kDamagedRecoverySuffix + ".2"),
              (std::vector<uint8_t>{'o', 'n', 'e'}));
    EXPECT_EQ(test::ReadBytes(copy + kDamagedRecoverySuffix),
              (std::vector<uint8_t>{'t', 'w', 'o'}));
    for (const std::string& keptAs : ask.damaged)
        EXPECT_EQ(access(keptAs.c_str(), F_OK), 0) << keptAs;
    EXPECT_EQ(RecoveryCopiesIn(folder), std::vector<std::string>{});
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
