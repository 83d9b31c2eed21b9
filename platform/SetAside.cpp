#include "platform/SetAside.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "platform/LinkWalk.h"

namespace qv {

namespace {

constexpr int kMaxAsideNames = 1000;

// Renames a name of the folder without replacing: where the file system
// cannot say "only when free", a hard link claims the new name and the old
// one goes.
int RenameNoReplace(int folder, const std::string& from, const std::string& to) {
    if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0)
        return errno;
    if (::unlinkat(folder, from.c_str(), 0) != 0) {
        const int err = errno;
        ::unlinkat(folder, to.c_str(), 0);
        return err;
    }
    return 0;
}

} // namespace

std::string RenameAsideAt(const WriteTarget& where, const std::string& suffix) {
    if (where.error != 0 || where.folder < 0)
        return {};
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        const std::string aside = suffix + (n == 1 ? "" : "." + std::to_string(n));
        const int err = RenameNoReplace(where.folder, where.name, where.name + aside);
        if (err == 0)
            return where.path + aside;
        if (err != EEXIST)
            return {};
    }
    return {};
}

std::string RenameAside(const std::string& file, const std::string& suffix) {
    return RenameAsideAt(FindWriteTarget(file, {}, false), suffix);
}

} // namespace qv
