// Where a replacement writes, and what the replaced file keeps: no link
// leads a download out of its folder, not even one that appears while it
// is written; the file keeps its owner, group, mode and ACL; the temporary
// is private from its first byte; a refusal says what stands at the name.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "document/QuorvelDoc.h"
#include "platform/FileReplace.h"
#include "platform/Utf8.h"
#include "tests/OwnFolders.h"
#include "tests/core/ChildProcess.h"
#include "tests/core/DocFixtures.h"
#include "tests/core/FileReplaceFixtures.h"
#include "tests/core/FolderEntries.h"
#include "tests/core/LanguageFixture.h"

namespace qv {
namespace {

std::string LinkText(const std::string& link) {
    char text[4096];
    const ssize_t n = ::readlink(link.c_str(), text, sizeof text);
    return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

// A name in a folder the download goes to stands for a file in it: a link
// there is followed where it stays inside, relative or absolute, and left
// as it is where it leads out, also into a sibling whose name begins as the
// folder's does. A folder on the way is never a link.
TEST(FileReplace, NoLinkLeadsADownloadOutOfItsFolder) {
    test::TempDir dir;
    const std::string dl = dir.File("dl");
    ASSERT_EQ(mkdir(dl.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dl + "/inner").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.File("dl-old").c_str(), 0755), 0);
    test::WriteBytes(dir.File("dl-old/f"), {'o'});
    test::WriteBytes(dir.File("f"), {'o'});
    struct Row {
        const char* what;
        const char* name;   // below dl
        const char* link;   // below dl, on the way to name
        std::string points; // the link's text
        const char* lands;  // below dl; nullptr: refused with error
        int error;
    } rows[] = {
        {"inside, relative", "a", "a", "inner/a", "inner/a", 0},
        {"inside, absolute", "b", "b", dl + "/inner/b", "inner/b", 0},
        {"inside, down and up", "d", "d", "inner/../d2", "d2", 0},
        {"in a folder, inside it", "inner/c", "inner/c", "c2", "inner/c2", 0},
        {"in a folder, up out of it", "inner/e", "inner/e", "../e2", nullptr, EXDEV},
        {"the parent", "e", "e", "../f", nullptr, EXDEV},
        {"a sibling, relative", "g", "g", "../dl-old/f", nullptr, EXDEV},
        {"a sibling, absolute", "h", "h", dir.File("dl-old/f"), nullptr, EXDEV},
        {"a sibling through the folder", "i", "i", dl + "/../dl-old/f", nullptr, EXDEV},
        {"a linked folder into a sibling", "j/f", "j", dir.File("dl-old"), nullptr, ENOTDIR},
        {"a linked folder inside", "k/f", "k", "inner", nullptr, ENOTDIR},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string name = row.name;
        const std::string link = dl + "/" + row.link;
        ASSERT_EQ(symlink(row.points.c_str(), link.c_str()), 0);
        const int err = test::Replace(dl + "/" + name, test::kUnitBytes, test::Within(dl));
        EXPECT_EQ(err, row.error);
        if (row.lands) {
            EXPECT_EQ(test::ReadBytes(dl + "/" + row.lands), test::kUnitBytes);
        }
        EXPECT_EQ(LinkText(link), row.points);
        EXPECT_EQ(test::ReadBytes(dir.File("dl-old/f")), std::vector<uint8_t>{'o'});
        EXPECT_EQ(test::ReadBytes(dir.File("f")), std::vector<uint8_t>{'o'});
        EXPECT_EQ(test::FolderEntries(dir.File("dl-old")), std::vector<std::string>{"f"});
    }
    EXPECT_EQ(test::FolderEntries(dir.path()), (std::vector<std::string>{"dl", "dl-old", "f"}));
}

// As a person's account meets it: a folder shared with another user's
// group (group-writable, not sticky), the user's own or the other's, where
// the other user flips a name between missing and a link to the user's own
// file elsewhere. Thousands of downloads and saves there never change it.
TEST(FileReplace, ALinkThatComesAndGoesNeverLeadsAWriteOut) {
    if (!test::CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to write as one user among links of another";
    test::TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string home = dir.File("home"), mine = dir.File("home/dl"),
                      theirs = dir.File("theirs");
    ASSERT_EQ(mkdir(home.c_str(), 0711), 0);
    ASSERT_EQ(chown(home.c_str(), test::kUserId, test::kUserId), 0);
    for (const std::string& folder : {mine, theirs}) {
        ASSERT_EQ(mkdir(folder.c_str(), 0775), 0);
        ASSERT_EQ(chmod(folder.c_str(), 0775), 0);
        ASSERT_EQ(chown(folder.c_str(), folder == mine ? test::kUserId : test::kOtherUserId,
                        test::kSharedGroup),
                  0);
    }
    const std::string victim = home + "/mine.qv";
    const std::vector<uint8_t> kept(64, 'm');
    test::WriteBytes(victim, kept);
    ASSERT_EQ(chown(victim.c_str(), test::kUserId, test::kUserId), 0);
    ASSERT_EQ(chmod(victim.c_str(), 0644), 0);
    test::FixedClock clock;
    test::FixedUser user;
    CQuorvelDoc doc{kCodePageJapanese, clock, user};
    doc.SetLoginFolders(test::OwnLoginFolders());
    struct Row {
        const char* what;
        std::string folder;
        bool download; // else a save
    } rows[] = {
        {"downloads into the user's folder", mine, true},
        {"downloads into the other user's folder", theirs, true},
        {"saves in the user's folder", mine, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string name = row.folder + (row.download ? "/unit.csv" : "/plant.qv");
        const test::LinkFlipper flipper(name, victim, test::kOtherUserId, {test::kSharedGroup});
        const test::ChildEnd end = test::RunAsUserInGroups(
            test::kUserId, {test::kSharedGroup},
            [&] {
                // Saves wait for the disk each time: fewer of them.
                const int rounds = row.download ? 3000 : 1000;
                const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(15);
                for (int i = 0; i < rounds && std::chrono::steady_clock::now() < stop; ++i) {
                    if (row.download)
                        test::Replace(name, test::kUnitBytes, test::Within(row.folder));
                    else
                        doc.SaveSettingsFile(name);
                }
                return 0;
            },
            60);
        ASSERT_TRUE(end.finished);
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(test::ReadBytes(victim), kept);
        EXPECT_EQ(test::FolderEntries(home), (std::vector<std::string>{"dl", "mine.qv"}));
        struct stat st {};
        ASSERT_EQ(stat(victim.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, test::kUserId);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
    }
}

// A replaced file keeps its owner, its group, its mode, its ACL and its
// other extended attributes: when root saves a user's file, when its owner
// saves it or downloads over it, and when another member of its group
// does, who cannot give a file away: that one writes it in place.
TEST(FileReplace, AReplacedFileKeepsItsOwnerGroupModeAndAcl) {
    if (!test::CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to write as several users";
    test::TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string folder = dir.File("shared");
    ASSERT_EQ(mkdir(folder.c_str(), 0775), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0775), 0);
    ASSERT_EQ(chown(folder.c_str(), test::kUserId, test::kSharedGroup), 0);
    struct Row {
        const char* what;
        uid_t writer; // 0: root
        bool download;
        bool inPlace; // the same file, written over
    } rows[] = {
        {"root saves the user's file", 0, false, false},
        {"the owner saves it", test::kUserId, false, false},
        {"the owner downloads over it", test::kUserId, true, false},
        {"another member of its group saves it", test::kOtherUserId, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string file = folder + "/settings.qv";
        test::WriteBytes(file, {'o', 'l', 'd'});
        ASSERT_EQ(chown(file.c_str(), test::kUserId, test::kSharedGroup), 0);
        ASSERT_EQ(chmod(file.c_str(), 0664), 0);
        const std::string rules = "u:" + std::to_string(test::kAclDenied) +
                                  ":---,u:" + std::to_string(test::kAclAllowed) + ":rw-";
        if (std::system(("setfacl -m " + rules + " '" + file + "'").c_str()) != 0)
            GTEST_SKIP() << "no ACLs here (setfacl, package acl)";
        ASSERT_EQ(setxattr(file.c_str(), "user.qv-note", "kept", 4, 0), 0);
        const std::string acl = test::Acl(file);
        struct stat before {};
        ASSERT_EQ(stat(file.c_str(), &before), 0);
        const auto write = [&] {
            ReplaceOptions save;
            save.keepInPlaceCopy = [] { return 0; }; // as a settings save
            return row.download ? test::Replace(file, test::kUnitBytes, test::Within(folder))
                                : ReplaceFileContents(file, test::kUnitBytes.data(),
                                                      test::kUnitBytes.size(), save)
                                      .error;
        };
        if (row.writer == 0) {
            ASSERT_EQ(write(), 0);
        } else {
            const test::ChildEnd end =
                test::RunAsUserInGroups(row.writer, {test::kSharedGroup}, write);
            ASSERT_TRUE(end.finished);
            ASSERT_EQ(end.exitCode, 0);
        }
        EXPECT_EQ(test::ReadBytes(file), test::kUnitBytes);
        struct stat after {};
        ASSERT_EQ(stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, test::kUserId);
        EXPECT_EQ(after.st_gid, test::kSharedGroup);
        EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
        EXPECT_EQ(after.st_ino == before.st_ino, row.inPlace);
        EXPECT_EQ(test::Acl(file), acl);
        char note[8] = {};
        EXPECT_EQ(getxattr(file.c_str(), "user.qv-note", note, sizeof note), 4);
        EXPECT_STREQ(note, "kept");
        EXPECT_EQ(test::FolderEntries(folder), std::vector<std::string>{"settings.qv"});
        ASSERT_EQ(unlink(file.c_str()), 0);
    }
}

// The temporary holding the new bytes is the writer's alone from its first
// byte, whatever the replaced file's mode and the umask, under a name
// nobody can know beforehand.
TEST(FileReplace, TheTemporaryIsPrivateFromItsFirstByte) {
    test::TempDir dir;
    const std::string target = dir.File("plant.qv");
    const mode_t umaskBefore = ::umask(0);
    std::vector<std::string> names;
    for (int round = 0; round < 2; ++round) {
        test::WriteBytes(target, {'o'});
        ASSERT_EQ(chmod(target.c_str(), 0666), 0);
        ReplaceOptions options;
        options.unnamedTemporary = false;
        options.sync = false;
        int seen = 0;
        options.onStep = [&](ReplaceStep step) {
            if (step != ReplaceStep::Created && step != ReplaceStep::Wrote)
                return;
            for (const std::string& name : test::FolderEntries(dir.path())) {
                if (name == "plant.qv")
                    continue;
                ++seen;
                struct stat st {};
                ASSERT_EQ(lstat(dir.File(name).c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, 0600u) << name;
                EXPECT_EQ(st.st_uid, geteuid());
                if (step == ReplaceStep::Created)
                    names.push_back(name);
            }
        };
        ASSERT_EQ(test::Replace(target, test::kUnitBytes, options), 0);
        EXPECT_GE(seen, 2);
        struct stat st {};
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0666u);
    }
    ::umask(umaskBefore);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0], names[1]);
    EXPECT_TRUE(IsTemporaryNameFor(names[0], target));
}

// Another user who knows how temporaries are named puts files at such
// names in a shared sticky folder beforehand: saves there, with either
// temporary, still succeed, and the other user's files stay as they were.
TEST(FileReplace, FilesAtTemporaryNamesNeitherStopASaveNorAreRemoved) {
    if (!test::CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to meet another user's files";
    test::TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string tmp = dir.File("tmp");
    ASSERT_EQ(mkdir(tmp.c_str(), 0777), 0);
    ASSERT_EQ(chmod(tmp.c_str(), 01777), 0);
    const std::string target = tmp + "/plant.qv";
    std::vector<std::string> planted;
    for (const char* digits : {"0000000000000000", "0123456789abcdef", "ffffffffffffffff"}) {
        planted.push_back(TemporaryPrefixFor(target) + digits + ".tmp");
        test::WriteBytes(tmp + "/" + planted.back(), {'x'});
        ASSERT_EQ(
            chown((tmp + "/" + planted.back()).c_str(), test::kOtherUserId, test::kOtherUserId), 0);
    }
    for (bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "named");
        const test::ChildEnd end = test::RunAsUser(test::kUserId, [&] {
            ReplaceOptions options;
            options.unnamedTemporary = unnamed;
            options.sync = false;
            return test::Replace(target, test::kUnitBytes, options);
        });
        ASSERT_TRUE(end.finished);
        EXPECT_EQ(end.exitCode, 0);
        EXPECT_EQ(test::ReadBytes(target), test::kUnitBytes);
    }
    planted.push_back("plant.qv");
    EXPECT_EQ(test::FolderEntries(tmp), planted);
    for (size_t i = 0; i + 1 < planted.size(); ++i) {
        EXPECT_EQ(test::ReadBytes(tmp + "/" + planted[i]), std::vector<uint8_t>{'x'});
    }
}

// What a save says when the name holds something it will not replace: what
// stands there, and whose it is and why, as the user of a shared sticky
// folder meets it. Another user's file there receives nothing, though its
// bits let the user write it.
TEST(FileReplace, ARefusalSaysWhatStandsAtTheNameAndWhose) {
    if (!test::CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to meet another user's files";
    test::TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string tmp = dir.File("tmp");
    ASSERT_EQ(mkdir(tmp.c_str(), 0777), 0);
    ASSERT_EQ(chmod(tmp.c_str(), 01777), 0);
    struct Row {
        const char* name;
        mode_t mode; // S_IFIFO or a regular file's mode
        uid_t owner;
        int error;
        const wchar_t* said; // in the reason, after the path; nullptr: saved
    } rows[] = {
        {"pipe.qv", S_IFIFO | 0666, test::kOtherUserId, ENOTSUP,
         L" is a named pipe (FIFO), not a file: it was left as it was."},
        {"own-pipe.qv", S_IFIFO | 0600, test::kUserId, ENOTSUP,
         L" is a named pipe (FIFO), not a file: it was left as it was."},
        {"theirs.qv", 0644, test::kOtherUserId, EACCES,
         L" belongs to the user 4712 and cannot be replaced: its permissions do not let you "
         L"write it."},
        {"open.qv", 0666, test::kOtherUserId, EACCES,
         L" belongs to the user 4712 and cannot be replaced: it stands in a folder others may "
         L"write to, and your data is never written into another user's file there."},
        {"own.qv", 0644, test::kUserId, 0, nullptr},
    };
    const test::ScopedLanguage english(test::kEnglish);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = tmp + "/" + row.name;
        if (S_ISFIFO(row.mode)) {
            ASSERT_EQ(mkfifo(path.c_str(), row.mode & 0777), 0);
        } else {
            test::WriteBytes(path, {'o'});
        }
        ASSERT_EQ(chmod(path.c_str(), row.mode & 0777), 0);
        ASSERT_EQ(lchown(path.c_str(), row.owner, row.owner), 0);
        const test::ChildEnd end = test::RunAsUser(test::kUserId, [&] {
            const ReplaceResult r =
                ReplaceFileContents(path, test::kUnitBytes.data(), test::kUnitBytes.size());
            if (r.error != row.error)
                return 90;
            if (row.said &&
                SaveFailureReason(r.error, r.facts, path) != Utf8ToWide(path) + row.said)
                return 91;
            return 0;
        });
        ASSERT_TRUE(end.finished);
        EXPECT_EQ(end.exitCode, 0);
        struct stat st {};
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_EQ(S_ISFIFO(st.st_mode), S_ISFIFO(row.mode));
        EXPECT_EQ(st.st_uid, row.owner);
        if (!S_ISFIFO(row.mode)) {
            EXPECT_EQ(test::ReadBytes(path), row.said ? std::vector<uint8_t>{'o'}
                                                      : std::vector<uint8_t>(test::kUnitBytes));
        }
    }
    EXPECT_EQ(
        test::FolderEntries(tmp),
        (std::vector<std::string>{"open.qv", "own-pipe.qv", "own.qv", "pipe.qv", "theirs.qv"}));
}

} // namespace
} // namespace qv
