/*
 * Flushes the profile store and warns with an OK box naming the lead text and the reason, unless
 * the failure was already reported.
 */
#include "ui/ProfileMessage.h"

#include "document/MessageType.h"
#include "ui/Messages.h"

namespace qv {

void SayProfileNotStored(unsigned lead, const ProfileFlush& flush) {
    ShowMessage(kMbOk | kMbIconExclamation, wxString(ProfileNotStoredText(lead, flush)));
}

bool FlushProfileOrSay(ProfileStore& profile, unsigned lead) {
    const ProfileFlush flush = profile.Flush();
    // A repeated failure is not announced again, but it still returns false.
    if (!flush.Ok() && !flush.repeated)
        SayProfileNotStored(lead, flush);
    return flush.Ok();
}

} // namespace qv
