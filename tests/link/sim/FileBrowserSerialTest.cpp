// The file browser's walk of the unit's storage over the unit's file
// commands, against the simulated unit on both wires: version check, login
// refusals, mirrored downloads, tree deletes of names with blanks, a unit
// that ends the file session, a cancel between the frames of a file or of a
// listing, and a local copy the user protected.
#include "SimFixture.h"

#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>

#include "document/CodePageText.h"
#include "document/StringTable.h"
#include "link/SerialStorage.h"
#include "online/FileBrowserModel.h"
#include "tools/unitsim/SimFiles.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using namespace link_result;

const std::string kKanaFolder = "\x83\x8D\x83\x4F"; // "ログ" in code page 932
const std::string kTable = "\x95\x5C.CSV";          // "表.CSV": its second byte is '\'

// The wait dialog's file line.
class FileLineStrings : public StringTable {
public:
    const char* FindUtf8(unsigned id) const override {
        return id == kStrFileReceived ? "%s: %s KB" : nullptr;
    }
};

// Every string as "{number}"; a failed item's line and reason side by side.
class NumberStrings : public StringTable {
public:
    const char* FindUtf8(unsigned id) const override {
        texts_[id] = id == kStrFailedBecause ? "%s %s" : "{" + std::to_string(id) + "}";
        return texts_[id].c_str();
    }

private:
    mutable std::map<unsigned, std::string> texts_;
};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FileBrowserSerialTest : public SimLinkTest {
protected:
    void SetUp() override {
        SimLinkTest::SetUp();
        sim->SetFileUser("admin", "wqe");
        // Files and folders alternate; names with blanks and in code page 932.
        sim->AddUnitFile("/SD/LOG/A first.csv", "a");
        sim->AddUnitFile("/SD/LOG/B sub/inner data.csv", std::string("z\0z", 3));
        sim->AddUnitFile("/SD/LOG/C third.csv", "c");
        sim->AddUnitFolder("/SD/LOG/D empty");
        sim->AddUnitFile("/SD/LOG/" + kKanaFolder + "/" + kTable, "kana");
        sim->AddUnitFolder("/CF");
        sim->AddUnitFolder("/RAM");
        session = Session();
        session->NoTimeoutIdleMs = kPatientMs;
        storage = std::make_unique<SerialStorage>(*session);
        model = std::make_unique<FileBrowserModel>(*storage, sleeper);
        char name[] = "/tmp/qv-local-XXXXXX";
        local = ::mkdtemp(name);
    }
    void TearDown() override {
        model.reset();
        storage.reset();
        session.reset();
        fs::remove_all(local);
        SimLinkTest::TearDown();
    }
    bool Exists(const std::string& path) const { return sim->UnitPathExists(path); }
    size_t Row(const std::string& name) const {
        for (size_t i = 0; i < model->Entries().size(); ++i)
            if (model->Entries()[i].name == name)
                return i;
        ADD_FAILURE() << "no row " << name;
        return 0;
    }
    void Enter(const std::string& name) {
        ASSERT_TRUE(model->Open(Row(name)));
        ASSERT_TRUE(model->Refresh(false));
    }
    void Connect() {
        ASSERT_EQ(storage->Connect("admin", "wqe"), kOk) << storage->UnitCode();
        ASSERT_TRUE(model->Refresh(false));
    }

    std::unique_ptr<CUnitSession> session;
    std::unique_ptr<SerialStorage> storage;
    std::unique_ptr<FileBrowserModel> model;
    fs::path local;
};

TEST_P(FileBrowserSerialTest, TheVersionAndTheLoginAreCheckedFirst) {
    struct Case {
        uint16_t word;
        VersionCheck check;
    };
    for (const Case& c : {Case{0x0227, VersionCheck::TooOld}, Case{0x0228, VersionCheck::Ok},
                          Case{0x0300, VersionCheck::Ok}, Case{0x0100, VersionCheck::TooOld}}) {
        sim->SetDataRegister(90153, c.word);
        auto link = Link();
        LinkResult result = -2;
        EXPECT_EQ(CheckFileServiceVersion(*link, result), c.check) << std::hex << c.word;
        EXPECT_EQ(result, kOk);
    }
    EXPECT_EQ(storage->Connect("admin", "wrong"), kUnitError);
    EXPECT_EQ(storage->UnitCode(), unitsim::kErrWrongPassword);
    EXPECT_EQ(storage->Connect("nobody", "wqe"), kUnitError);
    EXPECT_EQ(storage->UnitCode(), unitsim::kErrUnknownUser);
    EXPECT_FALSE(storage->Connected());
    std::vector<FtpEntry> entries;
    EXPECT_FALSE(storage->List(entries)); // nothing is sent while logged out
    EXPECT_EQ(storage->LastResult(), kNotLoggedIn);

    Connect();
    EXPECT_EQ(storage->Folder(), "/");
    EXPECT_TRUE(model->IsProtected(Row("SD")));
    Enter("SD");
    Enter("LOG");
    EXPECT_EQ(storage->Folder(), "/SD/LOG");
    EXPECT_EQ(model->ItemText(Row("A first.csv")), L"A first.csv");
    EXPECT_EQ(storage->FolderUp(), kOk);
    EXPECT_EQ(storage->Folder(), "/SD");
    EXPECT_EQ(sim->CurrentUnitFolder(), "/SD");
}

TEST_P(FileBrowserSerialTest, ADownloadMirrorsTheTreeByteForByte) {
    Connect();
    Enter("SD");
    FakeProgress progress;
    const auto outcome = model->Download({Row("LOG")}, local.string(), progress);
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_EQ(storage->Folder(), "/SD");
    EXPECT_EQ(ReadText(local / "LOG" / "A first.csv"), "a");
    EXPECT_EQ(ReadText(local / "LOG" / "B sub" / "inner data.csv"), std::string("z\0z", 3));
    EXPECT_EQ(ReadText(local / "LOG" / "C third.csv"), "c");
    EXPECT_TRUE(fs::is_directory(local / "LOG" / "D empty"));
    EXPECT_EQ(ReadText(local / "LOG" / "ログ" / "表.CSV"), "kana");
}

TEST_P(FileBrowserSerialTest, AFailedReadLeavesTheOldCopy) {
    Connect();
    Enter("SD");
    Enter("LOG");
    std::ofstream(local / "A first.csv") << "old copy";
    const size_t row = Row("A first.csv");
    // The file goes away on the unit after the listing.
    ASSERT_TRUE(storage->DeleteFile("A first.csv"));
    FakeProgress progress;
    const auto outcome = model->Download({row}, local.string(), progress);
    EXPECT_EQ(outcome.failed, std::vector<std::string>{"A first.csv"});
    EXPECT_EQ(ReadText(local / "A first.csv"), "old copy");
}

TEST_P(FileBrowserSerialTest, ATreeDeleteTakesNamesWithBlanksAndThenTheFolder) {
    Connect();
    Enter("SD");
    FakeProgress progress;
    const auto outcome = model->Delete({Row("LOG")}, progress);
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_FALSE(Exists("/SD/LOG"));
    EXPECT_EQ(storage->Folder(), "/SD");
}

TEST_P(FileBrowserSerialTest, AnEndedFileSessionStopsTheWalkAndEveryRequest) {
    Connect();
    Enter("SD");
    Enter("LOG");
    sim->EndFileSession();
    const size_t before = Requests().size();
    FakeProgress progress;
    const auto outcome =
        model->Download({Row("A first.csv"), Row("C third.csv")}, local.string(), progress);
    EXPECT_TRUE(outcome.sessionLost);
    EXPECT_EQ(outcome.failed, std::vector<std::string>{"A first.csv"});
    EXPECT_TRUE(storage->SessionLost());
    EXPECT_EQ(Requests().size(), before + 1); // the one read the unit refused
    EXPECT_FALSE(storage->DeleteFile("C third.csv"));
    EXPECT_EQ(Requests().size(), before + 1);
    EXPECT_TRUE(Exists("/SD/LOG/C third.csv"));
}

TEST_P(FileBrowserSerialTest, ACancelStopsAFileBetweenItsFramesAndTheLinkGoesOn) {
    const std::string big(20000, 'b'); // twenty frames of the unit's reply
    sim->AddUnitFile("/SD/big.csv", big);
    Connect();
    Enter("SD");
    const std::string next = Sent("<EE", true);
    const auto continuations = [&] {
        const auto r = Requests();
        return std::count(r.begin(), r.end(), next);
    };
    const auto before = continuations();
    FileLineStrings strings;
    SetActiveStringTable(&strings);
    // The first pump is the item's; the next ones come between frames.
    FakeProgress progress(3);
    const auto outcome = model->Download({Row("big.csv")}, local.string(), progress);
    SetActiveStringTable(nullptr);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_TRUE(outcome.failed.empty());
    EXPECT_TRUE(fs::is_empty(local));
    EXPECT_EQ(continuations() - before, 1);
    // The wait box named the file and counted what arrived of it.
    EXPECT_EQ(progress.details,
              (std::vector<std::wstring>{L"/SD/big.csv: 0 KB", L"/SD/big.csv: 1 KB"}));

    // The next request is answered as its own, and the whole file comes.
    ASSERT_TRUE(model->Refresh(false));
    EXPECT_EQ(model->Entries().size(), 2u);
    FakeProgress whole;
    EXPECT_TRUE(model->Download({Row("big.csv")}, local.string(), whole).failed.empty());
    EXPECT_EQ(ReadText(local / "big.csv"), big);
    // 0 KB, then each further KB seen before the last frame.
    EXPECT_EQ(whole.details.size(), 19u);
}

// A copy the user write-protected is never replaced: it keeps its bytes and
// mode, the download lists it with the reason, the unit is not even asked
// for that file, and the next file arrives.
TEST_P(FileBrowserSerialTest, AProtectedLocalCopyIsKeptAndTheUnitIsNotAskedForIt) {
    Connect();
    Enter("SD");
    Enter("LOG");
    std::ofstream(local / "A first.csv") << "mine";
    ASSERT_EQ(::chmod((local / "A first.csv").c_str(), 0444), 0);
    NumberStrings strings;
    SetActiveStringTable(&strings);
    FakeProgress progress;
    const auto outcome =
        model->Download({Row("A first.csv"), Row("C third.csv")}, local.string(), progress);
    EXPECT_EQ(model->FailureText(outcome, kStrDownloadFailed), L"A first.csv{9092} {47403}");
    SetActiveStringTable(nullptr);
    EXPECT_EQ(outcome.failed, std::vector<std::string>{"A first.csv"});
    EXPECT_EQ(ReadText(local / "A first.csv"), "mine");
    struct stat st {};
    ASSERT_EQ(::stat((local / "A first.csv").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(ReadText(local / "C third.csv"), "c");
    const std::string name = CUnitSession::BytesToHex("A first.csv");
    for (const std::string& request : Requests())
        EXPECT_EQ(request.find(name), std::string::npos) << request;
    EXPECT_EQ(std::distance(fs::directory_iterator(local), fs::directory_iterator()), 2);
}

// A listing of several frames, cancelled in the wait box between them after
// a folder was opened: the list stays as it was, the unit is sent back to
// its folder, and the next requests are answered as their own.
TEST_P(FileBrowserSerialTest, ACancelStopsAListingBetweenItsFramesAndTheListStays) {
    for (int i = 0; i < 80; ++i)
        sim->AddUnitFile("/SD/MANY/a file with a rather long name " + std::to_string(i) + ".csv",
                         "m");
    Connect();
    Enter("SD");
    const std::vector<FtpEntry> shown = model->Entries();
    const std::string next = Sent("<EE", true);
    const auto continuations = [&] {
        const auto r = Requests();
        return std::count(r.begin(), r.end(), next);
    };
    const auto before = continuations();
    ASSERT_TRUE(model->Open(Row("MANY")));
    FakeProgress box(1); // the first pump comes before the second frame
    EXPECT_FALSE(model->Refresh(false, &box));
    EXPECT_TRUE(model->RefreshCancelled());
    EXPECT_EQ(continuations(), before);
    EXPECT_EQ(box.messageId, kStrReadingListing);
    EXPECT_EQ(box.ends, 1);
    ASSERT_EQ(model->Entries().size(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(model->Entries()[i].name, shown[i].name);
    EXPECT_EQ(storage->Folder(), "/SD");
    EXPECT_EQ(sim->CurrentUnitFolder(), "/SD");

    ASSERT_TRUE(model->Refresh(false));
    EXPECT_EQ(model->Entries().size(), shown.size());
    Enter("MANY");
    EXPECT_EQ(model->Entries().size(), 80u);
    EXPECT_GT(continuations(), before + 1); // the whole listing took several frames
}

// What the browser leaves to the serial road: the check before a request
// sends nothing (every command opens the link itself), the current file is
// made only while logged in and also before the first listing, the parent
// folder comes by the unit's own command, a failed listing empties the list,
// the names' code page is what the unit's listing says, and a disconnect
// logs out and forgets the folder.
TEST_P(FileBrowserSerialTest, TheSerialRoadsOwnSteps) {
    const UnitStorage& road = *storage;
    EXPECT_TRUE(road.CurrentFileBeforeFirstListing());
    EXPECT_FALSE(road.KeepsListWhenListingFails());
    storage->MakeCurrentFile();
    EXPECT_EQ(sim->MakeCurrentFileCount(), 0);
    EXPECT_EQ(storage->LastResult(), kNotLoggedIn);

    // A session in code page 936 until the unit's listing names 932.
    auto chinese =
        std::make_unique<CUnitSession>(profile, kCodePageChinese, nullptr, nullptr, sleeper);
    SerialStorage other(*chinese);
    EXPECT_EQ(other.NamesCodePage(kCodePageJapanese), kCodePageChinese);
    ASSERT_EQ(other.Connect("admin", "wqe"), kOk);
    std::vector<FtpEntry> entries;
    ASSERT_TRUE(other.List(entries));
    EXPECT_EQ(other.NamesCodePage(kCodePageChinese), kCodePageJapanese);
    other.Disconnect();

    Connect();
    Enter("SD");
    size_t before = Requests().size();
    EXPECT_EQ(storage->EnsureConnected(), ConnectionCheck::Connected);
    EXPECT_EQ(Requests().size(), before);
    storage->MakeCurrentFile();
    EXPECT_EQ(sim->MakeCurrentFileCount(), 1);
    EXPECT_TRUE(storage->EnterParentFolder());
    EXPECT_EQ(storage->Folder(), "/");
    EXPECT_EQ(sim->CurrentUnitFolder(), "/");
    EXPECT_EQ(CountRequests("%EE#5Z"), 1u);

    storage->Disconnect();
    EXPECT_FALSE(storage->Connected());
    EXPECT_EQ(storage->Folder(), "");
    before = Requests().size();
    EXPECT_EQ(storage->EnsureConnected(), ConnectionCheck::Connected);
    EXPECT_FALSE(storage->List(entries));
    EXPECT_EQ(Requests().size(), before);
}

INSTANTIATE_TEST_SUITE_P(Wires, FileBrowserSerialTest,
                         ::testing::Values(SimCase(Wire::Tcp), SimCase(Wire::Pty)), WireName);

TEST(UnitListingLine, FieldsAndNamesAsTheUnitWritesThem) {
    using Fields = std::vector<std::string>;
    EXPECT_EQ(SplitListingLine("abc"), Fields{});
    EXPECT_EQ(SplitListingLine("a b"), (Fields{"a", "b"}));
    EXPECT_EQ(SplitListingLine(" a  b "), (Fields{"", "a", "", "b", ""}));
    EXPECT_EQ(SplitListingLine("a  b"), (Fields{"a", "b"}));

    struct Case {
        const char* line;
        bool parsed;
        const char* name;
        bool folder;
    };
    const Case cases[] = {
        {"drwxrwxrwx 1 unit 0 2024/06/15 09:30 LOG", true, "LOG", true},
        {"-rw-rw-rw- 1 unit 12 2024/06/15 09:30 DATA 01  final.CSV", true, "DATA 01  final.CSV",
         false},
        {"-rw-rw-rw- 12 2024/06/15 09:30 SHORT.CSV", true, "SHORT.CSV", false},
        {"d 1 2 3", false, "", false},
        // A CR inside a line is no part of a name.
        {"-rw-rw-rw- 1 unit 12 2024/06/15 09:30 keep\rDELE other", false, "", false},
        {"-rw-rw-rw- 1 unit 12 2024/06/15 09:30 name\r", false, "", false},
    };
    for (const Case& c : cases) {
        FtpEntry e;
        ASSERT_EQ(ParseUnitListingLine(c.line, e), c.parsed) << c.line;
        if (c.parsed) {
            EXPECT_EQ(e.name, c.name);
            EXPECT_EQ(e.isFolder, c.folder);
        }
    }
}

} // namespace
} // namespace qv::test
