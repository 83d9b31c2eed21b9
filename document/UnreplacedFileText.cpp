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
    // Another's file that its permissions keep from this user (one they
    // let write is written in place, and stays theirs).
    if (!S_ISREG(st.st_mode) || st.st_uid == ::geteuid() || err != EACCES)
        return {};
    return FormatResText(kStrOthersFile,
                         {shown, UserName(st.st_uid), ResString(kStrOthersFileDenied)});
}

} // namespace qv
