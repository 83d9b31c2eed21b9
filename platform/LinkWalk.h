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
    // For the message of a walk that failed, as the walk met them: the last
    // link looked at (the one refused, or that led out of the folder to
    // stay in or round) and its owner.
    std::string link;
    uid_t linkOwner = 0;
    // What stood at the last name, where the walk looked at it (not for a
    // name taken as it is, nor a missing one).
    bool looked = false;
    struct stat stood {};
};

// Follows every link in path, each under MayFollowLink. With `within` (a
// folder that path begins with, then a '/'), the folder's own names are
// walked first under the same rule (a link another user put on its way is
// refused with EACCES), and every name below it is opened relative to that
// folder's descriptor: the folders on the way to the last name must be real
// folders (ENOTDIR for a link), and a link or ".." that leads the last name
// out of the folder it stands in ends the walk with EXDEV; an absolute link
// counts as inside only where it names that folder or a place below.
// Without followLast the last name is taken as it is, whatever it is (a
// link, a folder).
WriteTarget FindWriteTarget(const std::string& path, const std::string& within = {},
                            bool followLast = true);

// The folder a user chose to write into, every name of its path walked
// under the same rule for links: folder is that folder, path the folder as
// given; ENOTDIR where it is no folder.
WriteTarget OpenChosenFolder(const std::string& folder);

} // namespace qv
