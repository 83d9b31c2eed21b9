// Folders the program keeps files of its own in: whether one can be used
// where it is meant to be, and one private to the user in a place others
// share (the temporary folder, a team's folder).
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

// Makes the folder `name` in the folder `parent` (a descriptor), private to
// the user, and holds it: `held` is a descriptor of that very folder, so
// whatever is renamed meanwhile, what goes into it goes there. Where it is
// there already it is taken as found, unless `fresh` asks for one made here
// (EEXIST). Then checked as PrivateFolderRefusal checks: 0, or its refusal
// (nothing is held then).
int MakePrivateFolderAt(int parent, const std::string& name, int& held, bool fresh = false);

// The same by path (its parent must exist); nothing stays held.
int MakePrivateFolder(const std::string& folder);

} // namespace qv
