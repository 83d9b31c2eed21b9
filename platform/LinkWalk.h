// Following symbolic links the way the kernel does with fs.protected_symlinks
// on, whatever the machine's own setting: a link another user put in a shared
// sticky folder (such as /tmp) is never followed, so nobody can make this
// user's writes land in a file of their choosing.
#pragma once
#include <string>
#include <sys/stat.h>

namespace qv {

// Whether this user may follow `link`, which stands in `folder`: always,
// unless others may write in the folder (a sticky one as the kernel's rule
// has it, and one shared with a group alike, where another user can plant
// a link as easily), and the link is owned by neither this user, nor the
// folder's owner, nor root.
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

// Where a write lands, found one name at a time from open folders, so that
// what was checked is what is written: each link on the way is looked at
// once, through a descriptor of the link itself, and followed only under
// MayFollowLink. Owns its descriptor.
class WriteTarget {
public:
    WriteTarget() = default;
    ~WriteTarget();
    WriteTarget(WriteTarget&& other) noexcept;
    WriteTarget& operator=(WriteTarget&& other) noexcept;
    WriteTarget(const WriteTarget&) = delete;
    WriteTarget& operator=(const WriteTarget&) = delete;

    // 0; EACCES for a refused link (refused); EXDEV for a link or ".." that
    // leads out of the folder to stay in; EISDIR where the path names a
    // folder; ELOOP, ENOENT or ENOTDIR for a folder on the way.
    int error = 0;
    bool refused = false;
    // The folder the last name stands in (an O_PATH descriptor), or -1.
    int folder = -1;
    // The last name: no link when the walk looked, missing for a new file.
    std::string name;
    // Folder and name as one path, for messages.
    std::string path;
};

// Follows the links in path as WalkLinks does. With `within` (a folder that
// path begins with, then a '/'), every name below it is opened relative to
// that folder's descriptor: the folders on the way to the last name must be
// real folders (ENOTDIR for a link), and a link or ".." that leads the last
// name out of the folder it stands in ends the walk with EXDEV; an absolute
// link counts as inside only where it names that folder or a place below. Without followLast the
// last name is taken as it is, whatever it is (a link, a folder).
WriteTarget FindWriteTarget(const std::string& path, const std::string& within = {},
                            bool followLast = true);

} // namespace qv
