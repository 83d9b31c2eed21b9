/*
 * Checks the folders the program keeps its files in, and makes one private to the user.
 * FolderUseRefusal climbs from a missing path to the nearest existing folder and asks whether it
 * may be written and searched. The private and own checks share one owner-and-mode test and differ
 * in whether a link is looked through and which bits others may hold. MakePrivateFolder opens the
 * parent and hands off to MakePrivateFolderAt, which creates the folder and checks it through its
 * own descriptor.
 */
#include "platform/PrivateFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

int FolderUseRefusal(const std::string& folder) {
    std::string at = folder;
    while (at.size() > 1 && at.back() == '/')
        at.pop_back();
    for (;;) {
        struct stat st {};
        if (::stat(at.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return ENOTDIR;
            return ::faccessat(AT_FDCWD, at.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
        }
        // ENOTDIR: a file on the way; EACCES: a folder on the way is shut.
        if (errno != ENOENT)
            return errno;
        // The nearest folder that is there decides whether the rest can be made.
        const size_t slash = at.rfind('/');
        // Climbs one name up: "a/b" becomes "a", "/a" becomes "/", and a bare name becomes "." so
        // the working folder decides.
        if (slash == std::string::npos)
            at = ".";
        else
            at.erase(slash == 0 ? 1 : slash);
    }
}

namespace {

// A folder this user owns, where the bits `othersMay` give nobody else a way in.
int OwnedFolderRefusal(const struct stat& st, mode_t othersMay) {
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    // Owned by the effective user and none of othersMay set: 077 shuts group and others out
    // entirely, 022 only their write bits.
    if (st.st_uid != ::geteuid() || (st.st_mode & othersMay) != 0)
        return EPERM;
    return 0;
}

} // namespace

int PrivateFolderRefusal(const std::string& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return errno;
    if (S_ISLNK(st.st_mode))
        return ELOOP;
    return OwnedFolderRefusal(st, 077);
}

int OwnFolderRefusal(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return errno;
    return OwnedFolderRefusal(st, 022);
}

int MakePrivateFolderAt(int parent, const std::string& name, int& held, bool fresh) {
    held = -1;
    // Unless fresh, EEXIST falls through, so a folder already there is opened and checked just
    // like a new one.
    if (::mkdirat(parent, name.c_str(), 0700) != 0 && (fresh || errno != EEXIST))
        return errno;
    // Looked at through its own descriptor, never through a link.
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        // O_NOFOLLOW fails on a link; looking without following tells that case apart so it
        // reports ELOOP, as PrivateFolderRefusal does.
        return ::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)
                   ? ELOOP
                   : error;
    }
    struct stat st {};
    const int error = ::fstat(fd, &st) != 0 ? errno : OwnedFolderRefusal(st, 077);
    if (error != 0) {
        ::close(fd);
        return error;
    }
    held = fd;
    return 0;
}

int MakePrivateFolder(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const size_t slash = path.rfind('/');
    // The parent of "a" is ".", of "/a" is "/", and of "x/a" is "x"; with no slash, npos + 1 wraps
    // to 0 and the whole path is the name.
    const std::string parent = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const int in = ::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (in < 0)
        return errno;
    int held = -1;
    const int error = MakePrivateFolderAt(in, path.substr(slash + 1), held);
    if (held >= 0)
        ::close(held);
    ::close(in);
    return error;
}

} // namespace qv
