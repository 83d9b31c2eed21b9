// The profile's troubles in the user's words: start-up's note on a profile
// too large to read, and why changes to the profile did not last.
#pragma once
#include <string>

#include "platform/ProfileStore.h"

namespace qv {

// Start-up's message when the profile was too large to read: the profile's
// path, then where the file is kept.
constexpr unsigned kMsgProfileTooLarge = 29120;

// The message of changes the profile did not take: what was not stored (an
// action's own text, or this one), a blank line, then the reason, each with
// the profile's path.
constexpr unsigned kMsgProfileNotStored = 47500;
constexpr unsigned kMsgProfileReadOnly = 47510;
constexpr unsigned kMsgProfileNotAFile = 47511;
constexpr unsigned kMsgProfileDiskFull = 47512;
constexpr unsigned kMsgProfileNotRead = 47513;
constexpr unsigned kMsgProfileWriteError = 47514; // then the system's text

// The reason a flush failed, in the interface language.
std::wstring ProfileFaultText(const ProfileFlush& flush);
// The whole message: `lead` says what was not stored, then the reason.
std::wstring ProfileNotStoredText(unsigned lead, const ProfileFlush& flush);

} // namespace qv
