// What tells whether a file on disk is still the one the document last read
// or wrote: the file's identity, size and times, and a hash of its bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct stat;

namespace qv {

struct FileStamp {
    bool known = false; // false: nothing was read or written yet
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    // The status change time: no program can set it back, as it can the
    // modification time.
    int64_t changedSeconds = 0;
    int64_t changedNanoseconds = 0;
    // The FNV-1a hash of the bytes read or written, where hashed: on a file
    // system whose clock ticks in whole seconds a rewrite can keep every time.
    bool hashed = false;
    uint64_t contentHash = 0;

    bool operator==(const FileStamp& other) const;
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

FileStamp StampOf(const struct stat& info);
// The stamp of the file the path names now (through symbolic links), without
// a hash; an unknown stamp when there is none or it cannot be read.
FileStamp StampOfFile(const std::string& path);
// The same, with the hash of the bytes just written there.
FileStamp StampOfWrittenFile(const std::string& path, const void* data, size_t size);

// Whether the file at path is no longer the one stamped `then`: another
// program, or a second copy of this one, wrote or replaced it. A file that is
// gone, or a stamp never taken, is no change. Where the stamp has a hash and
// the file can be read, the bytes decide what the times cannot: a rewrite
// that put its modification time back is a change, a mere change of mode is
// none.
bool ChangedSince(const FileStamp& then, const std::string& path);

} // namespace qv
