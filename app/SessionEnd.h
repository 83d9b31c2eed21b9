// The end of a session the user did not choose (SIGTERM or SIGHUP from a
// logout or a shutdown, the display gone), and the start-up questions about
// the settings such an end kept.
#pragma once
#include "document/RecoveryCopy.h"

namespace qv {

// From the start of the program on (the display open): either signal ends
// the session from the event loop (CQuorvelApp::EndSession), even while a
// dialog is open; a lost display keeps the unsaved settings and ends the
// program at once, since nothing can be shown any more.
void WatchForSessionEnd();

// The questions as message boxes in the interface language.
class BoxRecoveryQuestions : public RecoveryQuestions {
public:
    bool AskOpenRecovered(const std::string& path) override;
    bool AskOpenCutShortSave(const std::string& path) override;
    void TellRecoveryDamaged(const std::string& keptAs) override;
};

} // namespace qv
