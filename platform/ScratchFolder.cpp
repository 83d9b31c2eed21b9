/*
 * Makes a private working folder with a random name under a parent descriptor, and removes ones
 * left behind by earlier runs. Make first sweeps the parent, then creates the folder, holds a
 * shared flock on it and keeps its own copies of both descriptors. Remove, which the destructor
 * also runs, empties the folder and unlinks it. A sweep needs an exclusive non-blocking flock
 * before it deletes anything, so a folder whose maker still holds its lock is skipped. Every
 * deletion goes through descriptors and unlinks a name only while it still refers to the same
 * device and inode.
 */
#include "platform/ScratchFolder.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/PrivateFolder.h"

namespace qv {

namespace {

constexpr const char* kStart = ".qv-";
constexpr size_t kHashDigits = 16;
constexpr size_t kRandomLetters = 6;
// sizeof kLetters is 63 because it counts the terminating NUL, so letters are picked modulo 62;
// IsScratchFolderName checks names against the same string.
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string RandomLetters() {
    uint8_t bytes[kRandomLetters] = {};
    // getrandom may fail or return fewer bytes without blocking; in either case the fallback
    // refills all six bytes.
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes))
        for (size_t i = 0; i < sizeof bytes; ++i) // no random source: the process and the clock
            bytes[i] = static_cast<uint8_t>((::getpid() * 31 + ::clock()) >> (i * 3));
    std::string text;
    for (uint8_t b : bytes)
        text += kLetters[b % (sizeof kLetters - 1)];
    return text;
}

// The names in the folder the descriptor holds.
std::vector<std::string> NamesIn(int folder) {
    std::vector<std::string> names;
    // Listing a fresh descriptor of the same folder lets closedir close it without closing the
    // caller's descriptor; any failure gives an empty list.
    const int list = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (list < 0)
        return names;
    DIR* dir = ::fdopendir(list);
    if (!dir) {
        ::close(list);
        return names;
    }
    while (const dirent* e = ::readdir(dir))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.emplace_back(e->d_name);
    ::closedir(dir);
    return names;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What is in the folder `fd`, then the folder itself where it still stands
// at `name` in `parent`. Nothing below is followed: a link goes as a name.
void RemoveFolder(int parent, const std::string& name, int fd) {
    for (const std::string& entry : NamesIn(fd))
        if (::unlinkat(fd, entry.c_str(), 0) != 0 && errno == EISDIR)
            ::unlinkat(fd, entry.c_str(), AT_REMOVEDIR); // only an empty one
    struct stat held {
    }, named{};
    // The name is unlinked only while it still names the held folder, so a folder that took that
    // name in the meantime stays.
    if (::fstat(fd, &held) == 0 &&
        ::fstatat(parent, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(held, named))
        ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

} // namespace

bool IsScratchFolderName(const std::string& name) {
    const size_t start = std::strlen(kStart);
    // A match is exactly 4 + 16 + 1 + 6 = 27 characters long; compare returns nonzero when the
    // start differs.
    if (name.size() != start + kHashDigits + 1 + kRandomLetters || name.compare(0, start, kStart))
        return false;
    for (size_t i = start; i < start + kHashDigits; ++i)
        if (!std::strchr("0123456789abcdef", name[i]))
            return false;
    if (name[start + kHashDigits] != '-')
        return false;
    for (size_t i = name.size() - kRandomLetters; i < name.size(); ++i)
        if (!std::strchr(kLetters, name[i]))
            return false;
    return true;
}

void RemoveLeftScratchFolders(int parent) {
    for (const std::string& name : NamesIn(parent)) {
        if (!IsScratchFolderName(name))
            continue;
        const int fd =
            ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // (st_mode & 077) == 0 requires no permission bits for group or others; with LOCK_NB a
        // folder someone holds a lock on fails the test at once instead of waiting.
        struct stat st {};
        // Another user's is theirs; a writer still at work holds its lock.
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            RemoveFolder(parent, name, fd);
        ::close(fd);
    }
}

ScratchFolder::~ScratchFolder() {
    Remove();
}

int ScratchFolder::Make(int parent, const std::string& prefix) {
    Remove();
    RemoveLeftScratchFolders(parent);
    int error = EEXIST;
    // Only a name clash leads to new letters; any other error returns at once, and eight clashes
    // in a row return EEXIST.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string name = prefix + RandomLetters();
        int fd = -1;
        error = MakePrivateFolderAt(parent, name, fd, true);
        if (error == EEXIST)
            continue;
        if (error != 0)
            return error;
        // Locked, and still standing where it was made: a clean-up that took
        // it for a gone writer's before the lock came has removed it.
        struct stat held {
        }, named{};
        // A link count of zero, or a different inode at the name, means a sweep got there first;
        // the descriptor is then closed and the attempt counts as a clash.
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && held.st_nlink > 0 &&
            ::fstatat(parent, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(held, named)) {
            // The parent is duplicated so that later removal still works after the caller closes
            // its descriptor; if the duplicate fails, the new folder is removed again.
            parent_ = ::fcntl(parent, F_DUPFD_CLOEXEC, 0);
            if (parent_ < 0) {
                error = errno;
                RemoveFolder(parent, name, fd);
                ::close(fd);
                return error;
            }
            fd_ = fd;
            name_ = name;
            return 0;
        }
        ::close(fd);
        error = EEXIST;
    }
    return error;
}

void ScratchFolder::Remove() {
    // Running Remove twice does nothing more the second time, since both descriptors are then -1;
    // closing fd_ lets this object's lock go, so later sweeps may take the folder.
    if (fd_ >= 0) {
        RemoveFolder(parent_, name_, fd_);
        ::close(fd_);
    }
    if (parent_ >= 0)
        ::close(parent_);
    fd_ = -1;
    parent_ = -1;
    name_.clear();
}

} // namespace qv
