// The file browser's walk of the unit's storage over FTP, against a real FTP
// server on loopback: the protected top folders, downloads of whole trees
// into a mirror, deletes of trees, one collected failure list, and the
// return to the folder after a lost connection; and where the server
// misbehaves: names that would meet in one local name, a folder inside
// itself, a listing that never ends or trickles, names with a lone CR. On this
// PC's side: a copy the user protected, and a disk that fills up.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>

#include "LinkFakes.h"
#include "document/StringTable.h"
#include "document/UnreplacedFileText.h"
#include "link/FtpStorage.h"
#include "online/FileBrowserModel.h"
#include "platform/Utf8.h"
#include "tests/core/ChildProcess.h"
#include "tests/link/FtpServer.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

const std::string kKanaName = "\x83\x65\x83\x58\x83\x67.txt"; // "テスト.txt" in code page 932

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every string as "{number}", the wait dialog's file line with its values.
class NumberStrings : public StringTable {
public:
    const char* FindUtf8(unsigned id) const override {
        texts_[id] = id == kStrFileReceived     ? "%s: %s KB"
                     : id == kStrFileReceivedOf ? "%s: %s of %s KB"
                     : id == kStrFailedBecause  ? "%s %s"
                     : id == kStrNamedPlantedLink || id == kStrNamedLinkLeavesFolder ||
                             id == kStrNamedLinkGoesRound
                         ? "{" + std::to_string(id) + " %s %s}"
                         : "{" + std::to_string(id) + "}";
        return texts_[id].c_str();
    }

private:
    mutable std::map<unsigned, std::string> texts_;
};

class FileBrowserFtpTest : public ::testing::Test {
protected:
    fs::path root, local;
    std::unique_ptr<test::FtpServer> server;
    FtpStorage storage;
    test::FakeSleeper sleeper;
    FileBrowserModel model{storage, sleeper};
    NumberStrings strings;

    void SetUp() override {
        SetActiveStringTable(&strings);
        char rootName[] = "/tmp/qv-ftp-XXXXXX";
        char localName[] = "/tmp/qv-local-XXXXXX";
        root = ::mkdtemp(rootName);
        local = ::mkdtemp(localName);
        // Files and folders alternate, an empty folder, blanks and code page 932.
        fs::create_directories(root / "CF" / "LOG" / "B sub");
        fs::create_directories(root / "CF" / "LOG" / "D empty");
        fs::create_directories(root / "SD");
        fs::create_directories(root / "RAM");
        fs::create_directories(root / "CF" / "SD");
        WriteText(root / "CF" / "LOG" / "A first.csv", "a");
        WriteText(root / "CF" / "LOG" / "B sub" / "inner.csv", std::string("z\0z", 3));
        WriteText(root / "CF" / "LOG" / "C third.csv", "c");
        WriteText(root / "CF" / "LOG" / kKanaName, "kana");
        WriteText(root / "CF" / "top.txt", "top");
        // Only entries of these names misbehave; the tests that want them make them.
        server = std::make_unique<test::FtpServer>(
            root.string(), 0,
            std::vector<std::string>{"--endless", "endless", "--self-child", "loop", "--trickle",
                                     "trickle:0.1"});
        ASSERT_GT(server->Port(), 0);
        storage.Client().timeoutSeconds = 10;
        ASSERT_TRUE(storage.Connect("127.0.0.1", server->Port(), "admin", "wqe"))
            << storage.LastError();
        ASSERT_TRUE(model.Refresh(false));
    }
    void TearDown() override {
        storage.Disconnect();
        server.reset();
        fs::remove_all(root);
        fs::remove_all(local);
        SetActiveStringTable(nullptr);
    }
    size_t Row(const std::string& name) const {
        for (size_t i = 0; i < model.Entries().size(); ++i)
            if (model.Entries()[i].name == name)
                return i;
        ADD_FAILURE() << "no row " << name;
        return 0;
    }
    void Enter(const std::string& name) {
        ASSERT_TRUE(model.Open(Row(name)));
        ASSERT_TRUE(model.Refresh(false));
    }
};

TEST_F(FileBrowserFtpTest, TheTopFoldersAreProtectedOnlyAtTheRoot) {
    for (const char* top : {"CF", "SD", "RAM"}) {
        EXPECT_TRUE(model.IsProtected(Row(top))) << top;
        EXPECT_EQ(model.ItemText(Row(top)), L"[D]" + std::wstring(top, top + strlen(top)));
    }
    test::FakeProgress progress;
    const auto outcome = model.Delete({Row("SD")}, progress);
    EXPECT_EQ(outcome.failed, std::vector<std::string>{"SD"});
    EXPECT_TRUE(fs::exists(root / "SD"));

    Enter("CF");
    EXPECT_FALSE(model.IsProtected(Row("SD")));
    EXPECT_EQ(model.ItemText(Row("top.txt")), L"top.txt");
}

TEST_F(FileBrowserFtpTest, ADownloadMirrorsEachFolderAndReturnsWhereItWas) {
    Enter("CF");
    // An existing copy is overwritten, an existing folder used as it is.
    fs::create_directories(local / "LOG");
    WriteText(local / "LOG" / "A first.csv", "old");
    WriteText(local / "top.txt", "old");
    test::FakeProgress progress;
    const auto outcome = model.Download({Row("LOG"), Row("top.txt")}, local.string(), progress);
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_EQ(storage.Folder(), "/CF");
    EXPECT_EQ(ReadText(local / "top.txt"), "top");
    EXPECT_EQ(ReadText(local / "LOG" / "A first.csv"), "a");
    EXPECT_EQ(ReadText(local / "LOG" / "B sub" / "inner.csv"), std::string("z\0z", 3));
    EXPECT_EQ(ReadText(local / "LOG" / "C third.csv"), "c");
    EXPECT_EQ(ReadText(local / "LOG" / "テスト.txt"), "kana"); // the local name in UTF-8
    EXPECT_TRUE(fs::is_directory(local / "LOG" / "D empty"));
    EXPECT_EQ(progress.messageId, kStrDownloading);
    EXPECT_EQ(progress.rangeMax, 2);
    EXPECT_EQ(progress.positions, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sleeper.sleeps, (std::vector<int>{100, 100}));
}

TEST_F(FileBrowserFtpTest, ALinkedLocalFolderIsNeverWrittenThrough) {
    Enter("CF");
    const fs::path elsewhere = local / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(local / "target");
    fs::create_directory_symlink(elsewhere, local / "target" / "LOG");
    test::FakeProgress progress;
    const auto outcome = model.Download({Row("LOG")}, (local / "target").string(), progress);
    EXPECT_EQ(outcome.failed, std::vector<std::string>{"LOG"});
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_EQ(storage.Folder(), "/CF");
}

TEST_F(FileBrowserFtpTest, ADeleteTakesWholeTreesAndListsWhatFailedOnce) {
    Enter("CF");
    const size_t log = Row("LOG"), top = Row("top.txt");
    // Gone before the delete comes to it.
    fs::remove(root / "CF" / "top.txt");
    test::FakeProgress progress;
    const auto outcome = model.Delete({log, top}, progress);
    EXPECT_FALSE(fs::exists(root / "CF" / "LOG"));
    EXPECT_EQ(outcome.failed, std::vector<std::string>{"top.txt"});
    EXPECT_EQ(model.FailureText(outcome, kStrDeleteFailed), L"top.txt{9094}");
    EXPECT_EQ(storage.Folder(), "/CF");
    EXPECT_EQ(progress.messageId, kStrDeleting);
}

TEST_F(FileBrowserFtpTest, ACancelStopsBeforeTheNextItem) {
    Enter("CF");
    test::FakeProgress progress(1);
    const auto outcome = model.Download({Row("LOG"), Row("top.txt")}, local.string(), progress);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_TRUE(fs::is_empty(local));
    EXPECT_EQ(progress.ends, 1);
    EXPECT_FALSE(model.Download({}, local.string(), progress).ran);
}

TEST_F(FileBrowserFtpTest, NamesThatWouldMeetLocallyStayApart) {
    // Bytes that are no character of code page 932 would both read as U+FFFD.
    const fs::path folder = root / "CF" / "CLASH";
    fs::create_directories(folder / "sub\x81");
    WriteText(folder / "col\x81", "first");
    WriteText(folder / "col\x82", "second");
    WriteText(folder / "col%81", "third");
    WriteText(folder / "sub\x81" / "in.csv", "inner");
    fs::create_directories(folder / "sub\x82");
    WriteText(folder / "sub\x82" / "in.csv", "other inner");
    Enter("CF");
    test::FakeProgress progress;
    const auto outcome = model.Download({Row("CLASH")}, local.string(), progress);
    EXPECT_TRUE(outcome.failed.empty()) << storage.LastError();
    const fs::path copy = local / "CLASH";
    EXPECT_EQ(ReadText(copy / "col%81"), "first");
    EXPECT_EQ(ReadText(copy / "col%82"), "second");
    EXPECT_EQ(ReadText(copy / "col%2581"), "third");
    EXPECT_EQ(ReadText(copy / "sub%81" / "in.csv"), "inner");
    EXPECT_EQ(ReadText(copy / "sub%82" / "in.csv"), "other inner");
    EXPECT_EQ(std::distance(fs::directory_iterator(copy), fs::directory_iterator()), 5);
}

TEST_F(FileBrowserFtpTest, AFolderInsideItselfIsWalkedNoDeeperThanTheLimit) {
    // The server lists "loop" inside "loop", at any depth.
    fs::create_directories(root / "CF" / "loop" / "loop");
    WriteText(root / "CF" / "loop" / "data.csv", "d");
    Enter("CF");
    test::FakeProgress progress;
    const auto outcome = model.Download({Row("loop"), Row("top.txt")}, local.string(), progress);
    EXPECT_EQ(outcome.failed, std::vector<std::string>{"loop"});
    EXPECT_EQ(outcome.notes, std::vector<unsigned>{kStrTreeTooDeep});
    EXPECT_EQ(model.FailureText(outcome, kStrDownloadFailed), L"loop{9092}\n\n{46831}");
    EXPECT_EQ(ReadText(local / "top.txt"), "top");
    EXPECT_EQ(storage.Folder(), "/CF");
    // The chain of local folders ends at the limit.
    fs::path deepest = local;
    int depth = 0;
    while (fs::is_directory(deepest / "loop")) {
        deepest /= "loop";
        ++depth;
        EXPECT_EQ(ReadText(deepest / "data.csv"), "d") << depth;
    }
    EXPECT_EQ(depth, kMaxWalkDepth);
}

TEST_F(FileBrowserFtpTest, AListingThatNeverEndsIsToldAndTheRestGoesOn) {
    fs::create_directories(root / "CF" / "endless");
    Enter("CF");
    test::FakeProgress progress;
    const auto outcome = model.Download({Row("endless"), Row("top.txt")}, local.string(), progress);
    EXPECT_EQ(outcome.failed, std::vector<std::string>{"endless"});
    EXPECT_EQ(outcome.notes, std::vector<unsigned>{kStrListingTooLong});
    EXPECT_EQ(ReadText(local / "top.txt"), "top");
    // Opened, it is told rather than shown empty without a word.
    EXPECT_TRUE(model.RefreshRefusal().empty());
    ASSERT_TRUE(model.Open(Row("endless")));
    EXPECT_FALSE(model.Refresh(false));
    EXPECT_EQ(model.RefreshRefusal(), L"{46830}");
    EXPECT_TRUE(model.Entries().empty());
}

TEST_F(FileBrowserFtpTest, TheWaitBoxNamesTheFileAndHowMuchOfItArrived) {
    WriteText(root / "CF" / "big.bin", std::string(300 * 1024, 'b'));
    Enter("CF");
    test::FakeProgress progress;
    const auto outcome = model.Download({Row("big.bin")}, local.string(), progress);
    EXPECT_TRUE(outcome.failed.empty());
    ASSERT_GE(progress.details.size(), 2u);
    EXPECT_EQ(progress.details.front(), L"/CF/big.bin: 0 KB");
    EXPECT_EQ(progress.details.back(), L"/CF/big.bin: 300 of 300 KB");
}

// Wherever a cancel lands, the walk ends as cancelled, with nothing counted
// as failed: the dialog then shows no message.
TEST_F(FileBrowserFtpTest, ACancelDuringTheLastFileIsNoFailure) {
    WriteText(root / "CF" / "big.bin", std::string(4 << 20, 'b'));
    Enter("CF");
    for (int cancelAt : {2, 3, 5}) {
        SCOPED_TRACE(cancelAt);
        test::FakeProgress progress(cancelAt);
        const auto outcome = model.Download({Row("big.bin")}, local.string(), progress);
        EXPECT_TRUE(outcome.cancelled);
        EXPECT_TRUE(outcome.failed.empty());
        EXPECT_TRUE(fs::is_empty(local));
        EXPECT_EQ(progress.ends, 1);
    }
    test::FakeProgress progress(4);
    const auto outcome = model.Download({Row("top.txt"), Row("LOG")}, local.string(), progress);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_TRUE(outcome.failed.empty());
}

TEST_F(FileBrowserFtpTest, ANameWithALoneCarriageReturnIsNotListed) {
    WriteText(root / "CF" / "victim", "v");
    WriteText(root / "CF" / "victim\r", "not listed");
    Enter("CF");
    size_t victims = 0;
    for (const FtpEntry& e : model.Entries()) {
        victims += e.name.compare(0, 6, "victim") == 0;
        EXPECT_EQ(e.name.find('\r'), std::string::npos);
    }
    EXPECT_EQ(victims, 1u);
    test::FakeProgress progress;
    const auto outcome = model.Delete({Row("victim")}, progress);
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_FALSE(fs::exists(root / "CF" / "victim"));
    EXPECT_EQ(ReadText(root / "CF" / "victim\r"), "not listed");
}

TEST_F(FileBrowserFtpTest, ALostConnectionIsMadeAgainInTheSameFolder) {
    Enter("CF");
    Enter("LOG");
    const int port = server->Port();
    server.reset();
    server = std::make_unique<test::FtpServer>(root.string(), port);
    ASSERT_EQ(server->Port(), port);
    EXPECT_EQ(storage.EnsureConnected(), ConnectionCheck::Connected);
    EXPECT_EQ(storage.Folder(), "/CF/LOG");
    // The folder went away meanwhile: connected, at the root.
    fs::remove_all(root / "CF" / "LOG");
    server.reset();
    server = std::make_unique<test::FtpServer>(root.string(), port);
    EXPECT_EQ(storage.EnsureConnected(), ConnectionCheck::FolderGone);
    EXPECT_EQ(storage.Folder(), "/");
    server.reset();
    EXPECT_EQ(storage.EnsureConnected(), ConnectionCheck::Failed);
}

// What the browser leaves to the FTP road: the current file is made only
// after the first listing, a failed listing keeps the list, the names'
// code page is the browser's own, the parent folder comes by its path (the
// root's is the root), and a disconnect forgets the folder.
TEST_F(FileBrowserFtpTest, TheFtpRoadsOwnSteps) {
    const UnitStorage& road = storage;
    EXPECT_FALSE(road.CurrentFileBeforeFirstListing());
    EXPECT_TRUE(road.KeepsListWhenListingFails());
    EXPECT_EQ(road.NamesCodePage(936), 936u);
    Enter("CF");
    Enter("LOG");
    for (const char* parent : {"/CF", "/", "/"}) {
        EXPECT_TRUE(storage.EnterParentFolder());
        EXPECT_EQ(storage.Folder(), parent);
    }
    // Its reply does not matter: the connection goes on where it was.
    storage.MakeCurrentFile();
    EXPECT_EQ(storage.EnsureConnected(), ConnectionCheck::Connected);
    EXPECT_EQ(storage.Folder(), "/");
    storage.Disconnect();
    EXPECT_FALSE(storage.Connected());
    EXPECT_EQ(storage.Folder(), "");
}

mode_t ModeOf(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A copy the user write-protected is never replaced, alone or inside a
// folder: it keeps its bytes and its mode, the download lists it with the
// reason, and everything else arrives.
TEST_F(FileBrowserFtpTest, AProtectedLocalCopyIsKeptAndTheReasonListed) {
    Enter("CF");
    fs::create_directories(local / "LOG");
    WriteText(local / "top.txt", "mine");
    WriteText(local / "LOG" / "C third.csv", "mine too");
    ASSERT_EQ(::chmod((local / "top.txt").c_str(), 0444), 0);
    ASSERT_EQ(::chmod((local / "LOG" / "C third.csv").c_str(), 0444), 0);
    test::FakeProgress progress;
    const auto outcome = model.Download({Row("LOG"), Row("top.txt")}, local.string(), progress);
    EXPECT_EQ(outcome.failed, (std::vector<std::string>{"LOG", "top.txt"}));
    EXPECT_EQ(model.FailureText(outcome, kStrDownloadFailed),
              L"LOG{9092} {47403}\ntop.txt{9092} {47403}");
    EXPECT_EQ(ReadText(local / "top.txt"), "mine");
    EXPECT_EQ(ReadText(local / "LOG" / "C third.csv"), "mine too");
    EXPECT_EQ(ModeOf(local / "top.txt"), 0444u);
    EXPECT_EQ(ModeOf(local / "LOG" / "C third.csv"), 0444u);
    EXPECT_EQ(ReadText(local / "LOG" / "A first.csv"), "a");
    EXPECT_EQ(ReadText(local / "LOG" / "B sub" / "inner.csv"), std::string("z\0z", 3));
    // Nothing but the copies is left beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(local), fs::directory_iterator()), 2);
    EXPECT_EQ(storage.Folder(), "/CF");
}

// A local name that is a symbolic link is written through, as a save is,
// where the link stays in the folder the unit's name is written to: the link
// stays and the file it names takes the content, also where it dangles; a
// protected file behind a link is kept and listed with why. A link leading
// out of its folder, or back to itself, is left as it is and listed with why.
TEST_F(FileBrowserFtpTest, ALinkedLocalCopyIsWrittenThroughOnlyInsideItsFolder) {
    WriteText(root / "CF" / "round.txt", "round");
    Enter("CF");
    const fs::path kept = local / "kept";
    fs::create_directories(kept);
    fs::create_directories(local / "LOG");
    WriteText(kept / "mine.txt", "old");
    WriteText(local / "LOG" / "locked.csv", "mine");
    ASSERT_EQ(::chmod((local / "LOG" / "locked.csv").c_str(), 0444), 0);
    fs::create_symlink("kept/mine.txt", local / "top.txt");
    fs::create_symlink(local / "LOG" / "locked.csv", local / "LOG" / "A first.csv");
    fs::create_symlink("../kept/new.csv", local / "LOG" / "C third.csv");
    fs::create_symlink("round.txt", local / "round.txt");
    test::FakeProgress progress;
    const auto outcome =
        model.Download({Row("LOG"), Row("top.txt"), Row("round.txt")}, local.string(), progress);
    EXPECT_EQ(outcome.failed, (std::vector<std::string>{"LOG", "round.txt"}));
    EXPECT_EQ(outcome.reasons,
              (std::vector<std::wstring>{
                  L"{47403}", L"{48452 " + Utf8ToWide((local / "round.txt").string()) + L" }"}));
    for (const fs::path& link : {local / "top.txt", local / "LOG" / "A first.csv",
                                 local / "LOG" / "C third.csv", local / "round.txt"})
        EXPECT_TRUE(fs::is_symlink(link)) << link;
    EXPECT_EQ(ReadText(kept / "mine.txt"), "top");
    EXPECT_FALSE(fs::exists(kept / "new.csv"));
    EXPECT_EQ(ReadText(local / "LOG" / "locked.csv"), "mine");
    EXPECT_EQ(ModeOf(local / "LOG" / "locked.csv"), 0444u);
    EXPECT_EQ(ReadText(local / "LOG" / "B sub" / "inner.csv"), std::string("z\0z", 3));
    EXPECT_EQ(std::distance(fs::directory_iterator(kept), fs::directory_iterator()), 1);

    // Alone, the link that leads out of its folder is told as such.
    Enter("LOG");
    const auto alone = model.Download({Row("C third.csv")}, (local / "LOG").string(), progress);
    EXPECT_EQ(alone.reasons,
              std::vector<std::wstring>{
                  L"{48451 " + Utf8ToWide((local / "LOG" / "C third.csv").string()) + L" }"});
    EXPECT_FALSE(fs::exists(kept / "new.csv"));
}

// As a person's account meets it: another user planted links in a shared
// sticky folder (as /tmp), one to the user's private file and one dangling
// into the user's home. Downloading there follows neither, whatever the
// machine's own setting for such links; each is listed with why. A private
// copy downloaded over keeps its mode; a new file takes the user's umask.
TEST_F(FileBrowserFtpTest, ADownloadFollowsNoLinkAnotherUserPlanted) {
    if (!test::CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to download as one user among links of another";
    for (const char* name : {"a.csv", "b.csv", "c.csv", "d.csv"})
        WriteText(root / "CF" / name, std::string("unit ") + name);
    ASSERT_EQ(::chmod(local.c_str(), 0755), 0);
    const fs::path home = local / "home";
    const fs::path shared = local / "shared";
    fs::create_directories(home);
    fs::create_directories(shared);
    ASSERT_EQ(::chown(home.c_str(), test::kUserId, test::kUserId), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    WriteText(home / "victim.txt", "private");
    WriteText(shared / "b.csv", "mine");
    for (const fs::path& file : {home / "victim.txt", shared / "b.csv"}) {
        ASSERT_EQ(::chown(file.c_str(), test::kUserId, test::kUserId), 0);
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    }
    ASSERT_EQ(::symlink((home / "victim.txt").c_str(), (shared / "a.csv").c_str()), 0);
    ASSERT_EQ(::symlink((home / "new.csv").c_str(), (shared / "c.csv").c_str()), 0);
    for (const char* name : {"a.csv", "c.csv"})
        ASSERT_EQ(::lchown((shared / name).c_str(), test::kOtherUserId, test::kOtherUserId), 0);
    const fs::path report = local / "report.txt";
    WriteText(report, "");
    ASSERT_EQ(::chown(report.c_str(), test::kUserId, test::kUserId), 0);
    const int port = server->Port();
    const test::ChildEnd end = test::RunAsUser(test::kUserId, [&] {
        ::umask(027);
        FtpStorage mine;
        test::FakeSleeper waits;
        FileBrowserModel browser(mine, waits);
        if (!mine.Connect("127.0.0.1", port, "admin", "wqe") || !mine.SetFolder("/CF") ||
            !browser.Refresh(false))
            return 2;
        std::vector<size_t> rows;
        for (const char* name : {"a.csv", "b.csv", "c.csv", "d.csv"})
            for (size_t i = 0; i < browser.Entries().size(); ++i)
                if (browser.Entries()[i].name == name)
                    rows.push_back(i);
        test::FakeProgress progress;
        const auto outcome = browser.Download(rows, shared.string(), progress);
        std::ofstream(report, std::ios::binary)
            << WideToUtf8(browser.FailureText(outcome, kStrDownloadFailed));
        return 0;
    });
    ASSERT_TRUE(end.finished);
    ASSERT_EQ(end.exitCode, 0);
    EXPECT_EQ(ReadText(report), "a.csv{9092} {48450 " + (shared / "a.csv").string() +
                                    " 4712}\nc.csv{9092} {48450 " + (shared / "c.csv").string() +
                                    " 4712}");
    EXPECT_EQ(ReadText(home / "victim.txt"), "private");
    EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_symlink(shared / "a.csv"));
    EXPECT_TRUE(fs::is_symlink(shared / "c.csv"));
    EXPECT_EQ(ReadText(shared / "b.csv"), "unit b.csv");
    EXPECT_EQ(ModeOf(shared / "b.csv"), 0600u);
    EXPECT_EQ(ReadText(shared / "d.csv"), "unit d.csv");
    EXPECT_EQ(ModeOf(shared / "d.csv"), 0640u);
}

// As a person's account meets it: the download folder is another user's,
// shared with the user's group (group-writable, not sticky), and that user
// flips the unit's name there between missing and a link to the user's own
// file elsewhere. A thousand downloads never change that file: each copy
// lands in the folder or is refused.
TEST_F(FileBrowserFtpTest, ALinkThatComesAndGoesNeverLeadsADownloadOut) {
    if (!test::CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to download as one user among links of another";
    constexpr gid_t kSharedGroup = 4713;
    ASSERT_EQ(::chmod(local.c_str(), 0755), 0);
    const fs::path home = local / "home";
    const fs::path shared = local / "shared";
    fs::create_directories(home);
    fs::create_directories(shared);
    ASSERT_EQ(::chown(home.c_str(), test::kUserId, test::kUserId), 0);
    ASSERT_EQ(::chown(shared.c_str(), test::kOtherUserId, kSharedGroup), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0775), 0);
    WriteText(home / "mine.txt", "mine");
    ASSERT_EQ(::chown((home / "mine.txt").c_str(), test::kUserId, test::kUserId), 0);
    const int port = server->Port();
    const test::LinkFlipper flipper((shared / "top.txt").string(), (home / "mine.txt").string(),
                                    test::kOtherUserId, {kSharedGroup});
    const test::ChildEnd end = test::RunAsUserInGroups(
        test::kUserId, {kSharedGroup},
        [&] {
            FtpStorage mine;
            test::FakeSleeper waits;
            FileBrowserModel browser(mine, waits);
            if (!mine.Connect("127.0.0.1", port, "admin", "wqe") || !mine.SetFolder("/CF") ||
                !browser.Refresh(false))
                return 2;
            size_t row = browser.Entries().size();
            for (size_t i = 0; i < browser.Entries().size(); ++i)
                if (browser.Entries()[i].name == "top.txt")
                    row = i;
            if (row == browser.Entries().size())
                return 3;
            const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(40);
            for (int i = 0; i < 1000 && std::chrono::steady_clock::now() < stop; ++i) {
                test::FakeProgress progress;
                browser.Download({row}, shared.string(), progress);
            }
            return 0;
        },
        60);
    ASSERT_TRUE(end.finished);
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(ReadText(home / "mine.txt"), "mine");
    EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 1);
}

// A small disk of its own (a 64 KiB tmpfs in a mount namespace of a child
// process) fills up: the file that did not fit is listed as such, its old
// copy stays, nothing half written is left, and the next file still arrives.
TEST_F(FileBrowserFtpTest, ADownloadThatFillsTheDiskSaysSo) {
    WriteText(root / "CF" / "big.bin", std::string(300 * 1024, 'b'));
    const fs::path disk = local / "disk";
    fs::create_directories(disk);
    const fs::path report = local / "report.txt";
    const int port = server->Port();
    const test::ChildEnd end = test::RunInChild([&] {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWNS) != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                return 77;
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("qv-small", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
            return 77;
        WriteText(disk / "big.bin", "old copy");
        FtpStorage mine;
        test::FakeSleeper waits;
        FileBrowserModel browser(mine, waits);
        if (!mine.Connect("127.0.0.1", port, "admin", "wqe") || !mine.SetFolder("/CF") ||
            !browser.Refresh(false))
            return 2;
        std::vector<size_t> rows;
        for (const char* name : {"big.bin", "top.txt"})
            for (size_t i = 0; i < browser.Entries().size(); ++i)
                if (browser.Entries()[i].name == name)
                    rows.push_back(i);
        test::FakeProgress progress;
        const auto outcome = browser.Download(rows, disk.string(), progress);
        std::ofstream out(report, std::ios::binary);
        out << WideToUtf8(browser.FailureText(outcome, kStrDownloadFailed)) << "|"
            << ReadText(disk / "big.bin") << "|" << ReadText(disk / "top.txt") << "|"
            << std::distance(fs::directory_iterator(disk), fs::directory_iterator());
        return 0;
    });
    ASSERT_TRUE(end.finished);
    if (end.exitCode == 77)
        GTEST_SKIP() << "no mount namespace for a small disk";
    ASSERT_EQ(end.exitCode, 0);
    EXPECT_EQ(ReadText(report), "big.bin{9092} {47402}|old copy|top|2");
}

// A listing that keeps trickling, less than the period asks for: told on
// opening the folder, noted by a download, and the rest goes on.
TEST_F(FileBrowserFtpTest, AListingThatComesTooSlowlyIsToldAndTheRestGoesOn) {
    fs::create_directories(root / "CF" / "trickle");
    storage.Client().listingPeriod = std::chrono::seconds(1);
    Enter("CF");
    // Should the pace go unchecked, the user gives up here instead.
    const auto givesUp = [](test::FakeProgress& p) {
        return [&p] { return !p.details.empty() && p.details.back() == L"/CF/trickle: 8 KB"; };
    };
    test::FakeProgress progress;
    progress.onPump = givesUp(progress);
    const auto outcome = model.Download({Row("trickle"), Row("top.txt")}, local.string(), progress);
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_EQ(outcome.failed, std::vector<std::string>{"trickle"});
    EXPECT_EQ(outcome.notes, std::vector<unsigned>{kMsgFtpListingTooSlow});
    EXPECT_EQ(model.FailureText(outcome, kStrDownloadFailed), L"trickle{9092}\n\n{47401}");
    EXPECT_EQ(ReadText(local / "top.txt"), "top");
    EXPECT_EQ(storage.Folder(), "/CF");

    ASSERT_TRUE(model.Open(Row("trickle")));
    test::FakeProgress box;
    box.onPump = givesUp(box);
    EXPECT_FALSE(model.Refresh(false, &box));
    EXPECT_FALSE(model.RefreshCancelled());
    EXPECT_EQ(model.RefreshRefusal(), L"{47401}");
    EXPECT_TRUE(model.Entries().empty());
}

// A listing cancelled in the wait box, after a folder was opened, leaves the
// list as it was and the storage in its folder: the next download acts
// there. The box showed how much of the listing had come.
TEST_F(FileBrowserFtpTest, ACancelledListingLeavesTheListItShowed) {
    fs::create_directories(root / "CF" / "trickle");
    Enter("CF");
    const std::vector<FtpEntry> shown = model.Entries();
    for (bool keepOnFailure : {false, true}) {
        SCOPED_TRACE(keepOnFailure);
        ASSERT_TRUE(model.Open(Row("trickle")));
        test::FakeProgress box;
        box.onPump = [&] {
            return !box.details.empty() && box.details.back() != L"/CF/trickle: 0 KB";
        };
        EXPECT_FALSE(model.Refresh(keepOnFailure, &box));
        EXPECT_TRUE(model.RefreshCancelled());
        EXPECT_TRUE(model.RefreshRefusal().empty());
        EXPECT_EQ(box.messageId, kStrReadingListing);
        EXPECT_EQ(box.begins, 1);
        EXPECT_EQ(box.ends, 1);
        ASSERT_GE(box.details.size(), 2u);
        EXPECT_EQ(box.details.front(), L"/CF/trickle: 0 KB");
        EXPECT_EQ(box.details.back(), L"/CF/trickle: 1 KB");
        ASSERT_EQ(model.Entries().size(), shown.size());
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(model.Entries()[i].name, shown[i].name);
        EXPECT_EQ(storage.Folder(), "/CF");
    }
    test::FakeProgress progress;
    EXPECT_TRUE(model.Download({Row("top.txt")}, local.string(), progress).failed.empty());
    EXPECT_EQ(ReadText(local / "top.txt"), "top");
}

} // namespace
} // namespace qv
