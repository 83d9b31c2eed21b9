// Whose file a write may touch, and what a written file keeps: the folder a
// user chose is walked under the rule for links like every name below it;
// another user's file in a sticky folder never receives the user's bytes;
// a file written over in place is never left torn without the whole new
// settings kept; a replaced file carries exactly its own rights.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/QuorvelDoc.h"
#include "document/RecoveryCopy.h"
#include "online/FileBrowserModel.h"
#include "platform/FileReplace.h"
#include "platform/ProfileStore.h"
#include "platform/Utf8.h"
#include "tests/OwnFolders.h"
#include "tests/core/ChildProcess.h"
#include "tests/core/DocFixtures.h"
#include "tests/core/FileReplaceFixtures.h"
#include "tests/core/FolderEntries.h"
#include "tests/core/LanguageFixture.h"

namespace qv {
namespace {

// A team's folder in `dir`, which others may enter: `owner`'s, the shared
// group's, with `mode`.
void MakeTeamFolder(const test::TempDir& dir, uid_t owner, mode_t mode, std::string& team) {
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    team = dir.File("team");
    ASSERT_EQ(mkdir(team.c_str(), 0700), 0);
    ASSERT_EQ(chown(team.c_str(), owner, test::kSharedGroup), 0);
    ASSERT_EQ(chmod(team.c_str(), mode), 0);
}

// Another user makes the name the user chose as a download folder (or the
// folder of a save) a link to the user's private folder, in a sticky
// folder and in a group's folder: nothing there is written, and the
// profile does not remember the folder.
TEST(FileReplaceRights, AChosenFolderThatIsAnotherUsersLinkIsRefused) {
    if (!test::CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to meet another user's links";
    test::TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string priv = dir.File("private");
    ASSERT_EQ(mkdir(priv.c_str(), 0700), 0);
    const std::vector<uint8_t> kept = {'m', 'i', 'n', 'e'};
    for (const char* name : {"unit.csv", "plant.qv"})
        test::WriteBytes(priv + "/" + name, kept);
    for (const char* name : {"", "/unit.csv", "/plant.qv"})
        ASSERT_EQ(chown((priv + name).c_str(), test::kUserId, test::kUserId), 0);
    const std::string sticky = dir.File("tmp"), team = dir.File("team");
    ASSERT_EQ(mkdir(sticky.c_str(), 0777), 0);
    ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
    ASSERT_EQ(mkdir(team.c_str(), 0775), 0);
    ASSERT_EQ(chmod(team.c_str(), 0775), 0);
    ASSERT_EQ(chown(team.c_str(), 0, test::kSharedGroup), 0);
    test::FixedClock clock;
    test::FixedUser user;
    struct Row {
        const char* what;
        std::string shared;
        bool download; // else a save
    } rows[] = {
        {"a download into a sticky folder's link", sticky, true},
        {"a save into a sticky folder's link", sticky, false},
        {"a download into a group folder's link", team, true},
        {"a save into a group folder's link", team, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string dl = row.shared + "/dl";
        ASSERT_EQ(symlink(priv.c_str(), dl.c_str()), 0);
        ASSERT_EQ(lchown(dl.c_str(), test::kOtherUserId, test::kOtherUserId), 0);
        const test::ChildEnd end =
            test::RunAsUserInGroups(test::kUserId, {test::kSharedGroup}, [&] {
                if (row.download) {
                    MemoryProfile profile;
                    if (RememberDownloadFolder(profile, dl) ||
                        DownloadStartFolder(profile, "/") != "/")
                        return 80;
                    return test::Replace(dl + "/unit.csv", test::kUnitBytes, test::Within(dl)) ==
                                   EACCES
                               ? 0
                               : 81;
                }
                CQuorvelDoc doc{kCodePageJapanese, clock, user};
                const int rc = doc.SaveSettingsFile(dl + "/plant.qv");
                return rc == EACCES && doc.LastSaveFacts().refusedLink ? 0 : 82;
            });
        ASSERT_TRUE(end.finished);
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(test::ReadBytes(priv + "/unit.csv"), kept);
        EXPECT_EQ(test::ReadBytes(priv + "/plant.qv"), kept);
        EXPECT_EQ(test::FolderEntries(priv), (std::vector<std::string>{"plant.qv", "unit.csv"}));
        ASSERT_EQ(unlink(dl.c_str()), 0);
    }
}

// Recovery questions that note the cut-short save offered.
class NotedQuestions : public RecoveryQuestions {
public:
    bool AskOpenRecovered(const std::string&) override {
        ++plain;
        return false;
    }
    bool AskOpenCutShortSave(const std::string& path) override {
        cutShort.push_back(path);
        return true;
    }
    void TellRecoveryDamaged(const std::string&) override { ++damaged; }
    int plain = 0;
    int damaged = 0;
    std::vector<std::string> cutShort;
};

// A colleague's settings file in a team folder cannot be given back to its
// owner and is written over in place. Killed at each step of that write,
// the file holds the old bytes or the new ones whole, or the next start
// offers the whole new settings and says the save was cut short; opened,
// they count as not saved (though they were saved under another name
// before) and their copy stays until they are. Once the write is on disk,
// the file is exactly the new bytes (though they are shorter) and no copy
// is left.
TEST(FileReplaceRights, AKillDuringAnInPlaceSaveLeavesAWholeFileOrTheWholeSettings) {
    if (!test::CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to write as a colleague";
    test::TempDir dir;
    std::string team;
    ASSERT_NO_FATAL_FAILURE(MakeTeamFolder(dir, test::kUserId, 0775, team));
    test::FixedClock clock;
    test::FixedUser user;
    CQuorvelDoc doc{kCodePageJapanese, clock, user};
    doc.SetLoginFolders(test::OwnLoginFolders());
    doc.Blocks().raw()[1000] ^= 0x5a;
    doc.TakeSnapshot(kSnapshotSaved); // saved before, now Save As over the colleague's file
    const std::string expected = dir.File("expected.qv");
    CQuorvelDoc probe{kCodePageJapanese, clock, user};
    probe.Blocks() = doc.Blocks();
    ASSERT_EQ(probe.SaveSettingsFile(expected), kFileOk);
    const std::vector<uint8_t> fresh = test::ReadBytes(expected);
    // Longer than the new bytes: a write not cut to length shows.
    const std::vector<uint8_t> old(fresh.size() + 4096, 'o');
    struct Row {
        const char* what;
        ReplaceStep step;
        int count;     // killed at the count-th time the step is passed; 0: not killed
        bool tornSeen; // the file is then neither old nor new
    } rows[] = {
        {"made the temporary", ReplaceStep::Created, 1, false},
        {"wrote the temporary", ReplaceStep::Wrote, 1, false},
        {"kept the copy", ReplaceStep::KeptCopy, 1, false},
        {"wrote the first chunk in place", ReplaceStep::WroteInPlace, 1, true},
        {"wrote the second chunk in place", ReplaceStep::WroteInPlace, 2, true},
        {"synced", ReplaceStep::Synced, 1, false},
        {"not killed", ReplaceStep::Replaced, 0, false},
    };
    int round = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string file = team + "/settings.qv";
        test::WriteBytes(file, old);
        ASSERT_EQ(chown(file.c_str(), test::kUserId, test::kSharedGroup), 0);
        ASSERT_EQ(chmod(file.c_str(), 0664), 0);
        // The colleague's own places, fresh for each round.
        const std::string home = dir.File("home" + std::to_string(++round));
        ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
        ASSERT_EQ(chown(home.c_str(), test::kOtherUserId, test::kOtherUserId), 0);
        const std::string state = home + "/state", spare = home + "/spare";
        const auto inHome = [&] {
            ::setenv("HOME", home.c_str(), 1);
            ::setenv("XDG_STATE_HOME", state.c_str(), 1);
            ::setenv("TMPDIR", home.c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", spare.c_str(), 1);
        };
        const test::ChildEnd end =
            test::RunAsUserInGroups(test::kOtherUserId, {test::kSharedGroup}, [&] {
                inHome();
                ::mkdir(spare.c_str(), 0700);
                ReplaceOptions options;
                int passed = 0;
                options.onStep = [&](ReplaceStep step) {
                    if (step == row.step && ++passed == row.count)
                        ::raise(SIGKILL);
                };
                return doc.SaveSettingsFile(file, options);
            });
        ASSERT_TRUE(end.finished);
        if (row.count == 0) {
            EXPECT_EQ(end.exitCode, kFileOk);
        } else {
            EXPECT_EQ(end.signal, SIGKILL);
        }
        const std::vector<uint8_t> now = test::ReadBytes(file);
        const bool whole = now == old || now == fresh;
        EXPECT_EQ(!whole, row.tornSeen);
        if (row.count == 0) {
            EXPECT_EQ(now, fresh);
        }
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, test::kUserId);
        // The next start, as the colleague.
        const test::ChildEnd start = test::RunAsUser(test::kOtherUserId, [&] {
            inHome();
            RecoveryPlaces places = RecoveryPlacesHere(test::OwnLoginFolders());
            NotedQuestions ask;
            std::unique_ptr<RecoveredSettings> got = OfferRecoveryCopies(places, ask);
            if (ask.plain != 0 || ask.damaged != 0)
                return 70;
            if (whole)
                return got && row.count == 0 ? 71 : 0;
            if (!got || ask.cutShort != std::vector<std::string>{file} || got->path != file)
                return 72;
            if (std::memcmp(got->live->raw(), doc.Blocks().raw(), kBlocksSize) != 0)
                return 73;
            CQuorvelDoc opened{kCodePageJapanese, clock, user};
            got->OpenIn(opened);
            const std::string copy = opened.RecoveredCopyPath();
            if (opened.IsUnmodified() || !opened.RecoveredFromCutShortSave())
                return 74; // they would look saved
            if (::access(copy.c_str(), F_OK) != 0)
                return 75; // the copy went as they were opened
            opened.DropRecovered();
            return ::access(copy.c_str(), F_OK) != 0 ? 0 : 76;
        });
        ASSERT_TRUE(start.finished);
        EXPECT_EQ(start.exitCode, 0) << "74: they look saved; 75: their copy went as they opened";
    }
}

// The colleague's places, for a child acting as them: a home of their own
// with the state and spare folders in it.
void LiveIn(const std::string& home) {
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
    ::setenv("TMPDIR", home.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home + "/spare").c_str(), 1);
    ::mkdir((home + "/spare").c_str(), 0700);
}

std::string HomeOf(const test::TempDir& dir, const std::string& name, uid_t owner) {
    const std::string home = dir.File(name);
    EXPECT_EQ(mkdir(home.c_str(), 0700), 0);
    EXPECT_EQ(chown(home.c_str(), owner, owner), 0);
    return home;
}

// A write over a colleague's file in place that fails midway (past the size
// this process may write, as a full disk stops it) leaves the file torn:
// the whole settings stay in their copy, and the document holds them as
// those of a save into that file cut short, not saved, as the next start
// would offer them.
TEST(FileReplaceRights, AnInPlaceWriteThatFailsMidwayKeepsItsCopy) {
    if (!test::CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to write as a colleague";
    test::TempDir dir;
    std::string team;
    ASSERT_NO_FATAL_FAILURE(MakeTeamFolder(dir, test::kUserId, 0775, team));
    const std::string file = team + "/settings.qv";
    const std::vector<uint8_t> old(kImageSize, 'o');
    test::WriteBytes(file, old);
    ASSERT_EQ(chown(file.c_str(), test::kUserId, test::kSharedGroup), 0);
    ASSERT_EQ(chmod(file.c_str(), 0664), 0);
    const std::string home = HomeOf(dir, "home", test::kOtherUserId);
    test::FixedClock clock;
    test::FixedUser user;
    // Below the file's size, past the first chunk written in place.
    constexpr rlim_t kMayWrite = 100000;
    const test::ChildEnd end =
        test::RunAsUserInGroups(test::kOtherUserId, {test::kSharedGroup}, [&] {
            LiveIn(home);
            CQuorvelDoc doc{kCodePageJapanese, clock, user};
            doc.SetLoginFolders(test::OwnLoginFolders());
            doc.Blocks().unit.SetU8(1, 'n');
            ReplaceOptions options;
            options.onStep = [](ReplaceStep step) {
                // The temporary and the copy are whole; the file itself fails.
                if (step != ReplaceStep::KeptCopy)
                    return;
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{kMayWrite, kMayWrite};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            };
            if (doc.SaveSettingsFile(file, options) == kFileOk || doc.LastFileErrno() != EFBIG)
                return 60;
            if (::access(doc.RecoveredCopyPath().c_str(), F_OK) != 0)
                return 61; // the copy went though the file is torn
            if (!doc.HoldsRecovered() || !doc.RecoveredFromCutShortSave() ||
                doc.PathName() != file || doc.IsUnmodified())
                return 62;
            return 0;
        });
    ASSERT_TRUE(end.finished);
    EXPECT_EQ(end.exitCode, 0) << "61: the copy went though the file is torn";
    EXPECT_NE(test::ReadBytes(file), old) << "written over midway";
    // The next start offers the settings as a save into that file cut short.
    const test::ChildEnd start = test::RunAsUser(test::kOtherUserId, [&] {
        LiveIn(home);
        NotedQuestions ask;
        std::unique_ptr<RecoveredSettings> got =
            OfferRecoveryCopies(RecoveryPlacesHere(test::OwnLoginFolders()), ask);
        return got && ask.cutShort == std::vector<std::string>{file} && got->live->unit.U8(1) == 'n'
                   ? 0
                   : 1;
    });
    ASSERT_TRUE(start.finished);
    EXPECT_EQ(start.exitCode, 0);
}

// A team's sticky folder that only its group may write (mode 1770):
// another member's file there receives nothing, as in /tmp, and the reason
// names its owner; the file of the folder's owner is theirs to share, and
// the user's save is written over it in place, its owner kept.
TEST(FileReplaceRights, InAStickyGroupFolderOnlyTheFolderOwnersFileIsWritten) {
    if (!test::CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to meet other users' files";
    constexpr uid_t kThirdUserId = 4717; // another member of the team
    test::TempDir dir;
    std::string team;
    ASSERT_NO_FATAL_FAILURE(MakeTeamFolder(dir, test::kOtherUserId, 01770, team));
    const std::string home = HomeOf(dir, "home", test::kUserId);
    test::FixedClock clock;
    test::FixedUser user;
    struct Row {
        const char* what;
        uid_t owner;
        bool written;
    } rows[] = {
        {"another member's file", kThirdUserId, false},
        {"the folder owner's file", test::kOtherUserId, true},
    };
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    // Loaded before the user is changed: the modules lie in the build tree,
    // which the user may not reach (a clone in a private folder).
    const test::ScopedLanguage english(test::kEnglish);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string file = team + "/plant.qv";
        test::WriteBytes(file, old);
        ASSERT_EQ(chown(file.c_str(), row.owner, test::kSharedGroup), 0);
        ASSERT_EQ(chmod(file.c_str(), 0664), 0);
        const test::ChildEnd end =
            test::RunAsUserInGroups(test::kUserId, {test::kSharedGroup}, [&] {
                LiveIn(home);
                CQuorvelDoc doc{kCodePageJapanese, clock, user};
                doc.SetLoginFolders(test::OwnLoginFolders());
                doc.Blocks().unit.SetU8(1, 'n');
                const int rc = doc.SaveSettingsFile(file);
                if (row.written)
                    return rc == kFileOk && !doc.HoldsRecovered() ? 0 : 50;
                const std::wstring said =
                    SaveFailureReason(doc.LastFileErrno(), doc.LastSaveFacts(), file);
                return rc == EACCES && doc.LastSaveFacts().othersInShared &&
                               said.find(std::to_wstring(row.owner)) != std::wstring::npos
                           ? 0
                           : 51;
            });
        ASSERT_TRUE(end.finished);
        EXPECT_EQ(end.exitCode, 0) << "50: the folder owner's file refused; 51: another's written";
        EXPECT_EQ(test::ReadBytes(file) == old, !row.written);
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, row.owner);
        ASSERT_EQ(unlink(file.c_str()), 0);
    }
    // The write in place left no copy behind.
    EXPECT_EQ(test::FolderEntries(home + "/state/quorvelis"), std::vector<std::string>{});
}

// In a sticky folder others may write to, another user's file that anyone
// may write receives nothing, by a save or a download; the reason names
// its owner.
TEST(FileReplaceRights, AnotherUsersFileInAStickyFolderIsRefused) {
    if (!test::CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to meet another user's files";
    test::TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string tmp = dir.File("tmp");
    ASSERT_EQ(mkdir(tmp.c_str(), 0777), 0);
    ASSERT_EQ(chmod(tmp.c_str(), 01777), 0);
    const test::ScopedLanguage english(test::kEnglish);
    for (bool download : {false, true}) {
        SCOPED_TRACE(download ? "download" : "save");
        const std::string path = tmp + "/open.qv";
        test::WriteBytes(path, {'o'});
        ASSERT_EQ(chmod(path.c_str(), 0666), 0);
        ASSERT_EQ(chown(path.c_str(), test::kOtherUserId, test::kOtherUserId), 0);
        const test::ChildEnd end = test::RunAsUser(test::kUserId, [&] {
            const ReplaceResult r =
                ReplaceFileContents(path, test::kUnitBytes.data(), test::kUnitBytes.size(),
                                    download ? test::Within(tmp) : ReplaceOptions());
            if (r.error != EACCES || !r.facts.othersInShared)
                return 90;
            const std::wstring said = SaveFailureReason(r.error, r.facts, path);
            return said == Utf8ToWide(path) +
                               L" belongs to the user 4712 and cannot be replaced: it stands in a "
                               L"folder others may write to, and your data is never written into "
                               L"another user's file there."
                       ? 0
                       : 91;
        });
        ASSERT_TRUE(end.finished);
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(test::ReadBytes(path), std::vector<uint8_t>{'o'});
        ASSERT_EQ(unlink(path.c_str()), 0);
    }
}

// A folder's default ACL added after the file was made widens nothing: the
// saved file carries exactly its own ACL, whether it had one or not.
TEST(FileReplaceRights, AFoldersLaterDefaultAclLeavesASavedFilesAclAsItWas) {
    test::TempDir dir;
    const std::string folder = dir.File("shared");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    for (bool ownAcl : {false, true}) {
        SCOPED_TRACE(ownAcl ? "with an ACL of its own" : "without an ACL");
        const std::string file = folder + "/settings.qv";
        test::WriteBytes(file, {'o', 'l', 'd'});
        ASSERT_EQ(chmod(file.c_str(), 0640), 0);
        if (ownAcl && std::system(("setfacl -m u:4716:r-- '" + file + "'").c_str()) != 0)
            GTEST_SKIP() << "no ACLs here (setfacl, package acl)";
        const std::string acl = test::Acl(file);
        const std::string rule = "u:" + std::to_string(test::kAclAllowed) + ":rwx";
        if (std::system(("setfacl -d -m " + rule + " '" + folder + "'").c_str()) != 0)
            GTEST_SKIP() << "no default ACLs here";
        ReplaceOptions options;
        options.sync = false;
        ASSERT_EQ(
            ReplaceFileContents(file, test::kUnitBytes.data(), test::kUnitBytes.size(), options)
                .error,
            0);
        EXPECT_EQ(test::ReadBytes(file), test::kUnitBytes);
        EXPECT_EQ(test::Acl(file), acl);
        ASSERT_EQ(std::system(("setfacl -k '" + folder + "'").c_str()), 0);
        ASSERT_EQ(unlink(file.c_str()), 0);
    }
}

// Files at a save's temporary names that another user left in a folder
// shared with a group (not sticky: the user could remove them) stay as they
// were, by a save that names its temporary and by the clean-up at a start.
TEST(FileReplaceRights, AnotherUsersTemporaryInASharedFolderIsKept) {
    if (!test::CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to meet another user's files";
    test::TempDir dir;
    std::string team;
    ASSERT_NO_FATAL_FAILURE(MakeTeamFolder(dir, 0, 0775, team));
    const std::string target = team + "/plant.qv";
    const std::string theirs = TemporaryPrefixFor(target) + "0123456789abcdef.tmp";
    const std::string mine = TemporaryPrefixFor(target) + "fedcba9876543210.tmp";
    test::WriteBytes(team + "/" + theirs, {'x'});
    ASSERT_EQ(chown((team + "/" + theirs).c_str(), test::kOtherUserId, test::kOtherUserId), 0);
    test::WriteBytes(team + "/" + mine, {'y'});
    ASSERT_EQ(chown((team + "/" + mine).c_str(), test::kUserId, test::kUserId), 0);
    const test::ChildEnd end = test::RunAsUserInGroups(test::kUserId, {test::kSharedGroup}, [&] {
        ReplaceOptions options;
        options.unnamedTemporary = false;
        options.sync = false;
        if (test::Replace(target, test::kUnitBytes, options) != 0)
            return 1;
        RemoveLeftoverTemporaries(target);
        return 0;
    });
    ASSERT_TRUE(end.finished);
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(test::ReadBytes(target), test::kUnitBytes);
    // The user's own leftover went; the other user's stays.
    EXPECT_EQ(test::FolderEntries(team), (std::vector<std::string>{theirs, "plant.qv"}));
    EXPECT_EQ(test::ReadBytes(team + "/" + theirs), std::vector<uint8_t>{'x'});
}

// Where the system cannot even name the owner (a container's user namespace
// that maps no number to it, EINVAL), the file is written in place as for
// an owner the user may not give: it keeps its owner and its inode.
TEST(FileReplaceRights, AnOwnerWithoutANumberHereIsKeptByWritingInPlace) {
    if (!test::CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to give a file to another user";
    test::TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string file = dir.File("settings.qv");
    test::WriteBytes(file, {'o', 'l', 'd', '!', '!'});
    ASSERT_EQ(chown(file.c_str(), test::kOtherUserId, test::kOtherUserId), 0);
    ASSERT_EQ(chmod(file.c_str(), 0666), 0);
    struct stat before {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    const test::ChildEnd end = test::RunInChild([&] {
        // Only root's own number is mapped: the owner has none here.
        if (::unshare(CLONE_NEWUSER) != 0)
            return 77;
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 0 1";
        std::ofstream("/proc/self/gid_map") << "0 0 1";
        ReplaceOptions options;
        options.sync = false;
        options.keepInPlaceCopy = [] { return 0; };
        return ReplaceFileContents(file, test::kUnitBytes.data(), test::kUnitBytes.size(), options)
            .error;
    });
    ASSERT_TRUE(end.finished);
    if (end.exitCode == 77)
        GTEST_SKIP() << "no user namespaces here";
    EXPECT_EQ(end.exitCode, 0) << std::strerror(end.exitCode);
    EXPECT_EQ(test::ReadBytes(file), test::kUnitBytes);
    struct stat after {};
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, test::kOtherUserId);
}

// The reason told is what the failed write met, not what the name holds
// when the message is made: a pipe replaced by a file meanwhile is still
// told as the pipe that stopped the save; a link another user planted (at
// the name, or as the chosen folder), one leading out of its folder and one
// leading round are named, with the planter, though something else stands
// there by the time the reason is told.
TEST(FileReplaceRights, TheReasonTellsWhatTheFailedWriteMet) {
    test::TempDir dir;
    const std::string tmp = dir.File("tmp"), dl = dir.File("dl");
    ASSERT_EQ(mkdir(tmp.c_str(), 0777), 0);
    ASSERT_EQ(chmod(tmp.c_str(), 01777), 0);
    ASSERT_EQ(mkdir(dl.c_str(), 0700), 0);
    const bool root = test::CanActAsAnotherUser();
    const auto plantLink = [](const std::string& to, const std::string& at, uid_t owner) {
        ASSERT_EQ(symlink(to.c_str(), at.c_str()), 0);
        ASSERT_EQ(lchown(at.c_str(), owner, owner), 0);
    };
    struct Row {
        const char* what;
        bool needsRoot; // to plant as another user
        std::string path, within;
        int error;
        std::function<void()> plant, after; // before the write, and after it failed
        std::wstring said;
    } rows[] = {
        {"a pipe, then a file",
         false,
         dir.File("plant.qv"),
         {},
         ENOTSUP,
         [&] { ASSERT_EQ(mkfifo(dir.File("plant.qv").c_str(), 0600), 0); },
         [&] {
             ASSERT_EQ(unlink(dir.File("plant.qv").c_str()), 0);
             test::WriteBytes(dir.File("plant.qv"), {'o'});
         },
         Utf8ToWide(dir.File("plant.qv")) +
             L" is a named pipe (FIFO), not a file: it was left as it was."},
        {"another's link at the name in a sticky folder, then the user's",
         true,
         tmp + "/a.qv",
         {},
         EACCES,
         [&] { plantLink(dl + "/victim.qv", tmp + "/a.qv", test::kOtherUserId); },
         [&] { ASSERT_EQ(lchown((tmp + "/a.qv").c_str(), 0, 0), 0); },
         Utf8ToWide(tmp) + L"/a.qv is a symbolic link that the user 4712 put in a shared "
                           L"folder: it is not followed, and it was left as it was."},
        {"another's link as the chosen folder, then a real folder", true, tmp + "/got/unit.csv",
         tmp + "/got", EACCES, [&] { plantLink(dl, tmp + "/got", test::kOtherUserId); },
         [&] {
             ASSERT_EQ(unlink((tmp + "/got").c_str()), 0);
             ASSERT_EQ(mkdir((tmp + "/got").c_str(), 0700), 0);
         },
         Utf8ToWide(tmp) + L"/got is a symbolic link that the user 4712 put in a shared "
                           L"folder: it is not followed, and it was left as it was."},
        {"a link out of the download folder, then a file", false, dl + "/out.csv", dl, EXDEV,
         [&] { ASSERT_EQ(symlink("../outside.csv", (dl + "/out.csv").c_str()), 0); },
         [&] {
             ASSERT_EQ(unlink((dl + "/out.csv").c_str()), 0);
             test::WriteBytes(dl + "/out.csv", {'o'});
         },
         Utf8ToWide(dl) + L"/out.csv is a symbolic link that leads out of its folder: it was "
                          L"left as it was."},
        {"a link round, then a file", false, dl + "/round.csv", dl, ELOOP,
         [&] { ASSERT_EQ(symlink("round.csv", (dl + "/round.csv").c_str()), 0); },
         [&] {
             ASSERT_EQ(unlink((dl + "/round.csv").c_str()), 0);
             test::WriteBytes(dl + "/round.csv", {'o'});
         },
         Utf8ToWide(dl) + L"/round.csv is a symbolic link that leads back to itself: it was "
                          L"left as it was."},
    };
    const test::ScopedLanguage english(test::kEnglish);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.needsRoot && !root)
            continue;
        row.plant();
        const ReplaceResult r =
            ReplaceFileContents(row.path, test::kUnitBytes.data(), test::kUnitBytes.size(),
                                row.within.empty() ? ReplaceOptions() : test::Within(row.within));
        ASSERT_EQ(r.error, row.error);
        row.after();
        EXPECT_EQ(SaveFailureReason(r.error, r.facts, row.path), row.said);
    }
    EXPECT_EQ(test::FolderEntries(dl), (std::vector<std::string>{"out.csv", "round.csv"}));
}

} // namespace
} // namespace qv
