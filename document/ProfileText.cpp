/*
 * Turns a failed profile flush into message text. Each known fault picks its own message with the
 * profile's path, and any other fault gets the write-error message with the system's text for its
 * error number.
 */
#include "document/ProfileText.h"

#include <cerrno>
#include <cstring>

#include "document/ResText.h"
#include "document/StringTable.h"
#include "platform/Utf8.h"

namespace qv {

std::wstring ProfileFaultText(const ProfileFlush& flush) {
    const std::wstring path = Utf8ToWide(flush.path);
    switch (flush.fault) {
    case ProfileFault::None:
        return {};
    case ProfileFault::ReadOnly:
        return FormatResText(kMsgProfileReadOnly, {path});
    case ProfileFault::NotAFile:
        return FormatResText(kMsgProfileNotAFile, {path});
    case ProfileFault::DiskFull:
        return FormatResText(kMsgProfileDiskFull, {path});
    case ProfileFault::NotRead:
        return FormatResText(kMsgProfileNotRead, {path});
    case ProfileFault::Other:
        break;
    }
    return FormatResText(kMsgProfileWriteError,
                         {path, Utf8ToWide(std::strerror(flush.error ? flush.error : EIO))});
}

std::wstring ProfileNotStoredText(unsigned lead, const ProfileFlush& flush) {
    return ResString(lead) + L"\n\n" + ProfileFaultText(flush);
}

} // namespace qv
