/*
 * Tests the settings file format and how CQuorvelDoc saves and loads it. Saved defaults must match
 * fixed bytes, a full document must round-trip byte for byte, and a load checks only the length
 * and the product name. Refused loads and failed saves must leave the document's blocks, modified
 * state and path as they were. Each test builds its document through the fixture with a fixed
 * clock and user, so two saves of the same settings give the same header, and works in its own
 * temporary folder. One test lowers the process's file size limit and ignores SIGXFSZ, and it puts
 * the limit back right after its save.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/Scramble.h"
#include "tests/core/DocFixtures.h"
#include "tests/core/ImageLayout.h"

namespace qv {
namespace {

// Gives each test a fixed clock, a fixed user and a temporary folder; NewDoc wires all of them
// into a document that uses the Japanese code page.
class SettingsFile : public ::testing::Test {
protected:
    test::FixedClock clock;
    test::FixedUser user;
    test::TempDir dir;
    std::unique_ptr<CQuorvelDoc> NewDoc() {
        return std::make_unique<CQuorvelDoc>(kCodePageJapanese, clock, user);
    }
    // Copies all kBlocksSize bytes of the document's blocks, so comparing two results compares the
    // whole in-memory state.
    static std::vector<uint8_t> Blocks(const CQuorvelDoc& d) {
        return std::vector<uint8_t>(d.Blocks().raw(), d.Blocks().raw() + kBlocksSize);
    }
};

// Keeps every path the document reports, in order, so a test can check which saves and loads
// reported one.
class RecordingRecent : public RecentFileSink {
public:
    std::vector<std::string> added;
    void AddRecentFile(const std::string& path) override { added.push_back(path); }
};

TEST_F(SettingsFile, DefaultsSaveToThePublishedBytes) {
    auto doc = NewDoc();
    const std::string path = dir.File("new.qv");
    ASSERT_EQ(doc->SaveSettingsFile(path), 0);
    const std::vector<uint8_t> f = test::ReadBytes(path);
    // The file always has this one length; a load refuses any other length.
    ASSERT_EQ(f.size(), 131072u);

    // The product name is padded with NULs to byte 16 and the version string to byte 32; the
    // remaining twelve bytes are compared as they stand.
    const uint8_t header[44] = {'Q',  'u',  'o',  'r', 'v', 'e', 'l', 'i', 's', 0,   0,
                                0,    0,    0,    0,   0,   'V', 'e', 'r', '.', '2', '.',
                                '3',  '0',  '.',  '0', '0', '0', '0', 0,   0,   0,   0x00,
                                0x00, 0x02, 0x00, 0,   26,  12,  10,  13,  45,  30,  4};
    EXPECT_EQ(0, std::memcmp(f.data(), header, sizeof header));
    // Byte 64 starts the unit block; the symlink test finds there the byte it set with
    // unit.SetU8(0, ...).
    EXPECT_EQ(0, std::memcmp(&f[64], "Brellox\0", 8));
    const uint8_t port[6] = {1, 2, 1, 0, 5, 0};
    EXPECT_EQ(0, std::memcmp(&f[96], port, 6));
    EXPECT_EQ(0, std::memcmp(&f[102], port, 6));
    EXPECT_EQ(f[108], 1);
    EXPECT_EQ(f[110], 1);
    EXPECT_EQ(f[113], 0x11);
    EXPECT_EQ(f[114], 1);
    EXPECT_EQ(f[115], 1);
    // Empty recipients are stored scrambled: 0xFF over address and name, the rest zero.
    const test::PublishedBlock* users = test::FindPublishedBlock("UserTable");
    // Sixteen records of 80 bytes each. The first 64 bytes hold the address and the name, which
    // the round-trip test unscrambles as 48 and then 16 bytes.
    for (size_t r = 0; r < 16; ++r) {
        const uint8_t* rec = &f[users->offset + r * 80];
        for (size_t k = 0; k < 80; ++k)
            ASSERT_EQ(rec[k], k < 64 ? 0xFF : 0x00) << "record " << r << " byte " << k;
    }
    // Everything past the last block, up to 131072, is zero.
    for (size_t k = 98096; k < f.size(); ++k)
        ASSERT_EQ(f[k], 0) << "tail byte " << k;
    EXPECT_TRUE(doc->IsUnmodified());
    EXPECT_EQ(doc->PathName(), path);
}

TEST_F(SettingsFile, KitchenSinkRoundTripIsExact) {
    auto doc = NewDoc();
    RecordingRecent recent;
    doc->SetRecentFileSink(&recent);
    test::FillKitchenSink(*doc);
    const std::string path = dir.File("full.qv");
    ASSERT_EQ(doc->SaveSettingsFile(path), 0);
    EXPECT_TRUE(doc->IsUnmodified());
    const std::vector<uint8_t> saved = Blocks(*doc);

    // Recipients are scrambled on disk, the document keeps them plain.
    const std::vector<uint8_t> f = test::ReadBytes(path);
    // The two fields are unscrambled separately, 48 bytes and then 16, matching how they are
    // stored.
    const size_t users = kBlockLayout[kBlockUsers].offset;
    std::vector<uint8_t> plain(f.begin() + users, f.begin() + users + 80);
    UnscrambleBytes(plain.data(), 48);
    UnscrambleBytes(plain.data() + 48, 16);
    EXPECT_EQ(0, std::memcmp(plain.data(), doc->Blocks().users[0].data(), 80));

    auto other = NewDoc();
    other->SetRecentFileSink(&recent);
    ASSERT_EQ(other->LoadSettingsFile(path), 0);
    EXPECT_EQ(Blocks(*other), saved);
    EXPECT_TRUE(other->IsUnmodified());
    EXPECT_EQ(other->PathName(), path);
    // Both documents share the sink, so the first path comes from the save and the second from the
    // other document's load.
    EXPECT_EQ(recent.added, (std::vector<std::string>{path, path}));

    // Saving again in the same second gives the same file.
    const std::string again = dir.File("again.qv");
    // The clock has not moved, so the header's time bytes repeat and the whole file compares
    // equal.
    ASSERT_EQ(other->SaveSettingsFile(again), 0);
    EXPECT_EQ(test::ReadBytes(again), f);
}

TEST_F(SettingsFile, HeaderFieldsOtherThanTheProductNameAreNotChecked) {
    auto doc = NewDoc();
    const std::string path = dir.File("old.qv");
    ASSERT_EQ(doc->SaveSettingsFile(path), 0);
    std::vector<uint8_t> f = test::ReadBytes(path);
    // Overwrites the version field, byte 32 and the six bytes after the name's NUL at byte 9; the
    // load still succeeds and keeps the header as read, so byte 20 holds the '9' of "Ver.9".
    std::memcpy(&f[16], "Ver.9.99.9999\0\0\0", 16);
    f[32] = 0x55;
    std::memset(&f[10], 'z', 6); // anything after the name's NUL
    test::WriteBytes(path, f);
    EXPECT_EQ(doc->LoadSettingsFile(path), 0);
    EXPECT_EQ(doc->Blocks().header.U8(16 + 4), '9');
}

// Every refused file leaves the document exactly as it was.
TEST_F(SettingsFile, BadFilesAreRefusedAndChangeNothing) {
    auto good = NewDoc();
    const std::string goodPath = dir.File("good.qv");
    ASSERT_EQ(good->SaveSettingsFile(goodPath), 0);
    const std::vector<uint8_t> goodBytes = test::ReadBytes(goodPath);

    // Each call copies the good file and applies one change, so every case differs from a valid
    // file in exactly one way.
    auto variant = [&](auto change) {
        std::vector<uint8_t> b = goodBytes;
        change(b);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes; // empty name: no file at all
        bool makeDir;
        int expected;
    } cases[] = {
        {"one byte short", variant([](auto& b) { b.pop_back(); }), false, kFileWrongLength},
        {"one byte long", variant([](auto& b) { b.push_back(0); }), false, kFileWrongLength},
        {"empty", {}, false, kFileWrongLength},
        {"name followed by a letter", variant([](auto& b) { b[9] = 'x'; }), false,
         kFileWrongProduct},
        {"another product", variant([](auto& b) { b[0] = 'q'; }), false, kFileWrongProduct},
        {"a folder", {}, true, kFileCannotOpen},
    };
    // Each case starts from a changed document with a saved snapshot and a current path. A refusal
    // that reset anything would then show in the blocks, in IsUnmodified or in PathName.
    for (const Case& c : cases) {
        auto doc = NewDoc();
        test::FillKitchenSink(*doc, 7);
        doc->TakeSnapshot(kSnapshotSaved);
        // The edit comes after the snapshot, so the document counts as modified before the load.
        doc->Blocks().unit.SetU8(0, '!'); // unsaved edit
        doc->SetPathName(dir.File("current.qv"), false);
        const std::vector<uint8_t> before = Blocks(*doc);

        const std::string path = dir.File(std::string("bad-") + c.what);
        if (c.makeDir)
            ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
        else
            test::WriteBytes(path, c.bytes);
        EXPECT_EQ(doc->LoadSettingsFile(path), c.expected) << c.what;
        EXPECT_EQ(Blocks(*doc), before) << c.what;
        EXPECT_FALSE(doc->IsUnmodified()) << c.what;
        EXPECT_EQ(doc->PathName(), dir.File("current.qv")) << c.what;
    }
    auto doc = NewDoc();
    // A missing file also gives kFileCannotOpen, and the system's error number is kept for
    // LastFileErrno.
    EXPECT_EQ(doc->LoadSettingsFile(dir.File("missing.qv")), kFileCannotOpen);
    EXPECT_EQ(doc->LastFileErrno(), ENOENT);
}

TEST_F(SettingsFile, FailedCreationReturnsTheSystemErrorAndChangesNothing) {
    auto doc = NewDoc();
    doc->Blocks().unit.SetU8(0, '!');
    const std::vector<uint8_t> before = Blocks(*doc);
    test::WriteBytes(dir.File("plainfile"), {1});
    // Both paths fail when the file is created, so the result is a positive system error number,
    // and the document stays untitled.
    for (const std::string& path : {dir.File("no/such/folder.qv"), dir.File("plainfile/x.qv")}) {
        const int rc = doc->SaveSettingsFile(path);
        EXPECT_GT(rc, 0) << path;
        EXPECT_EQ(Blocks(*doc), before);
        EXPECT_FALSE(doc->IsUnmodified());
        EXPECT_TRUE(doc->IsUntitled());
    }
}

// A write that fails half-way (here: the file size limit, as a full disk would)
// leaves the old file as it was and the document still changed.
TEST_F(SettingsFile, FailedWriteKeepsOldFileAndChangedState) {
    auto doc = NewDoc();
    const std::string path = dir.File("keep.qv");
    ASSERT_EQ(doc->SaveSettingsFile(path), 0);
    const std::vector<uint8_t> oldFile = test::ReadBytes(path);
    const std::vector<uint8_t> oldHeader(doc->Blocks().header.data(),
                                         doc->Blocks().header.data() + 64);

    doc->Blocks().unit.SetU8(0, '!');
    // A later minute would give a successful save different header bytes. Comparing the in-memory
    // header below with oldHeader shows the failed save kept none of them.
    clock.now.minute = 59;
    // Ignoring SIGXFSZ makes the write past the limit fail with EFBIG instead of killing the test
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // 4096 is far below the file's 131072 bytes, so the save fails part way through writing.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int rc = doc->SaveSettingsFile(path);
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_EQ(rc, kFileCannotOpen);
    EXPECT_EQ(doc->LastFileErrno(), EFBIG);
    EXPECT_EQ(test::ReadBytes(path), oldFile);
    EXPECT_FALSE(doc->IsUnmodified());
    EXPECT_EQ(std::vector<uint8_t>(doc->Blocks().header.data(), doc->Blocks().header.data() + 64),
              oldHeader);
    // No temporary file is left behind.
    EXPECT_EQ(std::system(("test $(ls -A '" + dir.path() + "' | wc -l) -eq 1").c_str()), 0);
}

TEST_F(SettingsFile, SaveKeepsTheFilesModeAndWritesThroughASymlink) {
    auto doc = NewDoc();
    const std::string real = dir.File("real.qv");
    ASSERT_EQ(doc->SaveSettingsFile(real), 0);
    // The mode is changed after the first save, so the second save has to carry 0640 over to the
    // new file rather than use its own default.
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    const std::string link = dir.File("link.qv");
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    doc->Blocks().unit.SetU8(0, 'Z');
    ASSERT_EQ(doc->SaveSettingsFile(link), 0);
    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    // The name is still a link after the save, and the new bytes and the kept mode are found on
    // the file it points to.
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(test::ReadBytes(real)[64], 'Z');
}

} // namespace
} // namespace qv
