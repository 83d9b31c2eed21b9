// Why a file on this PC was not replaced, where what stands at its name
// tells it: something that is no file, or a file of another user. A save
// and a download of the unit's files say it alike.
#pragma once
#include <string>

#include "platform/FileReplace.h"

namespace qv {

constexpr unsigned kStrNamedPipeNotFile = 47840;
constexpr unsigned kStrSpecialNotFile = 47841;
constexpr unsigned kStrOthersFile = 47842;
constexpr unsigned kStrOthersFileDenied = 47843;
constexpr unsigned kStrOthersFileInShared = 48300;
constexpr unsigned kStrOthersFileNotInPlace = 48301;
constexpr unsigned kStrNamedPlantedLink = 48450;
constexpr unsigned kStrNamedLinkLeavesFolder = 48451;
constexpr unsigned kStrNamedLinkGoesRound = 48452;

// The reason for the failure err of a replacement of path, from what the
// failed write met at the name (facts); empty where that tells nothing.
std::wstring UnreplacedFileText(int err, const ReplaceFacts& facts, const std::string& path);

// Why a walk stopped at a link, naming the link it met (and, for one
// another user planted, its owner): refused, leading out of its folder, or
// round. Empty where the failure was not at a link.
std::wstring LinkRefusalText(int err, const ReplaceFacts& facts);

} // namespace qv
