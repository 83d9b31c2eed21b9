// Why a file on this PC was not replaced, where what stands at its name
// tells it: something that is no file, or a file of another user. A save
// and a download of the unit's files say it alike.
#pragma once
#include <string>

namespace qv {

constexpr unsigned kStrNamedPipeNotFile = 47840;
constexpr unsigned kStrSpecialNotFile = 47841;
constexpr unsigned kStrOthersFile = 47842;
constexpr unsigned kStrOthersFileDenied = 47843;

// The reason for the failure err of a replacement of path (its links
// followed as a replacement follows them); empty where neither tells it.
std::wstring UnreplacedFileText(int err, const std::string& path);

} // namespace qv
