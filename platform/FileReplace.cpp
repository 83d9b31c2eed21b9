#include "platform/FileReplace.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Fnv1a.h"
#include "platform/LinkWalk.h"

namespace qv {

namespace {

constexpr size_t kChunk = 64 * 1024;

} // namespace

// A save through a dangling link creates the file the link names.
int ResolveSymbolicLinks(const std::string& path, std::string& target) {
    LinkWalk walk = WalkLinks(path);
    target = walk.error == 0 ? std::move(walk.target) : path;
    return walk.error;
}

namespace {

// Permission bits that deny this user writing protect the file from being
// replaced, though the rename needs only the folder's. Root passes every
// permission check, so for root only a file without any write bit counts.
int WriteDenied(const std::string& target, const struct stat& st) {
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (::geteuid() == 0)
        return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 ? 0 : EACCES;
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0)
        return 0;
    return errno == ENOENT ? 0 : errno;
}

int Flush(const ReplaceOptions& options, int fd) {
    if (options.flush)
        return options.flush(fd);
    return ::fsync(fd) == 0 ? 0 : errno;
}

bool HasProcFds() {
    return ::access("/proc/self/fd", X_OK) == 0;
}

} // namespace

int ReplaceRefusal(const std::string& target) {
    std::string file;
    if (int err = ResolveSymbolicLinks(target, file))
        return err;
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0)
        return 0; // a missing file is made; other errors show at the rename
    return WriteDenied(file, st);
}

FileReplacement::FileReplacement(std::string target, ReplaceOptions options)
    : options_(std::move(options)) {
    // The temporary goes beside the file the links name: the rename cannot
    // cross file systems, and the links stay as they are.
    linkError_ = ResolveSymbolicLinks(target, target_);
    const size_t slash = target_.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
    folder_ = folder.empty() ? "." : folder;
    tempPath_ = folder + (options_.temporaryName.empty() ? TemporaryNameFor(target_)
                                                         : options_.temporaryName);
}

FileReplacement::~FileReplacement() {
    if (fd_ >= 0)
        ::close(fd_);
    if (named_)
        ::unlink(tempPath_.c_str());
}

int FileReplacement::Fail(int error) {
    if (error_ == 0)
        error_ = error;
    return error;
}

int FileReplacement::Create() {
    if (linkError_ != 0)
        return Fail(linkError_);
    if (int err = ReplaceRefusal(target_))
        return Fail(err);
    // The replaced file keeps its mode; a private one is private from the
    // first byte. A new file gets what the user's umask leaves.
    struct stat old {};
    replacing_ = ::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    oldMode_ = replacing_ ? old.st_mode & 07777 : 0;
    const mode_t mode = replacing_ ? oldMode_ & 0666 : 0666;
    if (options_.unnamedTemporary && HasProcFds()) {
        fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            Step(ReplaceStep::Created);
            return 0;
        }
        // Kernels without O_TMPFILE see a folder opened for writing.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return Fail(errno);
    }
    // Anything at the fixed name is a replacement's leftover; start afresh.
    if (int err = RemoveLeftover())
        return Fail(err);
    fd_ = ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd_ < 0)
        return Fail(errno);
    named_ = true;
    Step(ReplaceStep::Created);
    return 0;
}

int FileReplacement::Write(const void* data, size_t size) {
    if (error_ != 0)
        return error_;
    if (fd_ < 0)
        return Fail(EBADF);
    const auto* p = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, std::min(size, kChunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail(n == 0 ? EIO : errno);
        p += n;
        size -= static_cast<size_t>(n);
        Step(ReplaceStep::Wrote);
    }
    return 0;
}

int FileReplacement::Commit() {
    if (error_ != 0)
        return error_;
    if (fd_ < 0)
        return Fail(EBADF);
    // An owner that is not us cannot be given back, and the mode may not
    // be ours to set then: the file is still saved.
    if (replacing_ && ::fchmod(fd_, oldMode_) != 0 && errno != EPERM)
        return Fail(errno);
    if (options_.sync) {
        if (int err = Flush(options_, fd_))
            return Fail(err);
        Step(ReplaceStep::Synced);
    }
    if (!named_) {
        if (int err = RemoveLeftover())
            return Fail(err);
        char fdPath[32];
        std::snprintf(fdPath, sizeof fdPath, "/proc/self/fd/%d", fd_);
        if (::linkat(AT_FDCWD, fdPath, AT_FDCWD, tempPath_.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return Fail(errno);
        named_ = true;
        Step(ReplaceStep::Named);
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return Fail(errno);
    // The user may have protected the file while its new bytes came.
    int err = ReplaceRefusal(target_);
    if (err == 0 && ::rename(tempPath_.c_str(), target_.c_str()) != 0)
        err = errno;
    if (err != 0) {
        // Nothing of a failed replacement stays beside the target.
        ::unlink(tempPath_.c_str());
        named_ = false;
        return Fail(err);
    }
    named_ = false;
    Step(ReplaceStep::Replaced);
    return 0;
}

int FileReplacement::RemoveLeftover() {
    return ::unlink(tempPath_.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

void FileReplacement::Step(ReplaceStep step) {
    if (options_.onStep)
        options_.onStep(step);
}

std::string TemporaryNameFor(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const uint64_t hash = Fnv1a64(name.data(), name.size());
    char text[32];
    std::snprintf(text, sizeof text, ".qv-%016llx.tmp", static_cast<unsigned long long>(hash));
    return text;
}

ReplaceResult ReplaceFileContents(const std::string& path, const uint8_t* data, size_t size,
                                  const ReplaceOptions& options) {
    if (path.empty() || path.back() == '/')
        return {path.empty() ? ENOENT : EISDIR, false};
    FileReplacement r(path, options);
    if (int err = r.Create())
        return {err, false};
    if (int err = r.Write(data, size))
        return {err, true};
    if (int err = r.Commit())
        return {err, true};
    return {};
}

} // namespace qv
