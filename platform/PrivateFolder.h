// Folders the program keeps files of its own in: whether one can be used
// where it is meant to be, and one private to the user in a place others
// share (the temporary folder).
#pragma once
#include <string>

namespace qv {

// Whether the folder, made where it is missing, could take new files: 0;
// ENOTDIR where a file (or anything else that is no folder) stands at it or
// on the way to it; EACCES or EROFS where this user may not write there;
// another system error. Makes nothing.
int FolderUseRefusal(const std::string& folder);

// Whether the folder is the user's alone: 0 for a folder (not a symbolic
// link to one) that this user owns and nobody else may open; ENOENT where
// it is missing, ELOOP for a symbolic link, ENOTDIR for anything else that
// is no folder, EPERM for one someone else owns or others may open.
int PrivateFolderRefusal(const std::string& folder);

// Whether a folder may hold the user's own files: 0 for a folder (or a link
// to one) that this user owns and nobody else may write to; ENOENT where it
// is missing, ENOTDIR for anything else, EPERM for one someone else owns or
// others may write to.
int OwnFolderRefusal(const std::string& folder);

// Makes the folder, private to the user, where it is missing (its parent
// must exist), then checks it as PrivateFolderRefusal does.
int MakePrivateFolder(const std::string& folder);

} // namespace qv
