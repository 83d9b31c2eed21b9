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

int MakePrivateFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return errno;
    return PrivateFolderRefusal(folder);
}

} // namespace qv
