#include "platform/FileStamp.h"

#include <sys/stat.h>

namespace qv {

bool FileStamp::operator==(const FileStamp& o) const {
    return known == o.known && device == o.device && inode == o.inode && size == o.size &&
           modifiedSeconds == o.modifiedSeconds && modifiedNanoseconds == o.modifiedNanoseconds;
}

FileStamp StampOf(const struct stat& info) {
    FileStamp s;
    s.known = true;
    s.device = static_cast<uint64_t>(info.st_dev);
    s.inode = static_cast<uint64_t>(info.st_ino);
    s.size = static_cast<int64_t>(info.st_size);
    s.modifiedSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
    s.modifiedNanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
    return s;
}

FileStamp StampOfFile(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return {};
    return StampOf(info);
}

// Only a file that is there and differs counts: one that went away is simply
// written again, and a file that cannot be looked at shows its trouble when
// the save itself fails.
bool ChangedSince(const FileStamp& then, const std::string& path) {
    if (!then.known)
        return false;
    const FileStamp now = StampOfFile(path);
    return now.known && now != then;
}

} // namespace qv
