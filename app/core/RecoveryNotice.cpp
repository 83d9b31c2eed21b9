#include "app/core/RecoveryNotice.h"

#include <cerrno>
#include <cstring>

#include "document/ResText.h"
#include "document/StringTable.h"
#include "platform/PrivateFolder.h"
#include "platform/Utf8.h"

namespace qv {

namespace {

constexpr const char* kNoticeSection = "Settings";
constexpr const char* kNoticeName = "RecoveryFolderNotice";

} // namespace

std::wstring FolderRefusalText(int error) {
    switch (error) {
    case ENOTDIR:
    case EEXIST:
        return ResString(kStrFolderNotAFolder);
    case EACCES:
    case EROFS:
        return ResString(kStrFolderNotWritable);
    case EPERM:
    case ELOOP:
        return ResString(kStrFolderNotPrivate);
    case ENOSPC:
    case EDQUOT:
        return ResString(kStrDiskFullThere);
    default:
        return Utf8ToWide(std::strerror(error));
    }
}

std::wstring RecoveryPlaceNotice(const RecoveryPlaces& places, ProfileStore& profile) {
    const int error = StateFolderRefusal(places.folder);
    if (error == 0) {
        if (profile.ReadText(kNoticeSection, kNoticeName))
            profile.DeleteValue(kNoticeSection, kNoticeName);
        return {};
    }
    const int spareError = MakePrivateFolder(places.spare);
    const std::wstring said = Utf8ToWide(places.folder + "\n" + std::to_string(error) + "\n" +
                                         places.spare + "\n" + std::to_string(spareError));
    if (profile.ReadText(kNoticeSection, kNoticeName) == said)
        return {};
    profile.WriteText(kNoticeSection, kNoticeName, said);
    const std::wstring folder = Utf8ToWide(places.folder);
    const std::wstring spare = Utf8ToWide(places.spare);
    if (spareError == 0)
        return FormatResText(kMsgRecoveryKeptElsewhere, {folder, FolderRefusalText(error), spare});
    return FormatResText(kMsgRecoveryKeptNowhere,
                         {folder, FolderRefusalText(error), spare, FolderRefusalText(spareError)});
}

std::wstring LostAtEndNotice(const RecoveryPlaces& places) {
    const int error = TakeLostCopyNotes(places);
    return error == 0 ? std::wstring()
                      : FormatResText(kMsgRecoveryLostAtEnd, {FolderRefusalText(error)});
}

} // namespace qv
