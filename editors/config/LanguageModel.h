// The language pane's choices: the languages whose module lies beside the
// program and that the profile lists as installed.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ProfileStore.h"

namespace qv {

constexpr unsigned kMsgLanguageAtNextStart = 950;
// The chosen language did not reach the profile: the next start keeps the old one.
constexpr unsigned kMsgLanguageNotStored = 47501;
// Label strings of English, Japanese and simplified Chinese.
constexpr unsigned kStrLanguageNames[3] = {952, 951, 953};

// Size in bytes of a file of the program's folder by its name; 0 when missing.
using FolderFileSize = std::function<uint64_t(const std::string& fileName)>;

// The offered language indexes, in the order English, Japanese, Chinese.
std::vector<int> OfferedLanguages(const ProfileStore& profile, const FolderFileSize& sizeOf);

// The position in `offered` to select: the chosen language, else the running
// one, else the first; -1 when nothing is offered.
int LanguageSelection(const std::vector<int>& offered, int chosen, int running);

// OK stores a chosen language that differs from the profile's and writes the
// profile: nothing when there was nothing to store, else how the write went.
// A write that failed takes the choice back, so no later write of the
// profile stores it after the user was told it was not stored.
std::optional<ProfileFlush> StoreChosenLanguage(ProfileStore& profile, int chosen);

} // namespace qv
