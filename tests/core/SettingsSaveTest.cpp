// What a save must never do: replace a file the user may not write, fail on
// a long name, replace a symbolic link, leave partial files behind, or pass
// over a file that someone else wrote since it was opened or saved here.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileReplace.h"
#include "platform/Utf8.h"
#include "tests/OwnFolders.h"
#include "tests/core/ChildProcess.h"
#include "tests/core/DocFixtures.h"
#include "tests/core/FolderEntries.h"
#include "tests/core/LanguageFixture.h"

namespace qv {
namespace {

constexpr uid_t kNobody = 65534;
constexpr uid_t kStranger = 12345; // owns files, never runs anything

class SettingsSave : public ::testing::Test {
protected:
    test::FixedClock clock;
    test::FixedUser user;
    test::TempDir dir;
    CQuorvelDoc doc{kCodePageJapanese, clock, user};

    void SetUp() override {
        doc.SetLoginFolders(test::OwnLoginFolders());
        doc.Blocks().unit.SetU8(0, 'N');
    }
    // The saved files differ from the old one at byte 64.
    static std::vector<uint8_t> OldBytes() { return std::vector<uint8_t>(kImageSize, 'o'); }
};

// Who saves: root itself, or a person's account, which is nobody when the
// test runs as root and the test's own ids otherwise.
enum class Saver { Root, User };

struct PermissionRow {
    const char* what;
    Saver saver;
    uid_t owner; // of the old file; 0 stands for the saver
    gid_t group; // likewise
    mode_t mode;
    int result; // 0 or the creation error
};

// The file's bytes as its owner reads them: one without the owner's read
// bit (0200) is read with the bit given for the moment and taken back, as the
// user would have to; empty when it cannot be read.
std::vector<uint8_t> ReadAsOwner(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return {};
    const bool unreadable = access(path.c_str(), R_OK) != 0;
    if (unreadable && chmod(path.c_str(), (st.st_mode & 07777) | S_IRUSR) != 0)
        return {};
    std::vector<uint8_t> bytes = test::ReadBytes(path);
    if (unreadable && chmod(path.c_str(), st.st_mode & 07777) != 0)
        return {};
    return bytes;
}

// What the saving child's own exit codes mean; the others are the save's.
enum SaveChildFault {
    kBytesNotAsSaved = 95,
    kNotReadBack = 96,
    kNoErrorNumber = 97,
    kRefusedButSaved = 98,
    kIdsNotTaken = 99,
};

std::string SaveChildSaid(int code) {
    switch (code) {
    case kBytesNotAsSaved:
        return "the file does not hold what the save reported";
    case kNotReadBack:
        return "the saving user could not read the file back";
    case kNoErrorNumber:
        return "the save failed without an error number";
    case kRefusedButSaved:
        return "a refused save left the document looking saved";
    case kIdsNotTaken:
        return "the user's ids could not be taken";
    default:
        return "the save's result";
    }
}

TEST_F(SettingsSave, AFileWhosePermissionsDenyWritingIsNotReplaced) {
    const bool root = geteuid() == 0;
    const PermissionRow rows[] = {
        {"root's own file, read-only", Saver::Root, 0, 0, 0444, EACCES},
        {"root's own file, writable", Saver::Root, 0, 0, 0644, 0},
        // Root may write another's file, so only a file without a write bit is protected.
        {"root: another's file without write permission for others", Saver::Root, kStranger,
         kStranger, 0644, 0},
        {"root: another's read-only file", Saver::Root, kStranger, kStranger, 0444, EACCES},
        {"another's file, others may not write", Saver::User, kStranger, kStranger, 0644, EACCES},
        {"another's file, others may write", Saver::User, kStranger, kStranger, 0666, 0},
        {"another's file, our group may write", Saver::User, kStranger, 0, 0664, 0},
        {"another's file, our group may not write", Saver::User, kStranger, 0, 0644, EACCES},
        {"own file, read-only", Saver::User, 0, 0, 0444, EACCES},
        {"own file, writable by the owner only", Saver::User, 0, 0, 0200, 0},
        {"own file, writable", Saver::User, 0, 0, 0600, 0},
    };
    // A folder everyone may write in: the rename alone would succeed.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string folder = dir.File("shared");
    ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    int n = 0;
    for (const PermissionRow& row : rows) {
        // Giving a file to another, or saving as root, needs root.
        if (!root && (row.saver == Saver::Root || row.owner != 0 || row.group != 0))
            continue;
        const bool asNobody = root && row.saver == Saver::User;
        const uid_t saverId = asNobody ? kNobody : geteuid();
        const gid_t saverGroup = asNobody ? kNobody : getegid();
        SCOPED_TRACE(std::string(asNobody ? "as nobody: " : "") + row.what);
        const std::string path = folder + "/f" + std::to_string(n++) + ".qv";
        test::WriteBytes(path, OldBytes());
        const uid_t owner = row.owner ? row.owner : saverId;
        ASSERT_EQ(chown(path.c_str(), owner, row.group ? row.group : saverGroup), 0);
        ASSERT_EQ(chmod(path.c_str(), row.mode), 0);

        // The save and the look at its result, both as the saver.
        const auto save = [&]() -> int {
            const int rc = doc.SaveSettingsFile(path);
            // The document keeps its unsaved state after a refusal.
            if (rc != 0 && (doc.IsUnmodified() || !doc.IsUntitled()))
                return kRefusedButSaved;
            if (rc < 0)
                return kNoErrorNumber;
            const std::vector<uint8_t> back = ReadAsOwner(path);
            if (back.size() != kImageSize)
                return kNotReadBack;
            if (rc == 0 ? back[64] != 'N' : back != OldBytes())
                return kBytesNotAsSaved;
            return rc;
        };
        const test::ChildEnd end =
            asNobody ? test::RunAsUser(kNobody, save) : test::RunInChild(save);
        ASSERT_TRUE(end.finished);
        EXPECT_EQ(end.exitCode, row.result) << SaveChildSaid(end.exitCode);
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        if (row.result != 0) {
            EXPECT_EQ(st.st_uid, owner);
        }
        EXPECT_EQ(st.st_mode & 07777, row.mode); // kept either way
    }
    // Nothing but the files themselves is left in the folder.
    EXPECT_EQ(test::FolderEntries(folder).size(), static_cast<size_t>(n));
}

TEST_F(SettingsSave, TheLongestNameTheFileSystemTakesCanBeSaved) {
    const long nameMax = pathconf(dir.path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(nameMax, 3);
    const std::string name = std::string(static_cast<size_t>(nameMax) - 3, 'n') + ".qv";
    const std::string path = dir.File(name);
    ASSERT_EQ(doc.SaveSettingsFile(path), 0);
    EXPECT_EQ(doc.PathName(), path);
    // And again over the existing file.
    doc.Blocks().unit.SetU8(0, 'M');
    ASSERT_EQ(doc.SaveSettingsFile(path), 0);
    EXPECT_EQ(test::ReadBytes(path).at(64), 'M');
    EXPECT_EQ(test::FolderEntries(dir.path()), std::vector<std::string>{name});
}

// The downloads' replacement, written in pieces: the longest name the file
// system takes, with either temporary, new and over a copy; a symbolic link
// at the name is written through, as the save does, and stays; nothing else
// is left.
TEST_F(SettingsSave, APieceWiseReplacementTakesTheLongestNameAndFollowsALink) {
    const long nameMax = pathconf(dir.path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(nameMax, 4);
    const std::string name(static_cast<size_t>(nameMax), 'n');
    const std::string target = dir.File(name);
    const std::string elsewhere = dir.File("elsewhere");
    for (bool unnamed : {true, false}) {
        for (bool overLink : {false, true}) {
            SCOPED_TRACE(std::string(unnamed ? "unnamed" : "named") + (overLink ? ", link" : ""));
            test::WriteBytes(elsewhere, {1, 2, 3});
            if (overLink) {
                unlink(target.c_str());
                ASSERT_EQ(symlink(elsewhere.c_str(), target.c_str()), 0);
            } else if (!unnamed) {
                unlink(target.c_str()); // the last round's link
                test::WriteBytes(target, {9});
            }
            ReplaceOptions options;
            options.unnamedTemporary = unnamed;
            options.sync = false;
            FileReplacement file(target, options);
            ASSERT_EQ(file.Create(), 0);
            ASSERT_EQ(file.Write("ab", 2), 0);
            ASSERT_EQ(file.Write("cd", 2), 0);
            ASSERT_EQ(file.Commit(), 0);
            EXPECT_EQ(test::ReadBytes(target), (std::vector<uint8_t>{'a', 'b', 'c', 'd'}));
            const std::vector<uint8_t> written = {'a', 'b', 'c', 'd'}, left = {1, 2, 3};
            EXPECT_EQ(test::ReadBytes(elsewhere), overLink ? written : left);
            struct stat st {};
            ASSERT_EQ(::lstat(target.c_str(), &st), 0);
            EXPECT_EQ(S_ISLNK(st.st_mode), overLink);
            EXPECT_EQ(test::FolderEntries(dir.path()),
                      (std::vector<std::string>{"elsewhere", name}));
        }
    }
    // Dropped before its end, it leaves the copy as it was and nothing else.
    for (bool unnamed : {true, false}) {
        ReplaceOptions options;
        options.unnamedTemporary = unnamed;
        {
            FileReplacement file(target, options);
            ASSERT_EQ(file.Create(), 0);
            ASSERT_EQ(file.Write("x", 1), 0);
        }
        EXPECT_EQ(test::ReadBytes(target), (std::vector<uint8_t>{'a', 'b', 'c', 'd'}));
        EXPECT_EQ(test::FolderEntries(dir.path()), (std::vector<std::string>{"elsewhere", name}));
    }
}

// A replacement written in pieces (a download's) refuses a file the user
// protected, as the save does: at its start, and at its end when the file
// was protected while the new bytes came. The file keeps its bytes and mode,
// and nothing is left beside it. A file it may write takes the new bytes.
TEST_F(SettingsSave, APieceWiseReplacementNeverReplacesAProtectedFile) {
    const std::string target = dir.File("copy.csv");
    struct Row {
        const char* what;
        mode_t mode;            // before the replacement starts
        mode_t protectedMidway; // set after the first write; 0: left
        int create, commit;     // the results
    } rows[] = {
        {"read-only", 0444, 0, EACCES, EACCES},
        {"writable", 0644, 0, 0, 0},
        {"protected while it came", 0644, 0444, 0, EACCES},
    };
    for (bool unnamed : {true, false}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(unnamed ? "unnamed: " : "named: ") + row.what);
            test::WriteBytes(target, {'o', 'l', 'd'});
            ASSERT_EQ(chmod(target.c_str(), row.mode), 0);
            ReplaceOptions options;
            options.unnamedTemporary = unnamed;
            options.sync = false;
            FileReplacement file(target, options);
            ASSERT_EQ(file.Create(), row.create);
            if (row.create == 0) {
                ASSERT_EQ(file.Write("new", 3), 0);
                if (row.protectedMidway) {
                    ASSERT_EQ(chmod(target.c_str(), row.protectedMidway), 0);
                }
                EXPECT_EQ(file.Commit(), row.commit);
            }
            const bool replaced = row.commit == 0;
            const std::vector<uint8_t> expected = replaced ? std::vector<uint8_t>{'n', 'e', 'w'}
                                                           : std::vector<uint8_t>{'o', 'l', 'd'};
            EXPECT_EQ(test::ReadBytes(target), expected);
            struct stat st {};
            ASSERT_EQ(stat(target.c_str(), &st), 0);
            if (!replaced) {
                EXPECT_EQ(st.st_mode & 07777, row.protectedMidway ? row.protectedMidway : row.mode);
            }
            EXPECT_EQ(test::FolderEntries(dir.path()), std::vector<std::string>{"copy.csv"});
            ASSERT_EQ(chmod(target.c_str(), 0644), 0);
        }
    }
}

// The new bytes are flushed to the disk before they take the target's name,
// with either temporary, on the save's road: the flush sees the whole new
// content in the temporary while the target still holds the old one.
TEST_F(SettingsSave, TheBytesAreFlushedBeforeTheyTakeTheName) {
    const std::string target = dir.File("plant.qv");
    const std::vector<uint8_t> newBytes(kImageSize, 'n');
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed temporary" : "named temporary");
        test::WriteBytes(target, OldBytes());
        struct Flush {
            off_t size;
            std::vector<uint8_t> target;
        };
        std::vector<Flush> flushes;
        std::vector<ReplaceStep> steps;
        ReplaceOptions options;
        options.unnamedTemporary = unnamed;
        options.flush = [&](int fd) {
            struct stat st {};
            fstat(fd, &st);
            flushes.push_back({st.st_size, test::ReadBytes(target)});
            steps.push_back(ReplaceStep::Wrote); // where the flush ran among the steps
            return fsync(fd) == 0 ? 0 : errno;
        };
        options.onStep = [&](ReplaceStep step) {
            if (step != ReplaceStep::Wrote)
                steps.push_back(step);
        };
        ASSERT_EQ(ReplaceFileContents(target, newBytes.data(), newBytes.size(), options).error, 0);
        ASSERT_EQ(flushes.size(), 1u);
        EXPECT_EQ(flushes[0].size, static_cast<off_t>(kImageSize));
        EXPECT_EQ(flushes[0].target, OldBytes());
        // Created, the flush, then the steps that give the file its name.
        const std::vector<ReplaceStep> expected =
            unnamed ? std::vector<ReplaceStep>{ReplaceStep::Created, ReplaceStep::Wrote,
                                               ReplaceStep::Synced, ReplaceStep::Named,
                                               ReplaceStep::Replaced}
                    : std::vector<ReplaceStep>{ReplaceStep::Created, ReplaceStep::Wrote,
                                               ReplaceStep::Synced, ReplaceStep::Replaced};
        EXPECT_EQ(steps, expected);
        EXPECT_EQ(test::ReadBytes(target), newBytes);
    }
    // Without the flush asked for, none runs.
    ReplaceOptions options;
    options.sync = false;
    int flushed = 0;
    options.flush = [&](int) {
        ++flushed;
        return 0;
    };
    ASSERT_EQ(ReplaceFileContents(target, OldBytes().data(), kImageSize, options).error, 0);
    EXPECT_EQ(flushed, 0);
}

// The link stays; the save creates the file it names, as when that exists.
TEST_F(SettingsSave, ADanglingSymbolicLinkGetsTheFileItNames) {
    ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0755), 0);
    struct Row {
        const char* link;
        const char* points; // as written in the link
        const char* created;
    } rows[] = {
        {"relative.qv", "made.qv", "made.qv"},
        {"sub/up.qv", "../from-sub.qv", "from-sub.qv"},
        {"chain.qv", "relative2.qv", "end.qv"}, // a link to a dangling link
        {"absolute.qv", nullptr, "sub/absolute-target.qv"},
    };
    ASSERT_EQ(symlink("end.qv", dir.File("relative2.qv").c_str()), 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        const std::string link = dir.File(row.link);
        const std::string points = row.points ? row.points : dir.File(row.created);
        ASSERT_EQ(symlink(points.c_str(), link.c_str()), 0);
        ASSERT_EQ(doc.SaveSettingsFile(link), 0);
        struct stat st {};
        ASSERT_EQ(lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        ASSERT_EQ(lstat(dir.File(row.created).c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(test::ReadBytes(link).at(64), 'N');
        EXPECT_EQ(doc.PathName(), link);
    }
}

// A shared sticky folder (as /tmp) where another user planted links into
// the user's home, one to an existing file and one dangling: saving there
// as the user is refused with the reason, whatever the machine's own
// setting for such links; the links stay and nothing in the home changes.
// The user's own links, and those of the folder's owner, are followed.
TEST_F(SettingsSave, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed) {
    if (!test::CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to save as one user among links of another";
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string home = dir.File("home");
    const std::string shared = dir.File("shared");
    ASSERT_EQ(mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(chown(home.c_str(), test::kUserId, test::kUserId), 0);
    ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    test::WriteBytes(home + "/victim.qv", OldBytes());
    ASSERT_EQ(chown((home + "/victim.qv").c_str(), test::kUserId, test::kUserId), 0);
    struct Row {
        const char* link;
        const char* points; // in the home
        uid_t owner;
        bool followed;
    } rows[] = {
        {"a.qv", "victim.qv", test::kOtherUserId, false},
        {"new.qv", "new.qv", test::kOtherUserId, false},
        {"mine.qv", "mine.qv", test::kUserId, true},
        {"folder-owner.qv", "owners.qv", 0, true},
    };
    const test::ScopedLanguage english(test::kEnglish);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        const std::string link = shared + "/" + row.link;
        ASSERT_EQ(symlink((home + "/" + row.points).c_str(), link.c_str()), 0);
        ASSERT_EQ(lchown(link.c_str(), row.owner, row.owner), 0);
        const test::ChildEnd end = test::RunAsUser(test::kUserId, [&] {
            const int rc = doc.SaveSettingsFile(link);
            if (rc == EACCES && SaveFailureReason(rc, doc.LastSaveFacts(), link) !=
                                    Utf8ToWide(link) +
                                        L" is a symbolic link that the user 4712 put in a shared "
                                        L"folder: it is not followed, and it was left as it was.")
                return 98;
            return rc >= 0 ? rc : 97;
        });
        ASSERT_TRUE(end.finished);
        EXPECT_EQ(end.exitCode, row.followed ? 0 : EACCES);
        struct stat st {};
        ASSERT_EQ(lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(access((home + "/" + row.points).c_str(), F_OK) == 0,
                  row.followed || std::string(row.points) == "victim.qv");
    }
    EXPECT_EQ(test::ReadBytes(home + "/victim.qv"), OldBytes());
    EXPECT_EQ(test::FolderEntries(home),
              (std::vector<std::string>{"mine.qv", "owners.qv", "victim.qv"}));
}

// The process dies in the middle of writing (the file size limit kills it
// there, as it would a kill -9): the old file stays whole and no partial file
// is left, however often it happens.
TEST_F(SettingsSave, ASaveKilledWhileWritingLeavesNothingBehind) {
    const std::string target = dir.File("plant.qv");
    test::WriteBytes(target, OldBytes());
    for (rlim_t limit : {rlim_t{1}, rlim_t{4096}, rlim_t{65537}, rlim_t{kImageSize - 1}}) {
        SCOPED_TRACE(limit);
        const test::ChildEnd end = test::RunInChild([&] {
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit noCore{0, 0};
            const rlimit size{limit, limit};
            if (setrlimit(RLIMIT_CORE, &noCore) != 0 || setrlimit(RLIMIT_FSIZE, &size) != 0)
                return 99;
            doc.SaveSettingsFile(target);
            return 0;
        });
        ASSERT_TRUE(end.finished);
        EXPECT_EQ(end.signal, SIGXFSZ);
        EXPECT_EQ(test::ReadBytes(target), OldBytes());
        EXPECT_EQ(test::FolderEntries(dir.path()), std::vector<std::string>{"plant.qv"});
    }
    ASSERT_EQ(doc.SaveSettingsFile(target), 0);
    EXPECT_EQ(test::ReadBytes(target).at(64), 'N');
    EXPECT_EQ(test::FolderEntries(dir.path()), std::vector<std::string>{"plant.qv"});
}

// A save killed at any point leaves the old file whole. With an unnamed
// temporary nothing else is left until the new file is complete; the named
// temporary of the fallback is one file at most, which the next save
// removes.
TEST_F(SettingsSave, AKilledSaveLeavesNoPartialFileAndNothingPilesUp) {
    const std::string target = dir.File("plant.qv");
    const std::vector<uint8_t> oldBytes = OldBytes();
    const std::vector<uint8_t> newBytes(kImageSize, 'n');
    struct Row {
        bool unnamed;
        ReplaceStep killAt;
        int occurrence; // the n-th time the step is reached
        bool tempLeft;  // a complete new file under the temporary name
    } rows[] = {
        {true, ReplaceStep::Created, 1, false}, {true, ReplaceStep::Wrote, 1, false},
        {true, ReplaceStep::Synced, 1, false},  {true, ReplaceStep::Named, 1, true},
        {false, ReplaceStep::Created, 1, true}, {false, ReplaceStep::Wrote, 1, true},
        {false, ReplaceStep::Synced, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.unnamed ? "unnamed" : "named") + " temporary, step " +
                     std::to_string(static_cast<int>(row.killAt)));
        test::WriteBytes(target, oldBytes);
        for (int round = 0; round < 3; ++round) { // repeated kills do not pile up
            const test::ChildEnd end = test::RunInChild([&] {
                ReplaceOptions options;
                options.unnamedTemporary = row.unnamed;
                int seen = 0;
                options.onStep = [&](ReplaceStep step) {
                    if (step == row.killAt && ++seen == row.occurrence)
                        std::raise(SIGKILL);
                };
                return ReplaceFileContents(target, newBytes.data(), newBytes.size(), options).error;
            });
            ASSERT_TRUE(end.finished);
            ASSERT_EQ(end.signal, SIGKILL);
            EXPECT_EQ(test::ReadBytes(target), oldBytes);
            const std::vector<std::string> left = test::FolderEntries(dir.path());
            if (row.tempLeft) {
                ASSERT_EQ(left.size(), 2u);
                EXPECT_EQ(left[1], "plant.qv");
                EXPECT_TRUE(IsTemporaryNameFor(left[0], target)) << left[0];
                if (row.unnamed) {
                    EXPECT_EQ(test::ReadBytes(dir.File(left[0])), newBytes);
                }
            } else {
                EXPECT_EQ(left, std::vector<std::string>{"plant.qv"});
            }
        }
        ReplaceOptions options;
        options.unnamedTemporary = row.unnamed;
        ASSERT_EQ(ReplaceFileContents(target, newBytes.data(), newBytes.size(), options).error, 0);
        EXPECT_EQ(test::ReadBytes(target), newBytes);
        EXPECT_EQ(test::FolderEntries(dir.path()), std::vector<std::string>{"plant.qv"});
    }
}

// Whatever of this user lies at a temporary name is a leftover: either kind
// of save removes it, and never writes through it.
TEST_F(SettingsSave, TheNextSaveRemovesALeftoverTemporary) {
    const std::string target = dir.File("plant.qv");
    const std::string temp = dir.File(TemporaryPrefixFor(target) + "0123456789abcdef.tmp");
    const std::string elsewhere = dir.File("elsewhere");
    for (bool unnamed : {true, false}) {
        for (bool asLink : {false, true}) {
            SCOPED_TRACE(std::string(unnamed ? "unnamed" : "named") + (asLink ? ", link" : ""));
            test::WriteBytes(elsewhere, {1, 2, 3});
            if (asLink)
                ASSERT_EQ(symlink(elsewhere.c_str(), temp.c_str()), 0);
            else
                test::WriteBytes(temp, {9, 9});
            ReplaceOptions options;
            options.unnamedTemporary = unnamed;
            ASSERT_EQ(ReplaceFileContents(target, OldBytes().data(), kImageSize, options).error, 0);
            EXPECT_EQ(test::ReadBytes(target), OldBytes());
            EXPECT_EQ(test::ReadBytes(elsewhere), (std::vector<uint8_t>{1, 2, 3}));
            EXPECT_EQ(test::FolderEntries(dir.path()),
                      (std::vector<std::string>{"elsewhere", "plant.qv"}));
        }
    }
}

// The document remembers the file as it read or wrote it last; Save asks
// before it writes over a file that another program, or a second copy of
// this one, has written or replaced since, also in place with its
// modification time put back; a change of mode alone leaves its bytes.
TEST_F(SettingsSave, AFileChangedOnDiskIsNoticedUntilItIsReadOrWrittenAgain) {
    const std::string path = dir.File("plant.qv");
    // Its modification time a second later than the document saw it: a
    // write may fall into the same tick of the file system's clock.
    auto laterTime = [&] {
        timespec times[2] = {{0, UTIME_OMIT}, {doc.PathStamp().modifiedSeconds + 1, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    // One byte changed through the open file: the same file, the same size.
    auto rewriteInPlace = [&] {
        std::vector<uint8_t> bytes = test::ReadBytes(path);
        bytes[64] ^= 1;
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(kImageSize));
        ::close(fd);
    };
    struct Row {
        const char* what;
        std::function<void()> meanwhile;
        bool changed;
    } rows[] = {
        {"nothing", [] {}, false},
        {"rewritten in place, same size",
         [&] {
             rewriteInPlace();
             laterTime();
         },
         true},
        {"replaced by another copy of the program",
         [&] {
             CQuorvelDoc other(kCodePageJapanese, clock, user);
             ASSERT_EQ(other.SaveSettingsFile(path), 0);
         },
         true},
        {"grown", [&] { test::WriteBytes(path, std::vector<uint8_t>(kImageSize + 1, 'g')); }, true},
        {"only its time changed", laterTime, true},
        {"rewritten in place, its time put back",
         [&] {
             struct stat before {};
             ASSERT_EQ(::stat(path.c_str(), &before), 0);
             rewriteInPlace();
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
         },
         true},
        {"only its mode changed: the bytes are the same",
         [&] { ASSERT_EQ(::chmod(path.c_str(), 0640), 0); }, false},
        {"deleted: the save simply writes it again", [&] { unlink(path.c_str()); }, false},
    };
    for (const Row& row : rows) {
        for (bool opened : {false, true}) {
            SCOPED_TRACE(std::string(row.what) + (opened ? ", after an open" : ", after a save"));
            ASSERT_EQ(doc.SaveSettingsFile(path), 0);
            if (opened) {
                ASSERT_EQ(doc.LoadSettingsFile(path), 0);
            }
            EXPECT_FALSE(doc.FileChangedOnDisk());
            row.meanwhile();
            EXPECT_EQ(doc.FileChangedOnDisk(), row.changed);
            if (row.changed) {
                // Written over on the user's word, it is ours again.
                ASSERT_EQ(doc.SaveSettingsFile(path), 0);
                EXPECT_FALSE(doc.FileChangedOnDisk());
            }
        }
    }
    // Settings without a file, or with a new file of their own, have nothing to compare.
    doc.SetPathName("", false);
    EXPECT_FALSE(doc.FileChangedOnDisk());
    ASSERT_EQ(doc.SaveSettingsFile(dir.File("other.qv")), 0);
    test::WriteBytes(path, OldBytes());
    EXPECT_FALSE(doc.FileChangedOnDisk());
    doc.SetPathName(path, false);
    EXPECT_FALSE(doc.FileChangedOnDisk());
}

} // namespace
} // namespace qv
