// The settings file a name typed into the file dialog stands for.
#pragma once
#include <string>

namespace qv {

// ".qv" added to a name whose last part has no extension. A dot that begins
// the name starts no extension (".plant" becomes ".plant.qv").
std::string WithSettingsExtension(const std::string& path);

// The file Open takes for the name as typed: that name when something is
// there, so a settings file without the extension opens; otherwise the name
// with the extension the save would have given it.
std::string SettingsFileToOpen(const std::string& typed);

} // namespace qv
