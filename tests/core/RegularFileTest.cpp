/*
 * Checks that the program's file readers open only regular files and never wait on anything else.
 * The first test makes a settings file, a folder, a FIFO and a missing path in a temporary folder,
 * and uses /dev/null as a device. It then runs RegularFile, the settings load, the firmware read
 * and the splash read, each in a child process; a child that does not finish means its open
 * blocked. The second test checks that a plain file is read in blocking mode and that a short read
 * fails with EIO.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include "app/core/SplashBitmap.h"
#include "link/Firmware.h"
#include "platform/RegularFile.h"
#include "tests/core/ChildProcess.h"
#include "tests/core/DocFixtures.h"

namespace qv {
namespace {

enum Kind { kRegular, kFolder, kFifo, kDevice, kMissing };

// The expected result of three readers for one kind of path; the splash read expects no picture
// for every kind.
struct Row {
    Kind kind;
    const char* what;
    RegularFileStatus status;
    int settingsResult;
    FileReadResult firmwareResult;
};

// Each reader runs in a child, so one that blocks on a FIFO fails the test
// instead of hanging it.
TEST(RegularFile, OnlyRegularFilesAreReadAndNothingBlocks) {
    test::TempDir dir;
    const Row rows[] = {
        {kRegular, "regular file", RegularFileStatus::Ok, kFileOk, FileReadResult::Ok},
        {kFolder, "folder", RegularFileStatus::CannotOpen, kFileCannotOpen,
         FileReadResult::CannotOpen},
        {kFifo, "FIFO", RegularFileStatus::NotRegular, kFileWrongLength,
         FileReadResult::NotRegular},
        {kDevice, "device", RegularFileStatus::NotRegular, kFileWrongLength,
         FileReadResult::NotRegular},
        {kMissing, "missing", RegularFileStatus::CannotOpen, kFileCannotOpen,
         FileReadResult::CannotOpen},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string path = dir.File(std::string("x-") + row.what);
        switch (row.kind) {
        case kRegular: {
            // The regular file is a real saved settings file, so both the settings load and the
            // firmware read succeed on it.
            CQuorvelDoc doc(kCodePageJapanese);
            ASSERT_EQ(doc.SaveSettingsFile(path), 0);
            break;
        }
        case kFolder:
            ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
            break;
        case kFifo:
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
            break;
        case kDevice:
            path = "/dev/null";
            break;
        case kMissing:
            break;
        }

        const test::ChildEnd helper = test::RunInChild([&] {
            RegularFile file(path);
            return static_cast<int>(file.Status());
        });
        ASSERT_TRUE(helper.finished) << "the open blocked";
        EXPECT_EQ(helper.exitCode, static_cast<int>(row.status));

        const test::ChildEnd settings = test::RunInChild([&] {
            CQuorvelDoc doc(kCodePageJapanese);
            // Only the low 8 bits of a child's return survive as its exit code, so both sides of
            // the comparison are masked with 0xFF.
            return doc.LoadSettingsFile(path) & 0xFF;
        });
        ASSERT_TRUE(settings.finished) << "the settings file load blocked";
        EXPECT_EQ(settings.exitCode, row.settingsResult & 0xFF);

        const test::ChildEnd firmware = test::RunInChild([&] {
            std::vector<uint8_t> bytes;
            return static_cast<int>(ReadWholeFile(path, kFirmwareFileLimit, bytes));
        });
        ASSERT_TRUE(firmware.finished) << "the firmware file read blocked";
        EXPECT_EQ(firmware.exitCode, static_cast<int>(row.firmwareResult));

        // A settings file is no picture: no splash either way, but no wait.
        const test::ChildEnd splash =
            test::RunInChild([&] { return ReadSplashBitmap(path) ? 1 : 0; });
        ASSERT_TRUE(splash.finished) << "the splash picture read blocked";
        EXPECT_EQ(splash.exitCode, 0);
    }
}

TEST(RegularFile, ReadsInBlockingModeAndReportsAnEarlyEnd) {
    test::TempDir dir;
    const std::string path = dir.File("five");
    test::WriteBytes(path, {1, 2, 3, 4, 5});
    RegularFile file(path);
    ASSERT_EQ(file.Status(), RegularFileStatus::Ok);
    EXPECT_EQ(file.Size(), 5);
    // The descriptor must be left in blocking mode, with O_NONBLOCK clear.
    EXPECT_EQ(fcntl(file.Fd(), F_GETFL) & O_NONBLOCK, 0);
    uint8_t head[3] = {};
    ASSERT_TRUE(file.ReadAll(head, 3));
    EXPECT_EQ(head[2], 3);
    uint8_t rest[3] = {};
    // ReadAll fails when fewer bytes remain than were asked for, and sets errno to EIO.
    EXPECT_FALSE(file.ReadAll(rest, 3)); // only two bytes are left
    EXPECT_EQ(errno, EIO);
}

} // namespace
} // namespace qv
