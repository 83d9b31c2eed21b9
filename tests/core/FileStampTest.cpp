// Whether a file is still the one last read or written, where only its
// status change time can tell: no program can set that back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/FileStamp.h"
#include "tests/core/DocFixtures.h"

namespace qv {
namespace {

bool Later(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// Waits until the file system's clock has ticked past `then`, so the next
// change of a file there gets a later status change time.
void AwaitClockPast(const std::string& scratch, const timespec& then) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    struct stat info {};
    do {
        test::WriteBytes(scratch, {1});
        ASSERT_EQ(::stat(scratch.c_str(), &info), 0);
        if (Later(info.st_ctim, then))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < end);
    FAIL() << "the file system's clock did not move";
}

TEST(FileStamp, TheStatusChangeTimeTellsWhatTheOtherTimesHide) {
    test::TempDir dir;
    const std::string path = dir.File("plant.qv");
    const std::vector<uint8_t> bytes(64, 0x5A);
    // The same bytes again, or one changed, with both times put back.
    auto rewriteWithTimesBack = [&](uint8_t first) {
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        std::vector<uint8_t> changed = bytes;
        changed[0] = first;
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::write(fd, changed.data(), changed.size()),
                  static_cast<ssize_t>(changed.size()));
        ::close(fd);
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    struct Row {
        const char* what;
        std::function<void()> meanwhile;
        bool changedUnhashed; // a stamp of the file as found
        bool changedHashed;   // a stamp with the hash of the bytes written
    } rows[] = {
        {"nothing", [] {}, false, false},
        {"other bytes, times put back", [&] { rewriteWithTimesBack(0xA5); }, true, true},
        {"its own bytes, times put back", [&] { rewriteWithTimesBack(0x5A); }, true, false},
        {"only its mode", [&] { ASSERT_EQ(::chmod(path.c_str(), 0640), 0); }, true, false},
    };
    for (const Row& row : rows) {
        for (bool hashed : {false, true}) {
            SCOPED_TRACE(std::string(row.what) + (hashed ? ", hashed" : ", no hash"));
            test::WriteBytes(path, bytes);
            ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
            const FileStamp then =
                hashed ? StampOfWrittenFile(path, bytes.data(), bytes.size()) : StampOfFile(path);
            ASSERT_TRUE(then.known);
            ASSERT_EQ(then.hashed, hashed);
            EXPECT_FALSE(ChangedSince(then, path));
            AwaitClockPast(dir.File("tick"), {static_cast<time_t>(then.changedSeconds),
                                              static_cast<long>(then.changedNanoseconds)});
            row.meanwhile();
            EXPECT_EQ(ChangedSince(then, path), hashed ? row.changedHashed : row.changedUnhashed);
        }
    }
}

} // namespace
} // namespace qv
