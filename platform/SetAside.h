// Keeping a file that must not be read or replaced aside under a new name
// beside it, never over another file: the profile over its size and a
// damaged recovery copy alike.
#pragma once
#include <string>

namespace qv {

struct WriteTarget;

// Renames file (the name itself, a link too) to the first free one of
// "<file><suffix>", "<file><suffix>.2", ... beside it, in the folder found
// once for both names; never replaces anything. The new name, or empty when
// no rename was possible.
std::string RenameAside(const std::string& file, const std::string& suffix);

// The same for the name a walk found, in the folder it was found in, so
// that the file renamed is the one looked at.
std::string RenameAsideAt(const WriteTarget& where, const std::string& suffix);

} // namespace qv
