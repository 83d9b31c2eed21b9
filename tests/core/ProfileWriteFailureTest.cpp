// A profile write that fails says why: read-only, a folder in its place, a
// full disk, a profile start-up could not read, another system error; and
// the profile stays as it was. The reasons read as the program shows them.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/ProfileText.h"
#include "document/StringTable.h"
#include "platform/ProfileFile.h"
#include "tests/core/ChildProcess.h"
#include "tests/core/DocFixtures.h"
#include "tests/core/LanguageFixture.h"

namespace qv {
namespace {

constexpr uid_t kNobody = 65534;
constexpr int kSkipped = 77;
constexpr int kSetUpFailed = 99;

const std::string kOld = "[Software/Zorvek Control/Quorvelis/Settings]\nLanguage=English\n";

bool WriteText(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool whole = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && whole;
}

std::string ReadText(const std::string& path) {
    const std::vector<uint8_t> bytes = test::ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

bool WriteId(const char* file, const std::string& text) {
    const int fd = ::open(file, O_WRONLY);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// This child process gets a mount namespace of its own, as root or in a user
// namespace where the system allows one; false when neither can be had.
bool OwnMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        WriteId("/proc/self/setgroups", "deny");
        if (!WriteId("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteId("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    // Nothing mounted here reaches the machine's own mounts.
    return ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// A small file system of its own at folder, holding the old profile.
bool SmallFileSystem(const std::string& folder, const std::string& profile) {
    return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") == 0 &&
           WriteText(profile, kOld);
}

// Drops root's right to write anywhere.
bool BecomeNobody() {
    return ::geteuid() != 0 ||
           (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
}

struct Case {
    const char* what;
    const char* name; // the profile's path below the folder
    // Makes the profile's surroundings in this child: kSkipped or
    // kSetUpFailed when it cannot, 0 when done. `late` runs after start-up
    // looked at the profile.
    std::function<int(const std::string& folder, const std::string& profile)> before;
    std::function<int(const std::string& folder, const std::string& profile)> late;
    ProfileFault fault;
    int error;    // the system error, 0 where no write was tried
    bool oldKept; // the old profile is still there, as it was
};

TEST(ProfileWriteFailure, EachFailureSaysWhyAndLeavesTheProfileAsItWas) {
    const auto noProfile = [](const std::string&, const std::string&) { return 0; };
    const Case cases[] = {
        {"a read-only file", "profile.ini",
         [](const std::string&, const std::string& profile) {
             return WriteText(profile, kOld) && ::chmod(profile.c_str(), 0444) == 0 ? 0
                                                                                    : kSetUpFailed;
         },
         nullptr, ProfileFault::ReadOnly, EACCES, true},
        {"a read-only folder", "profile.ini",
         [](const std::string& folder, const std::string& profile) {
             return WriteText(profile, kOld) && ::chmod(folder.c_str(), 0555) == 0 && BecomeNobody()
                        ? 0
                        : kSetUpFailed;
         },
         nullptr, ProfileFault::ReadOnly, EACCES, true},
        {"a read-only file system", "profile.ini",
         [](const std::string& folder, const std::string& profile) {
             if (!OwnMountNamespace())
                 return kSkipped;
             return SmallFileSystem(folder, profile) &&
                            ::mount("none", folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY,
                                    "size=16k") == 0
                        ? 0
                        : kSetUpFailed;
         },
         nullptr, ProfileFault::ReadOnly, EROFS, true},
        {"a folder there at start-up", "profile.ini",
         [](const std::string&, const std::string& profile) {
             return ::mkdir(profile.c_str(), 0755) == 0 ? 0 : kSetUpFailed;
         },
         nullptr, ProfileFault::NotAFile, 0, false},
        {"a folder put there since", "profile.ini", noProfile,
         [](const std::string&, const std::string& profile) {
             return ::mkdir(profile.c_str(), 0755) == 0 ? 0 : kSetUpFailed;
         },
         ProfileFault::NotAFile, EISDIR, false},
        {"a full disk", "profile.ini",
         [](const std::string& folder, const std::string& profile) {
             if (!OwnMountNamespace())
                 return kSkipped;
             return SmallFileSystem(folder, profile) ? 0 : kSetUpFailed;
         },
         nullptr, ProfileFault::DiskFull, ENOSPC, true},
        {"a profile start-up could not read", "profile.ini",
         [](const std::string&, const std::string& profile) {
             return ::symlink("profile.ini", profile.c_str()) == 0 ? 0 : kSetUpFailed; // a loop
         },
         nullptr, ProfileFault::NotRead, 0, false},
        {"a file where its folder should be", "sub/profile.ini", noProfile,
         [](const std::string& folder, const std::string&) {
             return WriteText(folder + "/sub", kOld) ? 0 : kSetUpFailed;
         },
         ProfileFault::Other, ENOTDIR, false},
    };
    // Far larger than the small file system, so a full disk shows.
    const std::string text = kOld + "Pad=" + std::string(64 * 1024, 'p') + "\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0); // nobody may enter
        const std::string folder = dir.File("quorvelis");
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        const std::string profile = folder + "/" + c.name;
        const test::ChildEnd end = test::RunInChild([&] {
            if (const int r = c.before(folder, profile); r != 0)
                return r;
            const ProfileFileCheck opened = CheckProfileFile(profile);
            if (c.late)
                if (const int r = c.late(folder, profile); r != 0)
                    return r;
            const ProfileFlush flush = WriteProfile(profile, opened, text);
            if (flush.fault != c.fault)
                return 10 + static_cast<int>(flush.fault);
            if (flush.error != c.error)
                return 30;
            if (flush.path != profile)
                return 31;
            if (c.oldKept && ReadText(profile) != kOld)
                return 32;
            return 0;
        });
        ::chmod(folder.c_str(), 0755); // for the clean-up
        ASSERT_TRUE(end.finished);
        if (end.exitCode == kSkipped) {
            std::printf("[  SKIPPED ] %s: no mount namespace can be made here\n", c.what);
            continue;
        }
        EXPECT_NE(end.exitCode, kSetUpFailed) << "the case could not be set up";
        EXPECT_EQ(end.exitCode, 0) << (end.exitCode >= 10 && end.exitCode < 30
                                           ? "the fault was " + std::to_string(end.exitCode - 10)
                                           : "");
    }
}

// Each reason names the profile's file and reads differently from the
// others; an error of another kind adds the system's own text.
TEST(ProfileWriteFailure, TheMessageSaysWhatWasNotStoredWhyAndWhere) {
    const std::string path = "/home/kim/.config/quorvelis/profile.ini";
    for (const test::Language& language : test::kAllLanguages) {
        SCOPED_TRACE(language.module);
        test::ScopedLanguage scoped(language);
        std::vector<std::wstring> reasons;
        for (ProfileFault fault :
             {ProfileFault::ReadOnly, ProfileFault::NotAFile, ProfileFault::DiskFull,
              ProfileFault::NotRead, ProfileFault::Other}) {
            const ProfileFlush flush{fault, ENOTDIR, path};
            const std::wstring reason = ProfileFaultText(flush);
            EXPECT_NE(reason.find(L"/home/kim/.config/quorvelis/profile.ini"), std::wstring::npos)
                << static_cast<int>(fault);
            EXPECT_EQ(reason.find(L"%s"), std::wstring::npos);
            for (const std::wstring& other : reasons)
                EXPECT_NE(reason, other);
            reasons.push_back(reason);
            EXPECT_EQ(ProfileNotStoredText(kMsgProfileNotStored, flush),
                      ResString(kMsgProfileNotStored) + L"\n\n" + reason);
        }
        EXPECT_NE(reasons.back().find(L"Not a directory"), std::wstring::npos);
    }
}

} // namespace
} // namespace qv
