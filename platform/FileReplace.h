// Replacing a file's whole content so that it is never seen half written: the
// bytes go to a temporary file in the target's folder, which replaces the
// target only once every byte is on disk. The settings save and the unit
// file browser's downloads share it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace qv {

struct WriteTarget;

// Points a replacement passes, in order; Wrote once per chunk written.
// Written over in place instead: Created, Wrote..., KeptCopy, WroteInPlace
// once per chunk, Synced, Replaced.
enum class ReplaceStep { Created, Wrote, Synced, Named, Replaced, KeptCopy, WroteInPlace };

struct ReplaceOptions {
    // An unnamed temporary (O_TMPFILE) where the file system has it; false
    // takes the named temporary that is otherwise the fallback.
    bool unnamedTemporary = true;
    // Flushes the bytes to the disk before the file takes the target's name.
    bool sync = true;
    // The flush of the temporary's descriptor: 0 or the system error; empty
    // is fsync. Tests see through it that the flush ran, and when.
    std::function<int(int fd)> flush;
    // Called at each step; tests stop or kill the process there.
    std::function<void(ReplaceStep)> onStep;
    // The temporary's name beside the target, for a writer in a folder of
    // its own that must tell its own leftovers from another's; empty is a
    // name nobody can guess (TemporaryPrefixFor, then random digits).
    std::string temporaryName;
    // A folder the target must stay in (the target's path begins with it):
    // every name below it is opened relative to it, the folders on the way
    // are never links (ENOTDIR), and a link that leads the last name out of
    // the folder it stands in is refused with EXDEV. Empty: links go where
    // the rule for protected links lets them.
    std::string within;
    // Where the old file's owner cannot be kept, its bytes are written over
    // in place, which a kill can tear. keepInPlaceCopy keeps the new bytes
    // whole elsewhere first, with a note that says where they were going (0,
    // or the error that leaves the file as it is); dropInPlaceCopy removes
    // both once the file is synced. Without it no file is written in place:
    // EPERM, and the facts say the owner could not be kept.
    std::function<int()> keepInPlaceCopy;
    std::function<void()> dropInPlaceCopy;
};

// What a write met where it failed, carried out of the walk and the looks
// that refused it, so that the message tells of that very file.
struct ReplaceFacts {
    std::string path; // the file meant, its links followed as far as they went
    // A link another user put on the way, not followed; or, for a walk that
    // led out of its folder or round, the last link it looked at.
    bool refusedLink = false;
    std::string link;
    uid_t linkOwner = 0;
    // What stood at the name when it was refused.
    bool looked = false;
    struct stat stood {};
    bool protectedBits = false;  // its permission bits deny this user writing
    bool othersInShared = false; // another's file in a sticky folder others may write
    bool ownerNotKept = false;   // another's file that could only be written in place
};

// What a walk that found (or failed to find) a write's target met.
ReplaceFacts FactsOfWalk(const WriteTarget& where);

struct ReplaceResult {
    int error = 0;        // 0, or the system error of the failed step
    bool created = false; // the temporary file existed when it failed
    ReplaceFacts facts;
    // The file as written, looked at through its own descriptor once it had
    // the name: its stamp needs no second look by path.
    struct stat written {};
};

// Replaces the file at path (through any symbolic links the kernel's rule
// for protected links lets this user follow, even a dangling last one: the
// links stay; another is refused with EACCES) with size bytes of data. The
// replaced file keeps its mode, owner, group and extended attributes (its
// ACL too, and no attribute a folder's default ACL would add); where this
// user cannot give the new file its owner, the old one is written over in
// place instead, once the new bytes are all on disk and kept elsewhere
// (keepInPlaceCopy; without it EPERM). A file whose permission bits deny
// this user writing is not replaced (EACCES), even where the folder would
// allow it; root is refused only a file without any write bit. In a sticky
// folder others may write to, a file another user owns never receives the
// bytes (EACCES), as the kernel's rule for protected regular files has it,
// unless the folder's owner owns it. Anything else that is no regular file
// (a FIFO, a device) is never replaced (ENOTSUP).
ReplaceResult ReplaceFileContents(const std::string& path, const uint8_t* data, size_t size,
                                  const ReplaceOptions& options = {});

// One replacement written in pieces. The file `target` names is replaced
// through symbolic links, as a whole replacement is, so the links stay; a
// link that cannot be followed fails Create with its error. The links are
// followed once, when the replacement is made: the file written is the one
// they led to then, whatever they become meanwhile. A new file gets the
// rights any new file of this user gets. A file whose permission bits deny
// this user writing is never replaced: Create refuses it, and so does Commit
// when it was protected meanwhile. The temporary is this user's alone
// (0600) until Commit gives it the final rights; until Commit nothing is
// seen under a name (with an unnamed temporary), and a replacement that
// fails or is dropped removes what it made.
class FileReplacement {
public:
    FileReplacement(std::string target, ReplaceOptions options = {});
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Makes the temporary file; 0 or the system error (EACCES for a
    // protected target).
    int Create();
    // 0 or the system error; nothing more is written after a failure.
    int Write(const void* data, size_t size);
    // Gives the file the replaced file's owner, group, mode and extended
    // attributes, flushes it when the options say so, and moves it over the
    // target; or, where the owner cannot be kept, writes the bytes over the
    // old file in place and flushes them.
    int Commit();
    // The temporary exists (created and not yet moved or removed).
    bool Created() const { return fd_ >= 0 || named_; }
    // The first failure, 0 while none.
    int Error() const { return error_; }
    // The file replaced: the target with its symbolic links followed.
    const std::string& Target() const { return target_; }
    // The folder it stands in, as the walk found it (a descriptor; -1 where
    // the walk failed).
    int Folder() const { return folder_; }
    // What the failure met (empty while none).
    const ReplaceFacts& Facts() const { return facts_; }
    // After a Commit that succeeded: the file as written, from its own
    // descriptor.
    const struct stat& Written() const { return written_; }

private:
    int Fail(int error);
    int Finish();
    int NameTemporary();
    int KeepAttributes(const struct stat& old, bool& inPlace);
    int WriteInPlace(const struct stat& old, bool& touched);
    int CommitInPlace(const struct stat& old);
    void Step(ReplaceStep step);

    std::string target_;
    int linkError_ = 0; // following target's symbolic links failed
    ReplaceOptions options_;
    int folder_ = -1;  // the folder the target's last name stands in
    std::string name_; // that name
    std::string tempName_;
    int fd_ = -1;
    int error_ = 0;
    bool named_ = false;     // the temporary has a name that must not stay behind
    bool replacing_ = false; // a file stood at the target when Create ran
    ReplaceFacts facts_;
    struct stat written_ {};
};

// The start of the name of every temporary file beside target; a random
// part and ".tmp" follow. Short, so any name the file system takes can be
// replaced.
std::string TemporaryPrefixFor(const std::string& target);
// Whether name is one of target's temporaries.
bool IsTemporaryNameFor(const std::string& name, const std::string& target);
// Removes the temporaries of this user that replacements of target (its
// links followed) killed midway left beside it; others' are left alone.
void RemoveLeftoverTemporaries(const std::string& target);

} // namespace qv
