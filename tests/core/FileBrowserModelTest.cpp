// The file browser's walk when the storage misbehaves: a folder it cannot go
// back to stops the walk before anything more is deleted, names the server
// should never give ("..", "a/b", control characters) are refused, a folder
// that holds itself is walked no deeper than the limit, unit names never meet
// in one local name, and a cancel is never a failure. Each failed download
// says why; a cancelled listing leaves the list it showed.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sys/stat.h>

#include "document/StringTable.h"
#include "link/LinkServices.h"
#include "online/FileBrowserModel.h"
#include "platform/ProfileStore.h"
#include "platform/Utf8.h"
#include "tests/link/LinkFakes.h"

namespace qv {
namespace {

// A storage of folders by path, each with its entries; every delete is
// recorded with the folder it was sent in.
class FakeStorage : public UnitStorage {
public:
    std::map<std::string, std::vector<FtpEntry>> tree;
    std::vector<std::string> deletes;
    std::vector<std::string> downloads; // local paths
    std::string folder = "/";
    int blocks = 3; // the watch is asked this often per file

    bool Connected() const override { return true; }
    void Disconnect() override {}
    void MakeCurrentFile() override {}
    const std::string& Folder() const override { return folder; }
    bool SetFolder(const std::string& path) override {
        if (!tree.count(path))
            return false;
        folder = path;
        return true;
    }
    bool EnterParentFolder() override { return SetFolder(ParentUnitPath(folder)); }
    bool List(std::vector<FtpEntry>& entries, const ListingWatch&) override {
        entries = tree[folder];
        return true;
    }
    bool ListingTooLong() const override { return false; }
    bool Download(const std::string&, const std::string& local,
                  const DownloadWatch& watch) override {
        for (int b = 1; b <= blocks; ++b)
            if (watch(static_cast<uint64_t>(b) * 1024, blocks * 1024))
                return false;
        downloads.push_back(local);
        return true;
    }
    bool DeleteFile(const std::string& name) override {
        deletes.push_back(JoinUnitPath(folder, name));
        return true;
    }
    bool RemoveFolder(const std::string& name) override {
        deletes.push_back(JoinUnitPath(folder, name) + "/");
        return true;
    }
    bool CurrentFileBeforeFirstListing() const override { return false; }
    bool KeepsListWhenListingFails() const override { return true; }
};

// The fake, except that leaving SUB cannot go back into LOG.
class LostWayBack : public FakeStorage {
public:
    bool SetFolder(const std::string& path) override {
        if (folder == "/SD/LOG/SUB" && path == "/SD/LOG")
            return false;
        return FakeStorage::SetFolder(path);
    }
};

TEST(FileBrowserModelTest, AFolderThatCannotBeReenteredStopsTheDeletes) {
    LostWayBack storage;
    storage.tree["/SD"] = {{"LOG", true}, {"after.csv", false}};
    storage.tree["/SD/LOG"] = {{"SUB", true}, {"late.csv", false}};
    storage.tree["/SD/LOG/SUB"] = {{"a.csv", false}};
    storage.folder = "/SD";
    test::FakeSleeper waits;
    FileBrowserModel model(storage, waits);
    ASSERT_TRUE(model.Refresh(false));
    test::FakeProgress progress;
    const auto outcome = model.Delete({0, 1}, progress);
    // SUB's file went; then nothing more: not LOG's file, not SUB or LOG
    // themselves, and not the next checked file either.
    EXPECT_EQ(storage.deletes, std::vector<std::string>{"/SD/LOG/SUB/a.csv"});
    EXPECT_EQ(outcome.failed, std::vector<std::string>{"LOG"});
}

TEST(FileBrowserModelTest, NamesThatLeaveTheirFolderAreNeitherWalkedNorWritten) {
    FakeStorage storage;
    storage.tree["/"] = {{"..", true}, {"a/b", false}, {"x\r\nDELE y", false}, {"ok.csv", false}};
    test::FakeSleeper waits;
    FileBrowserModel model(storage, waits);
    ASSERT_TRUE(model.Refresh(false));
    test::FakeProgress progress;
    const auto outcome = model.Delete({0, 1, 2, 3}, progress);
    EXPECT_EQ(storage.deletes, std::vector<std::string>{"/ok.csv"});
    EXPECT_EQ(outcome.failed.size(), 3u);
    for (const char* name : {"..", "a/b", "x\r\nDELE y"})
        EXPECT_EQ(model.LocalName(name), "") << name;
    EXPECT_FALSE(model.Open(0)); // ".." as a folder row opens nothing
}

// A folder "loop" that lists itself (and a file) at any depth below /SD.
class SelfChild : public FakeStorage {
public:
    int deepest = 0;
    bool SetFolder(const std::string& path) override {
        if (path != "/SD" && path.rfind("/SD/loop", 0) != 0)
            return false;
        folder = path;
        deepest =
            std::max(deepest, static_cast<int>(std::count(path.begin(), path.end(), '/')) - 1);
        return true;
    }
    bool List(std::vector<FtpEntry>& entries, const ListingWatch&) override {
        entries = {{"loop", true}, {"f.csv", false}};
        if (folder == "/SD")
            entries = {{"loop", true}};
        return true;
    }
};

TEST(FileBrowserModelTest, AFolderInsideItselfIsWalkedNoDeeperThanTheLimit) {
    SelfChild storage;
    storage.folder = "/SD";
    test::FakeSleeper waits;
    FileBrowserModel model(storage, waits);
    ASSERT_TRUE(model.Refresh(false));
    const std::filesystem::path local =
        std::filesystem::temp_directory_path() / ("qv-loop-" + std::to_string(::getpid()));
    std::filesystem::create_directories(local);
    test::FakeProgress progress;
    const auto down = model.Download({0}, local.string(), progress);
    EXPECT_EQ(down.failed, std::vector<std::string>{"loop"});
    EXPECT_EQ(down.notes, std::vector<unsigned>{kStrTreeTooDeep});
    EXPECT_EQ(storage.deepest, kMaxWalkDepth);
    EXPECT_EQ(storage.downloads.size(), static_cast<size_t>(kMaxWalkDepth));
    EXPECT_EQ(storage.folder, "/SD");
    std::filesystem::remove_all(local);

    storage.deepest = 0;
    const auto gone = model.Delete({0}, progress);
    EXPECT_EQ(gone.failed, std::vector<std::string>{"loop"});
    EXPECT_EQ(gone.notes, std::vector<unsigned>{kStrTreeTooDeep});
    EXPECT_EQ(storage.deepest, kMaxWalkDepth);
    // Nothing at the limit's depth was removed, and no folder: they were not emptied.
    for (const std::string& d : storage.deletes)
        EXPECT_NE(d.back(), '/') << d;
}

// Wherever a cancel lands, the walk ends as cancelled and nothing it cut
// short is counted as failed (the dialog shows no message then).
TEST(FileBrowserModelTest, ACancelIsNeverAFailure) {
    struct Landing {
        const char* where;
        std::vector<size_t> rows;
        int cancelAtPump;
    } landings[] = {
        {"in the only file", {1}, 2},
        {"in the last file", {1, 2}, 6},
        {"in a file inside the last folder", {0}, 4},
        {"between two items", {1, 2}, 5},
    };
    const std::filesystem::path local =
        std::filesystem::temp_directory_path() / ("qv-cancel-" + std::to_string(::getpid()));
    for (const Landing& l : landings) {
        SCOPED_TRACE(l.where);
        std::filesystem::create_directories(local);
        FakeStorage storage;
        storage.tree["/"] = {{"LOG", true}, {"a.csv", false}, {"b.csv", false}};
        storage.tree["/LOG"] = {{"x.csv", false}, {"y.csv", false}};
        test::FakeSleeper waits;
        FileBrowserModel model(storage, waits);
        ASSERT_TRUE(model.Refresh(false));
        test::FakeProgress progress(l.cancelAtPump);
        const auto outcome = model.Download(l.rows, local.string(), progress);
        EXPECT_TRUE(outcome.cancelled);
        EXPECT_TRUE(outcome.failed.empty());
        EXPECT_EQ(progress.ends, 1);
        std::filesystem::remove_all(local);
    }
}

TEST(FileBrowserModelTest, UnitNamesNeverMeetInOneLocalName) {
    struct Case {
        const char* unit;
        const char* local;
    } cases[] = {
        {"plain.csv", "plain.csv"},
        {"100%.csv", "100%.csv"},
        {"col\x81", "col%81"}, // a lead byte with nothing after it
        {"col\x82", "col%82"},
        {"col%81", "col%2581"}, // reads as an escape: escaped itself
        {"\x83\x65\x83\x58\x83\x67.txt", "テスト.txt"},
        {"\x95\x5C.CSV", "表.CSV"}, // its second byte is '\\'
        {"a\xA0"
         "b",
         "a%A0b"},                // no character of code page 932
        {"\x81\x20x", "%81%20x"}, // a lead byte before a blank
        {"\x87\x54", nullptr},    // NEC and IBM forms of one character
        {"\xFA\x4A", nullptr},
        {"\xED\x40", nullptr},
    };
    test::FakeSleeper waits;
    FakeStorage storage;
    FileBrowserModel model(storage, waits);
    std::set<std::string> seen;
    for (const Case& c : cases) {
        const std::string local = model.LocalName(c.unit);
        if (c.local) {
            EXPECT_EQ(local, c.local) << c.unit;
        }
        EXPECT_FALSE(local.empty()) << c.unit;
        EXPECT_TRUE(seen.insert(local).second) << c.unit << " meets another as " << local;
    }
}

// Every string as "{number}"; the fallback with its system text, a failed
// item's line and reason side by side.
class NumberStrings : public StringTable {
public:
    const char* FindUtf8(unsigned id) const override {
        texts_[id] = id == kStrFailedBecause      ? "%s %s"
                     : id == kStrLocalWriteFailed ? "{47409: %s}"
                     : id == kStrFtpUnreachable   ? "{46813: %s}"
                                                  : "{" + std::to_string(id) + "}";
        return texts_[id].c_str();
    }

private:
    mutable std::map<unsigned, std::string> texts_;
};

// Downloads that fail with a system error of the local file, by name, or on
// the unit's side ("gone.csv"); what stood at the local name is told as a
// road's replacement met it.
class FailingDownloads : public FakeStorage {
public:
    std::map<std::string, int> localErrors;
    int lastLocalError = 0;
    ReplaceFacts lastFacts;
    bool Download(const std::string& name, const std::string& local,
                  const DownloadWatch& watch) override {
        lastLocalError = localErrors.count(name) ? localErrors[name] : 0;
        FileReplacement met(local, DownloadReplaceOptions(DownloadsFolder()));
        met.Create();
        lastFacts = met.Facts();
        if (lastLocalError || name == "gone.csv")
            return false;
        return FakeStorage::Download(name, local, watch);
    }
    int LocalError() const override { return lastLocalError; }
    ReplaceFacts LocalFacts() const override { return lastFacts; }
    std::wstring FailureReason() const override { return L"the unit said no"; }
};

TEST(FileBrowserModelTest, EachFailedDownloadSaysWhy) {
    struct Case {
        const char* name;
        int error; // of the local file; 0: the unit's side
        const wchar_t* reason;
    } cases[] = {
        {"full.csv", ENOSPC, L"{47402}"},
        {"quota.csv", EDQUOT, L"{47402}"},
        {"mine.csv", EACCES, L"{47403}"},   // the user protected the copy there
        {"closed.csv", EACCES, L"{47404}"}, // no copy: the folder is closed
        {"notmine.csv", EPERM, L"{47404}"},
        {"cdrom.csv", EROFS, L"{47405}"},
        {"long.csv", ENAMETOOLONG, L"{47406}"},
        {"bytes.csv", EILSEQ, L"{47406}"},
        {"folder.csv", EISDIR, L"{47408}"},
        {"pipe.csv", ENOTSUP, L"{47840}"}, // what stands there is told
        {"out.csv", EXDEV, L"{47412}"},    // a link there leads out
        {"broken.csv", EIO, nullptr},      // the fallback with the system's text
        {"gone.csv", 0, L"the unit said no"},
    };
    const std::filesystem::path local =
        std::filesystem::temp_directory_path() / ("qv-why-" + std::to_string(::getpid()));
    std::filesystem::create_directories(local);
    std::ofstream(local / "mine.csv") << "mine";
    ASSERT_EQ(::chmod((local / "mine.csv").c_str(), 0444), 0);
    ASSERT_EQ(::mkfifo((local / "pipe.csv").c_str(), 0644), 0);
    std::ofstream(local / "LOG") << "a file where the folder would go";
    NumberStrings strings;
    SetActiveStringTable(&strings);
    FailingDownloads storage;
    storage.tree["/"] = {{"LOG", true}};
    storage.tree["/LOG"] = {{"x.csv", false}};
    for (const Case& c : cases) {
        storage.tree["/"].push_back({c.name, false});
        if (c.error)
            storage.localErrors[c.name] = c.error;
    }
    test::FakeSleeper waits;
    FileBrowserModel model(storage, waits);
    ASSERT_TRUE(model.Refresh(false));
    std::vector<size_t> rows(model.Entries().size());
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = i;
    test::FakeProgress progress;
    const auto outcome = model.Download(rows, local.string(), progress);
    const std::wstring text = model.FailureText(outcome, kStrDownloadFailed);
    SetActiveStringTable(nullptr);
    std::filesystem::remove_all(local);

    ASSERT_EQ(outcome.failed.size(), std::size(cases) + 1);
    std::wstring expected = L"LOG{9092} {47407}"; // a file where the folder would go
    for (const Case& c : cases) {
        const std::wstring reason =
            c.reason ? c.reason : L"{47409: " + Utf8ToWide(std::strerror(c.error)) + L"}";
        expected += L"\n" + Utf8ToWide(c.name) + L"{9092} " + reason;
    }
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(storage.downloads.empty());
}

// What the browser tells when the unit refuses the login of its file
// commands, by the unit's code, and after the check before a request, where
// only a connection that could not be made again is told, in the storage's
// words; each refusal of the login puts the focus on the field to correct.
TEST(FileBrowserModelTest, RefusalsOfTheLoginAndOfTheConnectionCheck) {
    struct LoginCase {
        uint32_t code;
        const wchar_t* text; // nullptr: nothing told
        int field;
    } logins[] = {
        {0x02, L"{63111}", kLoginFieldUser},     // no user name
        {0xA6, L"{63108}", kLoginFieldUser},     // user unknown
        {0xA7, L"{63109}", kLoginFieldPassword}, // password wrong
        {0x00, nullptr, 0},
        {0x62, nullptr, 0}, // the file session ended: told otherwise
        {0xA8, nullptr, 0},
    };
    class Unreachable : public FakeStorage {
    public:
        std::wstring FailureText() const override { return L"refused, 100% sure"; }
    };
    struct CheckCase {
        ConnectionCheck check;
        const wchar_t* text;
    } checks[] = {
        {ConnectionCheck::Connected, nullptr},
        {ConnectionCheck::FolderGone, nullptr}, // the request's failures tell it
        {ConnectionCheck::Failed, L"{46813: refused, 100% sure}"},
    };
    NumberStrings strings;
    SetActiveStringTable(&strings);
    for (const LoginCase& c : logins) {
        const Refusal refusal = LoginRefusal(c.code);
        EXPECT_EQ(refusal.Refused(), c.text != nullptr) << c.code;
        if (c.text) {
            EXPECT_EQ(RefusalText(refusal), c.text) << c.code;
        }
        EXPECT_EQ(refusal.field, c.field) << c.code;
    }
    Unreachable storage;
    test::FakeSleeper waits;
    const FileBrowserModel model(storage, waits);
    for (const CheckCase& c : checks) {
        const Refusal refusal = model.CheckRefusal(c.check);
        EXPECT_EQ(refusal.Refused(), c.text != nullptr) << static_cast<int>(c.check);
        if (c.text) {
            EXPECT_EQ(RefusalText(refusal), c.text) << static_cast<int>(c.check);
        }
        EXPECT_EQ(refusal.field, 0) << static_cast<int>(c.check);
    }
    SetActiveStringTable(nullptr);
}

// A slow folder's listing the user cancels: the list shown stays, and the
// storage goes back to the folder it was read in; where it cannot, the list
// is emptied rather than shown under another folder's name.
TEST(FileBrowserModelTest, ACancelledListingLeavesTheListItShowed) {
    class SlowFolder : public FakeStorage {
    public:
        bool refuseWayBack = false;
        bool SetFolder(const std::string& path) override {
            return !(refuseWayBack && path == "/SD") && FakeStorage::SetFolder(path);
        }
        bool List(std::vector<FtpEntry>& entries, const ListingWatch& watch) override {
            if (folder != "/SD/slow")
                return FakeStorage::List(entries, watch);
            for (uint64_t received = 0;; received += 100)
                if (watch && watch(received))
                    return false;
        }
    };
    for (bool keepOnFailure : {false, true}) {
        for (bool refuseWayBack : {false, true}) {
            SCOPED_TRACE(std::string(keepOnFailure ? "keep on failure" : "empty on failure") +
                         (refuseWayBack ? ", no way back" : ""));
            SlowFolder storage;
            storage.tree["/SD"] = {{"slow", true}, {"a.csv", false}};
            storage.tree["/SD/slow"] = {};
            storage.folder = "/SD";
            test::FakeSleeper waits;
            FileBrowserModel model(storage, waits);
            ASSERT_TRUE(model.Refresh(false));
            ASSERT_TRUE(model.Open(0));
            storage.refuseWayBack = refuseWayBack;
            test::FakeProgress box(5);
            EXPECT_FALSE(model.Refresh(keepOnFailure, &box));
            EXPECT_TRUE(model.RefreshCancelled());
            EXPECT_TRUE(model.RefreshRefusal().empty());
            EXPECT_EQ(box.begins, 1);
            EXPECT_EQ(box.ends, 1);
            EXPECT_EQ(box.messageId, kStrReadingListing);
            if (refuseWayBack) {
                EXPECT_TRUE(model.Entries().empty());
                EXPECT_EQ(storage.folder, "/SD/slow");
            } else {
                EXPECT_EQ(model.Entries().size(), 2u);
                EXPECT_EQ(storage.folder, "/SD");
            }
            // A listing that comes whole is shown.
            storage.refuseWayBack = false;
            ASSERT_TRUE(storage.SetFolder("/SD"));
            test::FakeProgress quick;
            EXPECT_TRUE(model.Refresh(keepOnFailure, &quick));
            EXPECT_FALSE(model.RefreshCancelled());
            EXPECT_EQ(model.Entries().size(), 2u);
        }
    }
}

TEST(FileBrowserModelTest, TheChooserStartsInTheLastDownloadFolder) {
    MemoryProfile profile;
    const std::string home = "/home/someone";
    EXPECT_EQ(DownloadStartFolder(profile, home), home);
    const std::filesystem::path last =
        std::filesystem::temp_directory_path() / ("qv-last-" + std::to_string(::getpid()));
    std::filesystem::create_directories(last);
    RememberDownloadFolder(profile, last.string());
    EXPECT_EQ(DownloadStartFolder(profile, home), last.string());
    std::filesystem::remove_all(last); // gone since
    EXPECT_EQ(DownloadStartFolder(profile, home), home);
}

} // namespace
} // namespace qv
