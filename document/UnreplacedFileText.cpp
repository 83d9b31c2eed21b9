/*
 * Words why a replacement failed, from the facts the failed write gathered at the name: what kind
 * of object stood there, who owned it, and any link met on the way. Owners are shown by account
 * name through getpwuid_r, or by number when the system has none.
 */
#include "document/UnreplacedFileText.h"

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "document/ResText.h"
#include "document/StringTable.h"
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

std::wstring UnreplacedFileText(int err, const ReplaceFacts& facts, const std::string& path) {
    // Without a look at the name there is nothing to tell.
    if (!facts.looked)
        return {};
    const struct stat& st = facts.stood;
    const std::wstring shown = Utf8ToWide(path);
    if (S_ISFIFO(st.st_mode))
        return FormatResText(kStrNamedPipeNotFile, {shown});
    if (S_ISSOCK(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return FormatResText(kStrSpecialNotFile, {shown});
    // Other non-regular objects, and files owned by the effective user, give no reason.
    if (!S_ISREG(st.st_mode) || st.st_uid == ::geteuid())
        return {};
    // Another's file: why it stays theirs and as it was.
    unsigned why = 0;
    if (facts.othersInShared)
        why = kStrOthersFileInShared;
    else if (facts.ownerNotKept)
        why = kStrOthersFileNotInPlace;
    else if (facts.protectedBits && err == EACCES)
        why = kStrOthersFileDenied;
    if (why == 0)
        return {};
    return FormatResText(kStrOthersFile, {shown, UserName(st.st_uid), ResString(why)});
}

std::wstring LinkRefusalText(int err, const ReplaceFacts& facts) {
    if (facts.link.empty())
        return {};
    const std::wstring link = Utf8ToWide(facts.link);
    // A refused link names its owner only for EACCES or EPERM; EXDEV and ELOOP get their own
    // messages whatever refusedLink says.
    if ((err == EACCES || err == EPERM) && facts.refusedLink)
        return FormatResText(kStrNamedPlantedLink, {link, UserName(facts.linkOwner)});
    if (err == EXDEV)
        return FormatResText(kStrNamedLinkLeavesFolder, {link});
    if (err == ELOOP)
        return FormatResText(kStrNamedLinkGoesRound, {link});
    return {};
}

} // namespace qv
