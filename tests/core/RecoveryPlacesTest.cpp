// Where a session's end keeps unsaved settings: the state folder while it
// can be used, else a spare folder that must be the user's alone; and what
// start-up says, once, when the state folder cannot be used.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/core/RecoveryNotice.h"
#include "document/RecoveryCopy.h"
#include "document/ResText.h"
#include "platform/PrivateFolder.h"
#include "platform/Utf8.h"
#include "tests/OwnFolders.h"
#include "tests/core/ChildProcess.h"
#include "tests/core/DocFixtures.h"
#include "tests/core/FolderEntries.h"
#include "tests/core/LanguageFixture.h"

namespace qv {
namespace {

// Root writes where the mode bits forbid it: a shut folder shuts out only
// other users.
bool RunningAsRoot() {
    return geteuid() == 0;
}

TEST(RecoveryPlaces, AStateFolderIsRefusedOnlyWhereItCannotBeMadeOrWritten) {
    test::TempDir dir;
    test::WriteBytes(dir.File("file"), {1});
    ASSERT_EQ(mkdir(dir.File("made").c_str(), 0700), 0);
    struct Row {
        const char* folder;
        int refusal;
    } rows[] = {
        {"made", 0},       {"missing/state/quorvelis", 0}, // made at the first copy
        {"file", ENOTDIR}, {"file/quorvelis", ENOTDIR},    {"file/state/quorvelis", ENOTDIR},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FolderUseRefusal(dir.File(row.folder)), row.refusal) << row.folder;
}

// As a person's account: root writes whatever the mode bits say.
TEST(RecoveryPlaces, AFolderWithoutWritePermissionIsRefused) {
    test::TempDir dir;
    ASSERT_EQ(mkdir(dir.File("shut").c_str(), 0500), 0);
    const auto check = [&] {
        return FolderUseRefusal(dir.File("shut")) == EACCES &&
                       FolderUseRefusal(dir.File("shut/state/quorvelis")) == EACCES
                   ? 0
                   : 1;
    };
    if (RunningAsRoot()) {
        ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
        ASSERT_EQ(chown(dir.File("shut").c_str(), test::kUserId, test::kUserId), 0);
        const test::ChildEnd end = test::RunAsUser(test::kUserId, check);
        ASSERT_TRUE(end.finished);
        EXPECT_EQ(end.exitCode, 0);
    } else {
        EXPECT_EQ(check(), 0);
    }
    chmod(dir.File("shut").c_str(), 0700);
}

TEST(RecoveryPlaces, TheSpareFolderMustBeTheUsersAlone) {
    test::TempDir dir;
    EXPECT_EQ(MakePrivateFolder(dir.File("spare")), 0);
    struct stat st {};
    ASSERT_EQ(lstat(dir.File("spare").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(MakePrivateFolder(dir.File("spare")), 0) << "found again";

    ASSERT_EQ(mkdir(dir.File("open").c_str(), 0755), 0);
    ASSERT_EQ(chmod(dir.File("open").c_str(), 0755), 0);
    EXPECT_EQ(MakePrivateFolder(dir.File("open")), EPERM);
    ASSERT_EQ(symlink(dir.File("spare").c_str(), dir.File("link").c_str()), 0);
    EXPECT_EQ(MakePrivateFolder(dir.File("link")), ELOOP);
    test::WriteBytes(dir.File("file"), {1});
    EXPECT_EQ(MakePrivateFolder(dir.File("file")), ENOTDIR);
    EXPECT_EQ(MakePrivateFolder(dir.File("missing/spare")), ENOENT);
    if (RunningAsRoot()) {
        // Someone else's folder, however shut.
        ASSERT_EQ(mkdir(dir.File("theirs").c_str(), 0700), 0);
        ASSERT_EQ(chown(dir.File("theirs").c_str(), 65534, 65534), 0);
        EXPECT_EQ(MakePrivateFolder(dir.File("theirs")), EPERM);
    }
}

class RecoveryPlacesKeep : public ::testing::Test {
protected:
    test::FixedClock clock;
    test::FixedUser user;
    test::TempDir dir;
    CQuorvelDoc doc{kCodePageJapanese, clock, user};

    void SetUp() override {
        doc.Blocks().unit.SetU8(1, 'x');
        test::WriteBytes(dir.File("file"), {1});
    }
};

// A file in the state folder's place: the copy goes to the spare folder,
// made private to the user, and the next start offers it from there.
TEST_F(RecoveryPlacesKeep, AnUnusableStateFolderSendsTheCopyToTheSpareOne) {
    const RecoveryPlaces places{dir.File("file/quorvelis"), dir.File("spare")};
    const KeptRecovery kept = KeepRecoveryCopy(doc, places);
    EXPECT_EQ(kept.error, 0);
    EXPECT_EQ(kept.path, places.spare + "/" + OwnRecoveryCopyName());
    EXPECT_EQ(PrivateFolderRefusal(places.spare), 0);
    EXPECT_EQ(test::FolderEntries(places.spare), std::vector<std::string>{OwnRecoveryCopyName()});

    class Yes : public RecoveryQuestions {
    public:
        bool AskOpenRecovered(const std::string&) override { return true; }
        void TellRecoveryDamaged(const std::string&) override { ADD_FAILURE(); }
    } yes;
    const std::unique_ptr<RecoveredSettings> offered = OfferRecoveryCopies(places, yes);
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(offered->live->unit.U8(1), 'x');

    // A usable state folder takes them at the next end; the copy in the
    // spare folder they came from goes then.
    CQuorvelDoc reopened{kCodePageJapanese, clock, user};
    offered->OpenIn(reopened);
    const RecoveryPlaces usable{dir.File("state/quorvelis"), places.spare};
    EXPECT_EQ(KeepRecoveryCopy(reopened, usable).path, usable.folder + "/" + OwnRecoveryCopyName());
    EXPECT_EQ(test::FolderEntries(places.spare), std::vector<std::string>{});
}

// A spare folder that is someone else's or a link somewhere is not
// written: the copy is then lost, and the error says why, the first place
// refused (the state folder) telling it.
TEST_F(RecoveryPlacesKeep, ASpareFolderOthersCouldReachIsNeverWritten) {
    ASSERT_EQ(mkdir(dir.File("open").c_str(), 0777), 0);
    ASSERT_EQ(chmod(dir.File("open").c_str(), 0777), 0);
    ASSERT_EQ(mkdir(dir.File("target").c_str(), 0700), 0);
    ASSERT_EQ(symlink(dir.File("target").c_str(), dir.File("link").c_str()), 0);
    for (const char* spare : {"open", "link"}) {
        const KeptRecovery kept =
            KeepRecoveryCopy(doc, {dir.File("file/quorvelis"), dir.File(spare)});
        // The reason told is the first place's: the state folder is a file.
        EXPECT_EQ(kept.error, ENOTDIR) << spare;
        EXPECT_FALSE(kept.noted) << "no place took a note either";
        EXPECT_TRUE(kept.path.empty());
    }
    EXPECT_EQ(test::FolderEntries(dir.File("open")), std::vector<std::string>{});
    EXPECT_EQ(test::FolderEntries(dir.File("target")), std::vector<std::string>{});
}

class YesToAll : public RecoveryQuestions {
public:
    bool AskOpenRecovered(const std::string&) override {
        ++asked;
        return true;
    }
    void TellRecoveryDamaged(const std::string&) override { ADD_FAILURE(); }
    int asked = 0;
};

// The environment a session's end or a start runs with; unset where empty.
struct Environment {
    std::string stateHome, runtime;
};

RecoveryPlaces PlacesUnder(const Environment& e,
                           const LoginFolders& login = test::OwnLoginFolders()) {
    const auto value = [](const std::string& v) {
        return v.empty() ? std::nullopt : std::optional<std::string>(v);
    };
    const test::ScopedEnvironment state("XDG_STATE_HOME", value(e.stateHome));
    const test::ScopedEnvironment runtime("XDG_RUNTIME_DIR", value(e.runtime));
    return RecoveryPlacesHere(login);
}

// A session that ended with XDG_RUNTIME_DIR unset (started from a terminal
// without it) kept its copy in the temporary folder, one that had it in the
// login's runtime folder (/run/user/UID, under a root of the test's own
// here): a start with the other environment offers it all the same, the
// state folders being of no use to either.
TEST_F(RecoveryPlacesKeep, ACopyInTheRuntimeOrTheTemporaryFolderIsOfferedToAStartWithoutIt) {
    const test::ScopedEnvironment state("XDG_STATE_HOME", dir.File("file"));
    const test::ScopedEnvironment home("HOME", dir.File("file"));
    const test::ScopedEnvironment tmp("TMPDIR", dir.File("tmp"));
    const std::string runtime = dir.File("login/run/user/" + std::to_string(geteuid()));
    const LoginFolders login{runtime, dir.File("login/tmp")};
    ASSERT_EQ(mkdir(dir.File("tmp").c_str(), 0700), 0);
    ASSERT_EQ(std::system(("mkdir -p '" + runtime + "' && chmod 0700 '" + runtime + "'").c_str()),
              0);
    ASSERT_EQ(mkdir(dir.File("run").c_str(), 0700), 0);
    const std::string temporary = dir.File("tmp/quorvelis-" + std::to_string(geteuid()));
    struct Row {
        const char* what;
        std::string runtimeAtTheEnd, runtimeAtTheStart, keptIn;
    } rows[] = {
        {"kept without the runtime folder", "", dir.File("run"), temporary},
        {"kept in the login's runtime folder", runtime, "", runtime + "/quorvelis"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const KeptRecovery kept =
            KeepRecoveryCopy(doc, PlacesUnder({"", row.runtimeAtTheEnd}, login));
        ASSERT_EQ(kept.path, row.keptIn + "/" + OwnRecoveryCopyName());
        const RecoveryPlaces atTheStart = PlacesUnder({"", row.runtimeAtTheStart}, login);
        EXPECT_NE(atTheStart.spare, row.keptIn);
        YesToAll yes;
        const std::unique_ptr<RecoveredSettings> offered = OfferRecoveryCopies(atTheStart, yes);
        ASSERT_NE(offered, nullptr);
        EXPECT_EQ(offered->live->unit.U8(1), 'x');
        EXPECT_EQ(RecoveryCopiesIn(row.keptIn).size(), 1u) << "kept while they are open";
        offered->copy.Remove();
        EXPECT_EQ(RecoveryCopiesIn(row.keptIn), std::vector<std::string>{}) << "saved";
    }
}

// Whatever XDG_STATE_HOME and XDG_RUNTIME_DIR a session's end had, the next
// start finds its copy without them: every start reads the usual state
// folder, and a copy kept elsewhere left a pointer to its folder there.
TEST_F(RecoveryPlacesKeep, ACopyKeptUnderAnotherEnvironmentIsOfferedAllTheSame) {
    const test::ScopedEnvironment home("HOME", dir.File("home"));
    const test::ScopedEnvironment tmp("TMPDIR", dir.File("tmp"));
    ASSERT_EQ(mkdir(dir.File("home").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.File("tmp").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.File("run").c_str(), 0700), 0);
    const std::string usual = dir.File("home/.local/state/quorvelis");
    struct Row {
        const char* what;
        Environment atTheEnd, atTheStart;
        std::string keptIn;
    } rows[] = {
        {"a state home of its own",
         {dir.File("xstate"), ""},
         {"", ""},
         dir.File("xstate/quorvelis")},
        {"an unusable state home: the usual state folder comes before the runtime one",
         {dir.File("file"), dir.File("run")},
         {"", ""},
         usual},
        {"the usual state folder, read by a start with a state home",
         {"", ""},
         {dir.File("xstate"), dir.File("run")},
         usual},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const KeptRecovery kept = KeepRecoveryCopy(doc, PlacesUnder(row.atTheEnd));
        ASSERT_EQ(kept.path, row.keptIn + "/" + OwnRecoveryCopyName());
        YesToAll yes;
        const std::unique_ptr<RecoveredSettings> offered =
            OfferRecoveryCopies(PlacesUnder(row.atTheStart), yes);
        ASSERT_NE(offered, nullptr);
        EXPECT_EQ(offered->live->unit.U8(1), 'x');
        EXPECT_EQ(yes.asked, 1);
        // Saved: neither the copy nor, after the next start, a pointer to it
        // stays.
        offered->copy.Remove();
        EXPECT_EQ(OfferRecoveryCopies(PlacesUnder(row.atTheStart), yes), nullptr);
        EXPECT_EQ(RecoveryCopiesIn(row.keptIn), std::vector<std::string>{});
        EXPECT_EQ(test::FolderEntries(usual), std::vector<std::string>{});
    }
}

// The whole road in this process's own environment, as the program takes
// it: a session's end keeps its copy, and the next start offers that copy
// alone and tells no loss. The tests' main gives every test process folders
// of its own and its own login folders (tests/OwnFolders.h), so no copy of the user's is ever
// offered here; core_tests_keep_the_users_files plants some to be sure.
TEST_F(RecoveryPlacesKeep, AStartInThisEnvironmentOffersWhatTheSessionKeptAndNothingElse) {
    class NoToAll : public RecoveryQuestions {
    public:
        bool AskOpenRecovered(const std::string&) override {
            ++asked;
            return false;
        }
        void TellRecoveryDamaged(const std::string& keptAs) override {
            ADD_FAILURE() << "told of a damaged copy, set aside as " << keptAs;
        }
        int asked = 0;
    } no;
    const RecoveryPlaces places = RecoveryPlacesHere(test::OwnLoginFolders());
    const KeptRecovery kept = KeepRecoveryCopy(doc, places);
    ASSERT_EQ(kept.error, 0);
    EXPECT_EQ(OfferRecoveryCopies(places, no), nullptr);
    EXPECT_EQ(no.asked, 1) << "only the copy this session kept";
    EXPECT_EQ(RecoveryCopiesIn(kept.path.substr(0, kept.path.rfind('/'))),
              std::vector<std::string>{});
    const test::ScopedLanguage english(test::kEnglish);
    EXPECT_EQ(LostAtEndNotice(places), L"");
}

// The login's runtime folder serves only while it is the user's alone: a
// shell switched to another user may still name the first user's.
TEST(RecoveryPlaces, ARuntimeFolderNotTheUsersAloneIsNotUsed) {
    test::TempDir dir;
    ASSERT_EQ(mkdir(dir.File("run").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.File("open").c_str(), 0755), 0);
    ASSERT_EQ(chmod(dir.File("open").c_str(), 0755), 0);
    const test::ScopedEnvironment tmp("TMPDIR", dir.path());
    const std::string own = dir.File("quorvelis-" + std::to_string(geteuid()));
    EXPECT_EQ(PlacesUnder({"", dir.File("run")}).spare, dir.File("run/quorvelis"));
    EXPECT_EQ(PlacesUnder({"", dir.File("open")}).spare, own);
    EXPECT_EQ(PlacesUnder({"", dir.File("missing")}).spare, own);
}

// A state folder someone else owns (or may write to) is never used: no copy
// goes there, none found there is offered, and start-up says why. Nor is a
// copy offered that someone else owns or may write, wherever it lies; the
// user's own that others may read is made private first. A copy is kept
// private from its first byte.
TEST_F(RecoveryPlacesKeep, AStateFolderOrCopyOfSomeoneElsesIsNeverUsed) {
    if (!test::CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to act as two users";
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    // Copies as the program writes them, owned by whom the rows say.
    ASSERT_EQ(WriteRecoveryCopy(doc, dir.File("made")), 0);
    const std::string made = dir.File("made/" + OwnRecoveryCopyName());
    const auto plant = [&](const std::string& folder, const char* name, uid_t owner, mode_t mode) {
        const std::string path = folder + "/" + name;
        test::WriteBytes(path, test::ReadBytes(made));
        EXPECT_EQ(chown(path.c_str(), owner, owner), 0);
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
    };
    // Someone else's state folder that anyone may write to, with their copy
    // and one of the user's, which its owner could have swapped for another.
    const std::string theirs = dir.File("theirs");
    ASSERT_EQ(mkdir(theirs.c_str(), 0777), 0);
    ASSERT_EQ(chmod(theirs.c_str(), 0777), 0);
    ASSERT_EQ(chown(theirs.c_str(), test::kOtherUserId, test::kOtherUserId), 0);
    plant(theirs, "recovery-1-planted.qvr", test::kOtherUserId, 0644);
    plant(theirs, "recovery-5-swapped.qvr", test::kUserId, 0600);
    // The user's own state folder, with a copy someone else owns, one that
    // others may write and one of the user's that others may read.
    const std::string mine = dir.File("mine");
    ASSERT_EQ(mkdir(mine.c_str(), 0700), 0);
    ASSERT_EQ(chown(mine.c_str(), test::kUserId, test::kUserId), 0);
    plant(mine, "recovery-2-planted.qvr", test::kOtherUserId, 0644);
    plant(mine, "recovery-3-writable.qvr", test::kUserId, 0666);
    plant(mine, "recovery-4-readable.qvr", test::kUserId, 0644);
    ASSERT_EQ(mkdir(dir.File("sp").c_str(), 0700), 0);
    ASSERT_EQ(chown(dir.File("sp").c_str(), test::kUserId, test::kUserId), 0);
    const std::string spare = dir.File("sp/quorvelis");

    const test::ScopedLanguage english(test::kEnglish);
    const test::ChildEnd end = test::RunAsUser(test::kUserId, [&] {
        ::umask(022);
        YesToAll none;
        if (OfferRecoveryCopies({theirs, spare}, none) != nullptr || none.asked != 0)
            return 1;
        YesToAll yes;
        if (OfferRecoveryCopies({mine, spare}, yes) == nullptr || yes.asked != 1)
            return 2;
        // The one opened stays, made private, until its settings are saved.
        struct stat opened {};
        if (test::FolderEntries(mine) != std::vector<std::string>{"recovery-2-planted.qvr",
                                                                  "recovery-3-writable.qvr",
                                                                  "recovery-4-readable.qvr"} ||
            stat((mine + "/recovery-4-readable.qvr").c_str(), &opened) != 0 ||
            (opened.st_mode & 077) != 0)
            return 3;
        const KeptRecovery kept = KeepRecoveryCopy(doc, {theirs, spare});
        if (kept.error != 0 || kept.path != spare + "/" + OwnRecoveryCopyName())
            return 4;
        if (test::FolderEntries(theirs) !=
            std::vector<std::string>{"recovery-1-planted.qvr", "recovery-5-swapped.qvr"})
            return 5;
        struct stat st {};
        if (stat(kept.path.c_str(), &st) != 0 || (st.st_mode & 077) != 0)
            return 6;
        MemoryProfile profile;
        if (RecoveryPlaceNotice({theirs, spare}, profile) !=
            FormatResText(kMsgRecoveryKeptInRuntime,
                          {Utf8ToWide(theirs), ResString(kStrFolderNotPrivate), Utf8ToWide(spare)}))
            return 7;
        return 0;
    });
    ASSERT_TRUE(end.finished);
    EXPECT_EQ(end.exitCode, 0);
}

// Both places out of inodes, with room for bytes: not even an empty note can
// be made then, so the start reserved one beforehand, and the end renames it.
TEST_F(RecoveryPlacesKeep, WithBothPlacesOutOfInodesTheNextStartStillSaysTheEditsWereLost) {
    ASSERT_EQ(mkdir(dir.File("state").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.File("spare").c_str(), 0700), 0);
    RecoveryPlaces places{dir.File("state"), dir.File("spare")};
    const test::ChildEnd end = test::RunInChild([&] {
        if (!test::OwnMountNamespace())
            return 77;
        for (const std::string& place : {places.folder, places.spare})
            if (::mount("qv-inodes", place.c_str(), "tmpfs", 0, "size=1m,nr_inodes=8,mode=0700") !=
                0)
                return 77;
        ReserveLostCopyNote(places);
        if (places.reservedNote.empty())
            return 2;
        // Every inode taken.
        for (const std::string& place : {places.folder, places.spare})
            for (int i = 0;; ++i) {
                const int fd = ::open((place + "/fill-" + std::to_string(i)).c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL, 0600);
                if (fd < 0) {
                    if (errno != ENOSPC)
                        return 3;
                    break;
                }
                ::close(fd);
            }
        const KeptRecovery kept = KeepRecoveryCopy(doc, places);
        if (kept.error != ENOSPC || !kept.path.empty())
            return 4;
        const test::ScopedLanguage english(test::kEnglish);
        if (LostAtEndNotice(places).empty())
            return 5;
        return LostAtEndNotice(places).empty() ? 0 : 6; // once
    });
    ASSERT_TRUE(end.finished);
    if (end.exitCode == 77)
        GTEST_SKIP() << "no mount namespace for two small disks";
    EXPECT_EQ(end.exitCode, 0);
}

// The state folder and the runtime folder without a free inode from before
// the start: the usual state folder is tried too. With room, it keeps the
// copy; with inodes but no room for a copy, it takes the start's reserved
// note, and the next start says the edits were lost.
TEST_F(RecoveryPlacesKeep, WithBothPlacesFullBeforeTheStartTheUsualStateFolderIsTried) {
    struct Row {
        const char* what;
        const char* usualDisk; // mount options of a small disk; null: the test's folder
        bool kept;
    } rows[] = {
        {"room in the usual state folder", nullptr, true},
        {"inodes in the usual state folder, no room", "size=64k,mode=0700", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        test::TempDir here;
        for (const char* name : {"state", "spare", "usual"})
            ASSERT_EQ(mkdir(here.File(name).c_str(), 0700), 0);
        RecoveryPlaces places{here.File("state"), here.File("spare")};
        places.usual = here.File("usual");
        const test::ChildEnd end = test::RunInChild([&] {
            if (!test::OwnMountNamespace())
                return 77;
            for (const std::string& place : {places.folder, places.spare})
                if (::mount("qv-inodes", place.c_str(), "tmpfs", 0,
                            "size=1m,nr_inodes=8,mode=0700") != 0)
                    return 77;
            if (row.usualDisk &&
                ::mount("qv-small", places.usual.c_str(), "tmpfs", 0, row.usualDisk) != 0)
                return 77;
            for (const std::string& place : {places.folder, places.spare})
                for (int i = 0;; ++i) {
                    const int fd = ::open((place + "/fill-" + std::to_string(i)).c_str(),
                                          O_WRONLY | O_CREAT | O_EXCL, 0600);
                    if (fd < 0) {
                        if (errno != ENOSPC)
                            return 2;
                        break;
                    }
                    ::close(fd);
                }
            // The start, then the end of the session.
            ReserveLostCopyNote(places);
            const KeptRecovery kept = KeepRecoveryCopy(doc, places);
            if (kept.path != (row.kept ? places.usual + "/" + OwnRecoveryCopyName() : ""))
                return 3;
            if (!row.kept && (kept.error != ENOSPC || !kept.noted))
                return 4;
            // The next start.
            const test::ScopedLanguage english(test::kEnglish);
            const std::wstring said = LostAtEndNotice(places);
            if (said !=
                (row.kept ? std::wstring()
                          : FormatResText(kMsgRecoveryLostAtEnd, {ResString(kStrDiskFullThere)})))
                return 5;
            YesToAll yes;
            if ((OfferRecoveryCopies(places, yes) != nullptr) != row.kept)
                return 6;
            return 0;
        });
        ASSERT_TRUE(end.finished);
        if (end.exitCode == 77)
            GTEST_SKIP() << "no mount namespace for small disks";
        EXPECT_EQ(end.exitCode, 0);
    }
}

// Two full disks (two small file systems of a child process's own) take no
// copy: the edits are lost, and the next start says so and why, once.
TEST_F(RecoveryPlacesKeep, WithBothPlacesFullTheNextStartSaysTheEditsWereLost) {
    ASSERT_EQ(mkdir(dir.File("state").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.File("spare").c_str(), 0700), 0);
    const RecoveryPlaces places{dir.File("state"), dir.File("spare")};
    const test::ChildEnd end = test::RunInChild([&] {
        if (!test::OwnMountNamespace())
            return 77;
        for (const std::string& place : {places.folder, places.spare})
            if (::mount("qv-full", place.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
                return 77;
        const KeptRecovery kept = KeepRecoveryCopy(doc, places);
        if (kept.error != ENOSPC || !kept.path.empty())
            return 2;
        const test::ScopedLanguage english(test::kEnglish);
        const std::wstring said = LostAtEndNotice(places);
        if (said != FormatResText(kMsgRecoveryLostAtEnd, {ResString(kStrDiskFullThere)}) ||
            said.find(L"the disk is full") == std::wstring::npos)
            return 3;
        return LostAtEndNotice(places).empty() ? 0 : 4; // once
    });
    ASSERT_TRUE(end.finished);
    if (end.exitCode == 77)
        GTEST_SKIP() << "no mount namespace for two small disks";
    EXPECT_EQ(end.exitCode, 0);
}

// A logout sends SIGTERM, then SIGKILL when the program takes too long.
// Killed at any step of writing its copy, the end leaves its note marked,
// and the next start says once that the settings of that file could not be
// kept; where the copy got its name first, the start offers it and says
// nothing.
TEST_F(RecoveryPlacesKeep, AKillWhileTheSessionsEndWritesItsCopyIsToldAtTheNextStart) {
    struct Row {
        const char* what;
        ReplaceStep step;
        std::string file; // the settings' file; empty: never saved
        bool kept;
    } rows[] = {
        {"made the temporary", ReplaceStep::Created, dir.File("plant.qv"), false},
        {"wrote it", ReplaceStep::Wrote, dir.File("plant.qv"), false},
        {"flushed it", ReplaceStep::Synced, dir.File("plant.qv"), false},
        {"named it", ReplaceStep::Named, dir.File("plant.qv"), false},
        {"settings never saved", ReplaceStep::Wrote, "", false},
        {"the copy in place", ReplaceStep::Replaced, dir.File("plant.qv"), true},
    };
    const test::ScopedLanguage english(test::kEnglish);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        test::TempDir here;
        RecoveryPlaces places{here.File("state"), here.File("spare")};
        const test::ChildEnd end = test::RunInChild([&] {
            ReserveLostCopyNote(places); // at the start
            doc.SetPathName(row.file, false);
            ReplaceOptions options;
            options.onStep = [&](ReplaceStep step) {
                if (step != row.step)
                    return;
                std::raise(SIGTERM); // held while the copy is written
                std::raise(SIGKILL);
            };
            KeepAtSessionEnd(doc, places, options);
            return 0;
        });
        ASSERT_TRUE(end.finished);
        ASSERT_EQ(end.signal, SIGKILL);
        const std::wstring said = LostAtEndNotice(places);
        if (row.kept) {
            EXPECT_EQ(said, L"");
        } else if (row.file.empty()) {
            EXPECT_EQ(said, ResString(kMsgRecoveryKilledAtEndUntitled));
        } else {
            EXPECT_EQ(said, FormatResText(kMsgRecoveryKilledAtEnd, {Utf8ToWide(row.file)}));
            EXPECT_NE(said.find(L"the settings of " + Utf8ToWide(row.file) + L" could not be kept"),
                      std::wstring::npos);
        }
        EXPECT_EQ(LostAtEndNotice(places), L"") << "said once";
        YesToAll yes;
        EXPECT_EQ(OfferRecoveryCopies(places, yes) != nullptr, row.kept);
        EXPECT_EQ(test::FolderEntries(places.folder).size(), row.kept ? 1u : 0u)
            << "a leftover stays";
    }
}

// The notes of a program that still runs stay, whatever a start does: the
// one it reserved, and the one its end is writing its copy under. Once it
// is gone, the next start tells the kill.
TEST_F(RecoveryPlacesKeep, TheNotesOfAProgramStillRunningStay) {
    const RecoveryPlaces places{dir.File("state"), dir.File("spare")};
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    std::vector<pid_t> running;
    for (bool ending : {false, true}) {
        const pid_t pid = fork();
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            RecoveryPlaces own = places;
            ReserveLostCopyNote(own);
            if (ending)
                MarkSessionEnding(own, OwnRecoveryCopyName(), dir.File("plant.qv"));
            const char done = own.reservedNote.empty() ? 'n' : 'y';
            if (::write(ready[1], &done, 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ASSERT_GT(pid, 0);
        running.push_back(pid);
        char done = 0;
        ASSERT_EQ(read(ready[0], &done, 1), 1);
        ASSERT_EQ(done, 'y');
    }
    close(ready[0]);
    close(ready[1]);
    const std::vector<std::string> notes = test::FolderEntries(places.folder);
    ASSERT_EQ(notes.size(), 2u);
    const test::ScopedLanguage english(test::kEnglish);
    YesToAll yes;
    EXPECT_EQ(LostAtEndNotice(places), L"");
    EXPECT_EQ(OfferRecoveryCopies(places, yes), nullptr);
    EXPECT_EQ(test::FolderEntries(places.folder), notes);
    for (pid_t pid : running) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(LostAtEndNotice(places),
              FormatResText(kMsgRecoveryKilledAtEnd, {Utf8ToWide(dir.File("plant.qv"))}));
    EXPECT_EQ(OfferRecoveryCopies(places, yes), nullptr);
    EXPECT_EQ(test::FolderEntries(places.folder), std::vector<std::string>{});
}

// Where the state folder cannot be used, the notice says what becomes of
// the copies in the place that takes them instead: the usual state folder
// keeps them; the login's runtime folder is emptied at a logout and a
// shutdown; a folder in a temporary folder may be emptied at a restart.
TEST(RecoveryPlaceNoticeTest, SaysWhatBecomesOfTheCopiesWhereTheyGoInstead) {
    test::TempDir dir;
    test::WriteBytes(dir.File("file"), {1});
    for (const char* folder : {"home", "run", "tmp"})
        ASSERT_EQ(mkdir(dir.File(folder).c_str(), 0700), 0);
    const std::string blocked = dir.File("file/quorvelis");
    const std::string runtime = SpareRecoveryFolderFor(dir.File("run").c_str(), nullptr, 1000);
    const std::string temporary = SpareRecoveryFolderFor(nullptr, dir.File("tmp").c_str(), 1000);
    struct Row {
        const char* what;
        RecoveryPlaces places;
        std::string usual, instead;
        unsigned message;
        const wchar_t* says; // in English
    } rows[] = {
        {"the usual state folder",
         {blocked, runtime},
         dir.File("home/state"),
         dir.File("home/state"),
         kMsgRecoveryKeptInState,
         L"They are kept in "},
        {"the runtime folder",
         {blocked, runtime},
         dir.File("file/usual"),
         runtime,
         kMsgRecoveryKeptInRuntime,
         L"empties when you log out"},
        {"a temporary folder",
         {blocked, temporary},
         dir.File("file/usual"),
         temporary,
         kMsgRecoveryKeptInTemporary,
         L"may empty when it restarts"},
    };
    for (const test::Language& language : test::kAllLanguages) {
        test::ScopedLanguage scoped(language);
        for (Row& row : rows) {
            SCOPED_TRACE(row.what);
            row.places.usual = row.usual;
            MemoryProfile profile;
            const std::wstring said = RecoveryPlaceNotice(row.places, profile);
            EXPECT_EQ(said, FormatResText(row.message,
                                          {Utf8ToWide(blocked), ResString(kStrFolderNotAFolder),
                                           Utf8ToWide(row.instead)}));
            if (&language == &test::kAllLanguages[0]) {
                EXPECT_NE(said.find(row.says), std::wstring::npos) << said;
            }
        }
    }
    // The usual state folder keeps its copies: nothing about emptying it.
    const test::ScopedLanguage english(test::kEnglish);
    EXPECT_EQ(ResString(kMsgRecoveryKeptInState).find(L"empt"), std::wstring::npos);
}

// Start-up says that the state folder cannot be used, why, and where the
// copy goes instead; once, until the folder serves again.
TEST(RecoveryPlaceNoticeTest, IsSaidOnceForTheSameFolderAndReason) {
    test::TempDir dir;
    test::WriteBytes(dir.File("file"), {1});
    for (const test::Language& language : test::kAllLanguages) {
        test::ScopedLanguage scoped(language);
        MemoryProfile profile;
        const RecoveryPlaces broken{dir.File("file/quorvelis"), dir.File("spare")};
        const std::wstring said = RecoveryPlaceNotice(broken, profile);
        EXPECT_EQ(said, FormatResText(kMsgRecoveryKeptInRuntime,
                                      {Utf8ToWide(broken.folder), ResString(kStrFolderNotAFolder),
                                       Utf8ToWide(broken.spare)}));
        EXPECT_EQ(RecoveryPlaceNotice(broken, profile), L"") << "said once";

        // Usable again, nothing is said; broken again, it is said again.
        const RecoveryPlaces usable{dir.File("state/quorvelis"), broken.spare};
        EXPECT_EQ(RecoveryPlaceNotice(usable, profile), L"");
        EXPECT_EQ(RecoveryPlaceNotice(broken, profile), said);

        // Neither place can be used: the changes would be lost.
        const RecoveryPlaces neither{broken.folder, dir.File("file/spare")};
        EXPECT_EQ(RecoveryPlaceNotice(neither, profile),
                  FormatResText(kMsgRecoveryKeptNowhere,
                                {Utf8ToWide(broken.folder), ResString(kStrFolderNotAFolder),
                                 Utf8ToWide(neither.spare), ResString(kStrFolderNotAFolder)}));
        std::system(("rm -rf '" + broken.spare + "'").c_str());
    }
}

} // namespace
} // namespace qv
