/*
 * Adds the extension by looking at the last part of the path only, and lets a name that already
 * exists win over the extended one.
 */
#include "document/SettingsFileName.h"

#include <sys/stat.h>

namespace qv {

std::string WithSettingsExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    // For example, in "/a.b/plant" the last dot is at 2, before the name that starts at 5, so
    // ".qv" is added.
    if (dot != std::string::npos && dot > nameStart)
        return path;
    return path + ".qv";
}

std::string SettingsFileToOpen(const std::string& typed) {
    struct stat info {};
    // Any successful stat counts, including a folder.
    if (::stat(typed.c_str(), &info) == 0)
        return typed;
    return WithSettingsExtension(typed);
}

} // namespace qv
