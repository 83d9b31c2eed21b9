#include "platform/FileStamp.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Fnv1a.h"

namespace qv {

namespace {

bool SameFileAndTime(const FileStamp& a, const FileStamp& b) {
    return a.known == b.known && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modifiedSeconds == b.modifiedSeconds && a.modifiedNanoseconds == b.modifiedNanoseconds;
}

// The hash of the whole file as it is now; false when it cannot be read, or
// it is no regular file (a FIFO put in its place is never opened for good).
bool HashOfFile(const std::string& path, uint64_t& hash) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    hash = kFnv1aStart;
    char buffer[64 * 1024];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        hash = Fnv1a64(buffer, static_cast<size_t>(n), hash);
    }
    ::close(fd);
    return ok;
}

} // namespace

bool FileStamp::operator==(const FileStamp& o) const {
    return SameFileAndTime(*this, o) && changedSeconds == o.changedSeconds &&
           changedNanoseconds == o.changedNanoseconds && hashed == o.hashed &&
           contentHash == o.contentHash;
}

FileStamp StampOf(const struct stat& info) {
    FileStamp s;
    s.known = true;
    s.device = static_cast<uint64_t>(info.st_dev);
    s.inode = static_cast<uint64_t>(info.st_ino);
    s.size = static_cast<int64_t>(info.st_size);
    s.modifiedSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
    s.modifiedNanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
    s.changedSeconds = static_cast<int64_t>(info.st_ctim.tv_sec);
    s.changedNanoseconds = static_cast<int64_t>(info.st_ctim.tv_nsec);
    return s;
}

FileStamp StampOfFile(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return {};
    return StampOf(info);
}

FileStamp StampOfWrittenFile(const std::string& path, const void* data, size_t size) {
    FileStamp s = StampOfFile(path);
    if (s.known) {
        s.hashed = true;
        s.contentHash = Fnv1a64(data, size);
    }
    return s;
}

// Only a file that is there and differs counts: one that went away is simply
// written again, and a file that cannot be looked at shows its trouble when
// the save itself fails.
bool ChangedSince(const FileStamp& then, const std::string& path) {
    if (!then.known)
        return false;
    const FileStamp now = StampOfFile(path);
    if (!now.known)
        return false;
    if (!SameFileAndTime(now, then))
        return true;
    uint64_t hash = 0;
    if (then.hashed && HashOfFile(path, hash))
        return hash != then.contentHash;
    return now.changedSeconds != then.changedSeconds ||
           now.changedNanoseconds != then.changedNanoseconds;
}

} // namespace qv
