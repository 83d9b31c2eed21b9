#include "platform/FileReplace.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "platform/Fnv1a.h"
#include "platform/LinkWalk.h"

namespace qv {

namespace {

constexpr size_t kChunk = 64 * 1024;
constexpr size_t kRandomDigits = 16;
constexpr const char* kTemporarySuffix = ".tmp";

// The kernel's rule for protected regular files, whatever the machine's own
// setting: in a sticky folder others may write to, another user's file is
// never written, unless the folder's owner owns it.
bool OthersFileInShared(const struct stat& folder, const struct stat& file) {
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & (S_IWOTH | S_IWGRP)) != 0 &&
           file.st_uid != ::geteuid() && file.st_uid != folder.st_uid;
}

// Permission bits that deny this user writing protect the file from being
// replaced, though the rename needs only the folder's. Root passes every
// permission check, so for root only a file without any write bit counts.
// Anything that is no regular file is never replaced.
int WriteDenied(int folder, const std::string& name, const struct stat& st, ReplaceFacts& facts) {
    facts.looked = true;
    facts.stood = st;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return ENOTSUP;
    int err = 0;
    if (::geteuid() == 0)
        err = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 ? 0 : EACCES;
    else if (::faccessat(folder, name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        err = errno == ENOENT ? 0 : errno;
    facts.protectedBits = err == EACCES;
    if (err != 0)
        return err;
    struct stat in {};
    if (::fstat(folder, &in) != 0)
        return errno;
    facts.othersInShared = OthersFileInShared(in, st);
    return facts.othersInShared ? EACCES : 0;
}

// What stands at the name now, without following it: 0 and st, ENOENT, or
// another error. A link that appeared there since the walk is no file to
// keep: the rename replaces it.
int LookAt(int folder, const std::string& name, struct stat& st) {
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    return S_ISLNK(st.st_mode) ? ENOENT : 0;
}

int Flush(const ReplaceOptions& options, int fd) {
    if (options.flush)
        return options.flush(fd);
    return ::fsync(fd) == 0 ? 0 : errno;
}

bool HasProcFds() {
    return ::access("/proc/self/fd", X_OK) == 0;
}

std::string ProcPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// The rights a new file of this user gets.
mode_t NewFileMode() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "Umask:") == 0)
            return 0666 & ~static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string RandomDigits() {
    uint8_t bytes[kRandomDigits / 2];
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    if (got < sizeof bytes) // no random source: the process and the clock
        for (size_t i = 0; i < sizeof bytes; ++i)
            bytes[i] = static_cast<uint8_t>((::getpid() ^ (clock() << 3)) >> (i % 4 * 8));
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        text += kHex[b >> 4];
        text += kHex[b & 15];
    }
    return text;
}

std::string LastName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The names of a file's extended attributes (the ACL among them).
int ListAttributes(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    for (;;) {
        const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? 0 : errno;
        std::vector<char> list(static_cast<size_t>(size) + 1);
        const ssize_t n = ::listxattr(path.c_str(), list.data(), list.size());
        if (n < 0 && errno == ERANGE)
            continue; // grew meanwhile
        if (n < 0)
            return errno;
        for (size_t at = 0; at < static_cast<size_t>(n);) {
            const std::string name(list.data() + at);
            if (!name.empty())
                names.push_back(name);
            at += name.size() + 1;
        }
        return 0;
    }
}

int ReadAttribute(const std::string& path, const std::string& name, std::vector<char>& value) {
    for (;;) {
        const ssize_t size = ::getxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (size < 0)
            return errno;
        value.resize(static_cast<size_t>(size));
        const ssize_t n = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (n < 0 && errno == ERANGE)
            continue;
        if (n < 0)
            return errno;
        value.resize(static_cast<size_t>(n));
        return 0;
    }
}

// This user's temporaries of target in the folder that a replacement killed
// midway left; another's, in a folder shared with them, are theirs.
void RemoveLeftoversIn(int folder, const std::string& target) {
    const int list = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (list < 0)
        return;
    DIR* dir = ::fdopendir(list);
    if (!dir) {
        ::close(list);
        return;
    }
    std::vector<std::string> leftovers;
    while (const dirent* e = ::readdir(dir)) {
        struct stat st {};
        if (IsTemporaryNameFor(e->d_name, target) &&
            ::fstatat(folder, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_uid == ::geteuid())
            leftovers.emplace_back(e->d_name);
    }
    ::closedir(dir);
    for (const std::string& name : leftovers)
        ::unlinkat(folder, name.c_str(), 0);
}

} // namespace

ReplaceFacts FactsOfWalk(const WriteTarget& where) {
    ReplaceFacts facts;
    facts.path = where.path;
    facts.refusedLink = where.refused;
    facts.link = where.link;
    facts.linkOwner = where.linkOwner;
    facts.looked = where.looked;
    facts.stood = where.stood;
    return facts;
}

FileReplacement::FileReplacement(std::string target, ReplaceOptions options)
    : options_(std::move(options)) {
    // The links are followed once, here: the temporary goes beside the file
    // they name (the rename cannot cross file systems, and the links stay),
    // and that folder is held open, so what they become meanwhile changes
    // nothing.
    WriteTarget where = FindWriteTarget(target, options_.within);
    linkError_ = where.error;
    target_ = where.error == 0 ? where.path : target;
    facts_ = FactsOfWalk(where);
    if (facts_.path.empty())
        facts_.path = target;
    folder_ = where.folder;
    where.folder = -1;
    name_ = where.name;
}

FileReplacement::~FileReplacement() {
    if (fd_ >= 0)
        ::close(fd_);
    if (named_)
        ::unlinkat(folder_, tempName_.c_str(), 0);
    if (folder_ >= 0)
        ::close(folder_);
}

int FileReplacement::Fail(int error) {
    if (error_ == 0)
        error_ = error;
    return error;
}

int FileReplacement::Create() {
    if (linkError_ != 0)
        return Fail(linkError_);
    struct stat old {};
    const int look = LookAt(folder_, name_, old);
    if (look != 0 && look != ENOENT)
        return Fail(look);
    replacing_ = look == 0;
    if (replacing_)
        if (int err = WriteDenied(folder_, name_, old, facts_))
            return Fail(err);
    // Private from the first byte: the final rights come with Commit.
    if (options_.unnamedTemporary && HasProcFds()) {
        fd_ = ::openat(folder_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            Step(ReplaceStep::Created);
            return 0;
        }
        // Kernels without O_TMPFILE see a folder opened for writing.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return Fail(errno);
    }
    if (options_.temporaryName.empty()) {
        RemoveLeftoversIn(folder_, target_);
    } else if (::unlinkat(folder_, options_.temporaryName.c_str(), 0) != 0 && errno != ENOENT) {
        return Fail(errno);
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        tempName_ = options_.temporaryName.empty()
                        ? TemporaryPrefixFor(target_) + RandomDigits() + kTemporarySuffix
                        : options_.temporaryName;
        fd_ = ::openat(folder_, tempName_.c_str(),
                       O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ >= 0 || errno != EEXIST || !options_.temporaryName.empty())
            break;
    }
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

// The owner, group, extended attributes and mode of the old file onto the
// temporary; inPlace where this user cannot give it all of them.
int FileReplacement::KeepAttributes(const struct stat& old, bool& inPlace) {
    struct stat own {};
    if (::fstat(fd_, &own) != 0)
        return errno;
    // EINVAL: an owner this user namespace has no number for, as good as
    // one this user may not give.
    if ((own.st_uid != old.st_uid || own.st_gid != old.st_gid) &&
        ::fchown(fd_, old.st_uid, old.st_gid) != 0) {
        if (errno != EPERM && errno != EINVAL)
            return errno;
        inPlace = true;
        return 0;
    }
    // The old file is looked at through a descriptor of its own, so its
    // attributes are read whatever its permission bits say.
    const int file = ::openat(folder_, name_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
        return errno;
    struct stat again {};
    std::vector<std::string> names, present;
    int err = ::fstat(file, &again) != 0 ? errno : 0;
    if (err == 0 && (again.st_ino != old.st_ino || again.st_dev != old.st_dev))
        err = EAGAIN; // replaced meanwhile
    if (err == 0)
        err = ListAttributes(ProcPath(file), names);
    if (err == 0)
        err = ListAttributes(ProcPath(fd_), present);
    std::vector<char> value;
    for (const std::string& name : names) {
        if (err != 0)
            break;
        err = ReadAttribute(ProcPath(file), name, value);
        if (err == ENODATA) { // removed meanwhile
            err = 0;
            continue;
        }
        if (err == 0 && ::fsetxattr(fd_, name.c_str(), value.data(), value.size(), 0) != 0)
            err = errno;
    }
    // What the folder's defaults gave the temporary and the old file lacks.
    for (const std::string& name : present) {
        if (err != 0)
            break;
        if (std::find(names.begin(), names.end(), name) == names.end() &&
            ::fremovexattr(fd_, name.c_str()) != 0 && errno != ENODATA)
            err = errno;
    }
    ::close(file);
    if (err == EPERM || err == EACCES || err == ENOTSUP) {
        inPlace = true;
        return 0;
    }
    if (err != 0)
        return err;
    return ::fchmod(fd_, old.st_mode & 07777) == 0 ? 0 : errno;
}

// The new bytes over the old file itself, which keeps all it has: only
// once they are all in the temporary, each write checked, then cut to their
// length and flushed. touched: the old bytes may be gone.
int FileReplacement::WriteInPlace(const struct stat& old, bool& touched) {
    touched = false;
    const int out =
        ::openat(folder_, name_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (out < 0)
        return errno;
    struct stat st {};
    int err = ::fstat(out, &st) != 0 ? errno : 0;
    if (err == 0 && (!S_ISREG(st.st_mode) || st.st_ino != old.st_ino || st.st_dev != old.st_dev))
        err = EAGAIN; // replaced meanwhile: not the file that was checked
    // The room is taken first: a full disk leaves the old bytes whole.
    struct stat fresh {};
    if (err == 0 && ::fstat(fd_, &fresh) != 0)
        err = errno;
    // The size stays: until the first byte goes, the old file is whole.
    if (err == 0 && fresh.st_size > 0 &&
        ::fallocate(out, FALLOC_FL_KEEP_SIZE, 0, fresh.st_size) != 0 && errno != EOPNOTSUPP)
        err = errno;
    std::vector<uint8_t> chunk(kChunk);
    off_t at = 0;
    while (err == 0) {
        const ssize_t n = ::pread(fd_, chunk.data(), chunk.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            err = errno;
        if (n <= 0)
            break;
        touched = true;
        for (ssize_t done = 0; err == 0 && done < n;) {
            const ssize_t w =
                ::pwrite(out, chunk.data() + done, static_cast<size_t>(n - done), at + done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                err = w == 0 ? EIO : errno;
            else
                done += w;
        }
        at += n;
        if (err == 0)
            Step(ReplaceStep::WroteInPlace);
    }
    touched = touched || err == 0;
    if (err == 0 && ::ftruncate(out, at) != 0)
        err = errno;
    if (err == 0)
        err = ::fsync(out) == 0 ? 0 : errno;
    if (err == 0 && ::fstat(out, &written_) != 0)
        err = errno;
    if (::close(out) != 0 && err == 0)
        err = errno;
    return err;
}

// A kill while the old file is written over would leave it torn: the new
// bytes are kept whole elsewhere first, and that copy goes once they are on
// disk. Without a place for them the file is left as it is.
int FileReplacement::CommitInPlace(const struct stat& old) {
    if (!options_.keepInPlaceCopy) {
        facts_.ownerNotKept = true;
        return EPERM;
    }
    if (int err = options_.keepInPlaceCopy())
        return err;
    Step(ReplaceStep::KeptCopy);
    bool touched = false;
    const int err = WriteInPlace(old, touched);
    // A write that failed midway keeps the copy: the file may be torn.
    if ((err == 0 || !touched) && options_.dropInPlaceCopy)
        options_.dropInPlaceCopy();
    if (err != 0)
        return err;
    Step(ReplaceStep::Synced);
    Step(ReplaceStep::Replaced);
    return 0;
}

int FileReplacement::Commit() {
    if (error_ != 0)
        return error_;
    if (fd_ < 0)
        return Fail(EBADF);
    const int err = Finish();
    if (err != 0) {
        // Nothing of a failed replacement stays beside the target.
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        if (named_)
            ::unlinkat(folder_, tempName_.c_str(), 0);
        named_ = false;
    }
    return err;
}

int FileReplacement::Finish() {
    // The user may have protected the file while its new bytes came.
    struct stat old {};
    const int look = LookAt(folder_, name_, old);
    if (look != 0 && look != ENOENT)
        return Fail(look);
    if (look == 0)
        if (int err = WriteDenied(folder_, name_, old, facts_))
            return Fail(err);
    bool inPlace = false;
    if (look == 0) {
        if (int err = KeepAttributes(old, inPlace))
            return Fail(err);
    } else if (::fchmod(fd_, NewFileMode()) != 0) {
        return Fail(errno);
    }
    if (inPlace) {
        if (int err = CommitInPlace(old))
            return Fail(err);
        return 0; // the temporary goes with the replacement
    }
    if (options_.sync) {
        if (int err = Flush(options_, fd_))
            return Fail(err);
        Step(ReplaceStep::Synced);
    }
    if (!named_) {
        if (int err = NameTemporary())
            return Fail(err);
        Step(ReplaceStep::Named);
    }
    const int fd = fd_;
    fd_ = -1;
    // The file is looked at once it has the name, through a descriptor: the
    // rename changes its status time.
    const int seen = ::dup(fd);
    if (::close(fd) != 0) {
        const int err = errno;
        ::close(seen);
        return Fail(err);
    }
    if (::renameat(folder_, tempName_.c_str(), folder_, name_.c_str()) != 0) {
        const int err = errno;
        ::close(seen);
        return Fail(err);
    }
    named_ = false;
    if (seen >= 0) {
        ::fstat(seen, &written_);
        ::close(seen);
    }
    Step(ReplaceStep::Replaced);
    return 0;
}

int FileReplacement::NameTemporary() {
    if (options_.temporaryName.empty())
        RemoveLeftoversIn(folder_, target_);
    else if (::unlinkat(folder_, options_.temporaryName.c_str(), 0) != 0 && errno != ENOENT)
        return errno;
    for (int attempt = 0; attempt < 8; ++attempt) {
        tempName_ = options_.temporaryName.empty()
                        ? TemporaryPrefixFor(target_) + RandomDigits() + kTemporarySuffix
                        : options_.temporaryName;
        if (::linkat(AT_FDCWD, ProcPath(fd_).c_str(), folder_, tempName_.c_str(),
                     AT_SYMLINK_FOLLOW) == 0) {
            named_ = true;
            return 0;
        }
        if (errno != EEXIST || !options_.temporaryName.empty())
            break;
    }
    return errno;
}

void FileReplacement::Step(ReplaceStep step) {
    if (options_.onStep)
        options_.onStep(step);
}

std::string TemporaryPrefixFor(const std::string& target) {
    const std::string name = LastName(target);
    const uint64_t hash = Fnv1a64(name.data(), name.size());
    char text[32];
    std::snprintf(text, sizeof text, ".qv-%016llx-", static_cast<unsigned long long>(hash));
    return text;
}

bool IsTemporaryNameFor(const std::string& name, const std::string& target) {
    const std::string prefix = TemporaryPrefixFor(target);
    const size_t suffix = std::strlen(kTemporarySuffix);
    if (name.size() != prefix.size() + kRandomDigits + suffix ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix, suffix, kTemporarySuffix) != 0)
        return false;
    return std::all_of(name.begin() + static_cast<long>(prefix.size()),
                       name.end() - static_cast<long>(suffix),
                       [](char c) { return std::strchr("0123456789abcdef", c) && c != 0; });
}

void RemoveLeftoverTemporaries(const std::string& target) {
    const WriteTarget where = FindWriteTarget(target);
    if (where.error == 0)
        RemoveLeftoversIn(where.folder, where.path);
}

ReplaceResult ReplaceFileContents(const std::string& path, const uint8_t* data, size_t size,
                                  const ReplaceOptions& options) {
    if (path.empty() || path.back() == '/')
        return {path.empty() ? ENOENT : EISDIR, false, {}, {}};
    FileReplacement r(path, options);
    ReplaceResult result;
    result.error = r.Create();
    if (result.error == 0) {
        result.error = r.Write(data, size);
        if (result.error == 0)
            result.error = r.Commit();
        result.created = result.error != 0;
    }
    result.facts = r.Facts();
    result.written = r.Written();
    return result;
}

} // namespace qv
