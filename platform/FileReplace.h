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

// Points a replacement passes, in order; Wrote once per chunk written.
enum class ReplaceStep { Created, Wrote, Synced, Named, Replaced };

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
    // The temporary's name beside the target; empty is TemporaryNameFor.
    // A writer that must tell its own leftovers from another's names them.
    std::string temporaryName;
};

struct ReplaceResult {
    int error = 0;        // 0, or the system error of the failed step
    bool created = false; // the temporary file existed when it failed
};

// Replaces the file at path (through any symbolic links the kernel's rule
// for protected links lets this user follow, even a dangling last one: the
// links stay; another is refused with EACCES) with size bytes of data. The replaced file keeps
// its mode. A file
// whose permission bits deny this user writing is not replaced (EACCES), even
// where the folder would allow it; root is refused only a file without any
// write bit.
ReplaceResult ReplaceFileContents(const std::string& path, const uint8_t* data, size_t size,
                                  const ReplaceOptions& options = {});

// Whether the file that target names (through symbolic links, as a
// replacement follows them) may be replaced: 0 when it is missing, or when
// its permission bits let this user write it (root: it has any write bit);
// EACCES for a file the user protected, EISDIR for a folder, or the error
// of following the links (ELOOP, ...).
int ReplaceRefusal(const std::string& target);

// The file path names, following its symbolic links (WalkLinks) even when
// the last one dangles: 0, or the system error (ELOOP, ENAMETOOLONG, EACCES
// for a link that may not be followed, ...).
int ResolveSymbolicLinks(const std::string& path, std::string& target);

// One replacement written in pieces. The file `target` names is replaced
// through symbolic links, as a whole replacement is, so the links stay; a
// link that cannot be followed fails Create with its error. A new file gets
// the rights any new file of this user gets. A file the user protected
// (ReplaceRefusal) is never replaced: Create refuses it, and so does Commit
// when it was protected meanwhile. Until Commit nothing is seen under a name
// (with an unnamed temporary), and a replacement that fails or is dropped
// removes what it made.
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
    // Gives the file the replaced file's mode, flushes it when the options
    // say so, and moves it over the target.
    int Commit();
    // The temporary exists (created and not yet moved or removed).
    bool Created() const { return fd_ >= 0 || named_; }
    // The first failure, 0 while none.
    int Error() const { return error_; }
    // The file replaced: the target with its symbolic links followed.
    const std::string& Target() const { return target_; }

private:
    int Fail(int error);
    int RemoveLeftover();
    void Step(ReplaceStep step);

    std::string target_;
    int linkError_ = 0; // following target's symbolic links failed
    ReplaceOptions options_;
    std::string folder_;
    std::string tempPath_;
    int fd_ = -1;
    int error_ = 0;
    bool named_ = false;     // the temporary has a name that must not stay behind
    bool replacing_ = false; // a file stood at the target when Create ran
    mode_t oldMode_ = 0;
};

// The name of the temporary file beside target: fixed for a target, so a
// replacement killed midway leaves at most one that the next one removes;
// short, so any name the file system takes can be replaced.
std::string TemporaryNameFor(const std::string& target);

} // namespace qv
