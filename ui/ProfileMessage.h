// Telling the user that the profile did not take an action's changes: the
// one place every action that writes the profile goes through.
#pragma once
#include "document/ProfileText.h"
#include "platform/ProfileFile.h"
#include "platform/ProfileStore.h"

namespace qv {

// Shows that the changes were not stored: `lead` says which, then the reason.
void SayProfileNotStored(unsigned lead, const ProfileFlush& flush);

// Flushes the profile and says so when it could not take changes the user
// has not been told about yet. True when everything is stored.
bool FlushProfileOrSay(ProfileStore& profile, unsigned lead = kMsgProfileNotStored);

// The same when the action it guards ends, however it ends.
class FlushProfileOrSayAtEnd {
public:
    explicit FlushProfileOrSayAtEnd(ProfileStore& profile, unsigned lead = kMsgProfileNotStored)
        : profile_(profile), lead_(lead) {}
    ~FlushProfileOrSayAtEnd() { FlushProfileOrSay(profile_, lead_); }
    FlushProfileOrSayAtEnd(const FlushProfileOrSayAtEnd&) = delete;
    FlushProfileOrSayAtEnd& operator=(const FlushProfileOrSayAtEnd&) = delete;

private:
    ProfileStore& profile_;
    unsigned lead_;
};

} // namespace qv
