#include "platform/ProfileFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/LinkWalk.h"
#include "platform/RegularFile.h"
#include "platform/SetAside.h"

namespace qv {

namespace {

// Creates the folders of path's parent that are missing.
void MakeParentFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0777);
}

// What is at path, with a file over the limit renamed aside.
ProfileFileCheck Examine(const std::string& path, size_t maxSize) {
    ProfileFileCheck check;
    const RegularFile file(path);
    switch (file.Status()) {
    case RegularFileStatus::NotRegular:
        check.state = ProfileFileState::NotAFile;
        return check;
    case RegularFileStatus::CannotOpen:
        if (file.Error() == ENOENT)
            check.state = ProfileFileState::Missing;
        else if (file.Error() == EISDIR)
            check.state = ProfileFileState::NotAFile;
        else
            check.state = ProfileFileState::Unreadable;
        return check;
    case RegularFileStatus::Ok:
        break;
    }
    check.size = static_cast<unsigned long long>(file.Size());
    if (check.size <= maxSize) {
        check.state = ProfileFileState::Regular;
        return check;
    }
    // The file a link names goes aside, so the link stays and the next
    // write creates a fresh file through it.
    const WriteTarget where = FindWriteTarget(path);
    check.keptAs = RenameAsideAt(where, kTooLargeSuffix);
    if (check.keptAs.empty()) {
        check.state = ProfileFileState::KeptInPlace;
        check.keptAs = where.error == 0 ? where.path : path;
    } else {
        check.state = ProfileFileState::SetAside;
    }
    return check;
}

} // namespace

ProfileFileCheck CheckProfileFile(const std::string& path, size_t maxSize) {
    ProfileFileCheck check = Examine(path, maxSize);
    // A write killed between naming its temporary file and the rename left
    // it; the profile itself is whole.
    if (check.Writable())
        RemoveLeftoverTemporaries(path);
    return check;
}

int WriteProfileFile(const std::string& path, const std::string& text,
                     const ReplaceOptions& options) {
    const auto* data = reinterpret_cast<const uint8_t*>(text.data());
    ReplaceResult result = ReplaceFileContents(path, data, text.size(), options);
    if (result.error == ENOENT && !result.created) {
        // The first write of a first run: its folder does not exist yet.
        MakeParentFolders(path);
        result = ReplaceFileContents(path, data, text.size(), options);
    }
    return result.error;
}

ProfileFlush WriteProfile(const std::string& path, const ProfileFileCheck& opened,
                          const std::string& text, const ReplaceOptions& options) {
    ProfileFlush result;
    result.path = path;
    switch (opened.state) {
    case ProfileFileState::NotAFile:
        result.fault = ProfileFault::NotAFile;
        return result;
    case ProfileFileState::Unreadable:
    case ProfileFileState::KeptInPlace:
        result.fault = ProfileFault::NotRead;
        return result;
    default:
        break;
    }
    result.error = WriteProfileFile(path, text, options);
    result.fault = ProfileFaultOf(result.error);
    return result;
}

ProfileFault ProfileFaultOf(int error) {
    switch (error) {
    case 0:
        return ProfileFault::None;
    case EACCES:
    case EPERM:
    case EROFS:
        return ProfileFault::ReadOnly;
    case EISDIR:
        return ProfileFault::NotAFile;
    case ENOSPC:
    case EDQUOT:
        return ProfileFault::DiskFull;
    default:
        return ProfileFault::Other;
    }
}

} // namespace qv
