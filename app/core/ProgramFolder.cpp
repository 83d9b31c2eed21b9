/*
 * Takes the running program's folder from the /proc/self/exe link, cut at its last slash; readlink
 * adds no terminator, so only its n bytes are used.
 */
#include "app/core/ProgramFolder.h"

#include <climits>
#include <unistd.h>
#include <vector>

namespace qv {

std::string ProgramFolder() {
    std::vector<char> buf(PATH_MAX + 1);
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return {};
    const std::string path(buf.data(), static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace qv
