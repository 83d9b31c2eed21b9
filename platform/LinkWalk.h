// Following symbolic links the way the kernel does with fs.protected_symlinks
// on, whatever the machine's own setting: a link another user put in a shared
// sticky folder (such as /tmp) is never followed, so nobody can make this
// user's writes land in a file of their choosing.
#pragma once
#include <string>
#include <sys/stat.h>

namespace qv {

// Whether this user may follow `link`, which stands in `folder`: always,
// unless the folder is sticky and others may write in it, and the link is
// owned by neither this user nor the folder's owner.
bool MayFollowLink(const struct stat& link, const struct stat& folder);

struct LinkWalk {
    int error = 0;        // 0, ELOOP, ENAMETOOLONG, or EACCES for a refused link
    bool refused = false; // a link stood on the way that may not be followed
    // The path with every link followed and "." and ".." taken out; its last
    // part may be missing (a dangling link names the file to make).
    std::string target;
};

// Follows every link in path, each under MayFollowLink. A part that cannot
// be looked at ends the walk with the path as written from there on: its
// error shows where the file is opened.
LinkWalk WalkLinks(const std::string& path);

// Whether the file at path, its links followed, lies in `folder` or below it
// (both as WalkLinks gives them). A walk that fails counts as staying: the
// write then fails with its own error.
bool LinksStayInFolder(const std::string& folder, const std::string& path);

} // namespace qv
