/*
 * Builds the start-up texts about where unsaved settings are kept at a session's end. System
 * errors map to reason texts. RecoveryPlaceNotice checks the state folder and looks for the first
 * other place that takes the copies. It remembers the exact situation in the profile so the same
 * notice is not repeated, and clears that memory once the folder works again. LostAtEndNotice
 * gathers what the last session's end lost into paragraphs.
 */
#include "app/core/RecoveryNotice.h"

#include <cerrno>
#include <cstring>

#include "document/ResText.h"
#include "document/StringTable.h"
#include "platform/Utf8.h"

namespace qv {

namespace {

constexpr const char* kNoticeSection = "Settings";
constexpr const char* kNoticeName = "RecoveryFolderNotice";

// What becomes of the copies in the place that takes them instead.
unsigned KeptInstead(RecoveryPlaceKind kind) {
    // Temporary, and any value the switch does not name, gets the temporary-folder text.
    switch (kind) {
    case RecoveryPlaceKind::State:
        return kMsgRecoveryKeptInState;
    case RecoveryPlaceKind::Runtime:
        return kMsgRecoveryKeptInRuntime;
    case RecoveryPlaceKind::Temporary:
        break;
    }
    return kMsgRecoveryKeptInTemporary;
}

} // namespace

std::wstring FolderRefusalText(int error) {
    // Several errors share one reason text. An error outside these groups is shown with the
    // system's own message.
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
    // Zero means the state folder can be used. The remembered notice is removed, so any later
    // problem is told afresh.
    if (error == 0) {
        if (profile.ReadText(kNoticeSection, kNoticeName))
            profile.DeleteValue(kNoticeSection, kNoticeName);
        return {};
    }
    // The first of the other places that takes the copies instead; where
    // none does, the spare folder's reason is told.
    std::string instead;
    int spareError = 0;
    // The loop stops at the first place with no refusal. The spare folder's error is recorded only
    // when the spare folder is reached and refuses.
    for (const std::string& place : RecoveryPlacesToWrite(places)) {
        if (place == places.folder)
            continue;
        const int refusal = RecoveryPlaceRefusal(places, place);
        if (refusal == 0) {
            instead = place;
            break;
        }
        if (place == places.spare)
            spareError = refusal;
    }
    const std::string shown = instead.empty() ? places.spare : instead;
    // The remembered form joins the folder, its error, the place named and the spare folder's
    // error with newlines. A change in any of them tells the notice again.
    const std::wstring said = Utf8ToWide(places.folder + "\n" + std::to_string(error) + "\n" +
                                         shown + "\n" + std::to_string(spareError));
    if (profile.ReadText(kNoticeSection, kNoticeName) == said)
        return {};
    // Stored before the text is returned, so the next start with the same places says nothing.
    profile.WriteText(kNoticeSection, kNoticeName, said);
    const std::wstring folder = Utf8ToWide(places.folder);
    if (!instead.empty())
        return FormatResText(KeptInstead(KindOfRecoveryPlace(places, instead)),
                             {folder, FolderRefusalText(error), Utf8ToWide(instead)});
    return FormatResText(kMsgRecoveryKeptNowhere,
                         {folder, FolderRefusalText(error), Utf8ToWide(places.spare),
                          FolderRefusalText(spareError)});
}

std::wstring LostAtEndNotice(const RecoveryPlaces& places) {
    const LostCopies lost = TakeLostCopyNotes(places);
    std::wstring said;
    const auto add = [&](const std::wstring& text) {
        // Each part after the first is set off by a blank line.
        said += (said.empty() ? L"" : L"\n\n") + text;
    };
    for (const std::string& file : lost.killed)
        add(file.empty() ? ResString(kMsgRecoveryKilledAtEndUntitled)
                         : FormatResText(kMsgRecoveryKilledAtEnd, {Utf8ToWide(file)}));
    if (lost.error != 0)
        add(FormatResText(kMsgRecoveryLostAtEnd, {FolderRefusalText(lost.error)}));
    return said;
}

} // namespace qv
