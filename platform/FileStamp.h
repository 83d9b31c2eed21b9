// What tells whether a file on disk is still the one the document last read
// or wrote: the file's identity, size and modification time.
#pragma once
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

    bool operator==(const FileStamp& other) const;
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

FileStamp StampOf(const struct stat& info);
// The stamp of the file the path names now (through symbolic links); an
// unknown stamp when there is none or it cannot be read.
FileStamp StampOfFile(const std::string& path);

// Whether the file at path is no longer the one stamped `then`: another
// program, or a second copy of this one, wrote or replaced it. A file that is
// gone, or a stamp never taken, is no change.
bool ChangedSince(const FileStamp& then, const std::string& path);

} // namespace qv
