#include "document/UnreplacedFileText.h"

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "document/ResText.h"
#include "document/StringTable.h"
#include "platform/LinkWalk.h"
#include "platform/Utf8.h"

namespace qv {

namespace {

// The account name, or the number where the system knows none.
std::wstring UserName(uid_t uid) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return Utf8ToWide(found->pw_name);
    return std::to_wstring(uid);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

std::wstring UnreplacedFileText(int err, const std::string& path) {
    const LinkWalk walk = WalkLinks(path);
    const std::string file = walk.error == 0 ? walk.target : path;
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0)
        return {};
    const std::wstring shown = Utf8ToWide(path);
    if (S_ISFIFO(st.st_mode))
        return FormatResText(kStrNamedPipeNotFile, {shown});
    if (S_ISSOCK(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return FormatResText(kStrSpecialNotFile, {shown});
    if (!S_ISREG(st.st_mode) || st.st_uid == ::geteuid() || (err != EACCES && err != EPERM))
        return {};
    // A shared sticky folder (as /tmp) lets only the owner replace a file.
    struct stat folder {};
    const bool sticky = ::stat(FolderOf(file).c_str(), &folder) == 0 &&
                        (folder.st_mode & S_ISVTX) != 0 && folder.st_uid != ::geteuid();
    const unsigned why = err == EPERM && sticky ? kStrOthersFileSticky : kStrOthersFileDenied;
    return FormatResText(kStrOthersFile, {shown, UserName(st.st_uid), ResString(why)});
}

} // namespace qv
