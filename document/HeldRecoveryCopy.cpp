/*
 * Keeps a recovery copy open read-only under an exclusive, non-blocking flock, so the open
 * descriptor and its lock mark the copy as taken by this process, and remembers the path so the
 * copy can be deleted later. Hold opens and locks the copy. Remove unlinks it only while the name
 * still leads to the file it holds. Release closes the descriptor, which drops the lock, and
 * forgets the path. The destructor and move assignment also run Release, and a move leaves its
 * source empty.
 */
#include "document/HeldRecoveryCopy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qv {

namespace {

int OpenCopy(const std::string& path) {
    // O_NOFOLLOW refuses a symbolic link at the path, and O_NONBLOCK keeps the open from waiting
    // on a FIFO or device.
    return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

} // namespace

HeldRecoveryCopy::~HeldRecoveryCopy() {
    Release();
}

HeldRecoveryCopy::HeldRecoveryCopy(HeldRecoveryCopy&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {
    other.path_.clear();
}

HeldRecoveryCopy& HeldRecoveryCopy::operator=(HeldRecoveryCopy&& other) noexcept {
    if (this != &other) {
        Release();
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        other.path_.clear();
    }
    return *this;
}

bool HeldRecoveryCopy::Hold(const std::string& path) {
    // The earlier copy is let go first, so a failed Hold leaves the object holding nothing.
    Release();
    const int fd = OpenCopy(path);
    if (fd < 0)
        return false;
    // The lock goes with the process, however it ends.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    return true;
}

void HeldRecoveryCopy::Remove() {
    struct stat held {
    }, named{};
    // The device and inode of the held descriptor must match what the name points to now, with
    // lstat so a link at the name never matches; a different file put in its place is left alone.
    if (fd_ >= 0 && ::fstat(fd_, &held) == 0 && ::lstat(path_.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        ::unlink(path_.c_str());
    Release();
}

void HeldRecoveryCopy::Release() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    path_.clear();
}

} // namespace qv
