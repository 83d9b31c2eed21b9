// What start-up says about the places where a session's end keeps unsaved
// settings: only when the state folder cannot be used, and once, not at
// every start.
#pragma once
#include <string>

#include "document/RecoveryCopy.h"
#include "platform/ProfileStore.h"

namespace qv {

// Each: folder, reason, the folder that takes the copies instead.
constexpr unsigned kMsgRecoveryKeptInTemporary = 47454;
constexpr unsigned kMsgRecoveryKeptInState = 47476;
constexpr unsigned kMsgRecoveryKeptInRuntime = 47477;
constexpr unsigned kMsgRecoveryKeptNowhere = 47455; // folder, reason, spare, its reason
constexpr unsigned kStrFolderNotAFolder = 47456;
constexpr unsigned kStrFolderNotWritable = 47457;
constexpr unsigned kStrFolderNotPrivate = 47458;
constexpr unsigned kMsgRecoveryLostAtEnd = 47472; // reason
constexpr unsigned kStrDiskFullThere = 47473;
constexpr unsigned kMsgRecoveryKilledAtEnd = 47474; // the settings' file
constexpr unsigned kMsgRecoveryKilledAtEndUntitled = 47475;

// The reason a folder cannot be used, from the system error of its check.
std::wstring FolderRefusalText(int error);

// The notice for the places as they are now: empty when the state folder
// can be used, or when the same was said at an earlier start. The profile
// remembers what was said until the folder can be used again, so a problem
// that comes back, or another one, is said again. It names the first of the
// other places that takes the copies instead (the usual state folder before
// the spare one), and what becomes of copies there (KindOfRecoveryPlace); a
// spare folder is made here where it is needed, so the notice says whether
// it serves.
std::wstring RecoveryPlaceNotice(const RecoveryPlaces& places, ProfileStore& profile);

// What start-up says when the last session's end could not keep its unsaved
// settings: no place took them, or the program was killed while it wrote
// them (the file they belong to named). Empty when nothing was lost (or it
// was said already).
std::wstring LostAtEndNotice(const RecoveryPlaces& places);

} // namespace qv
