// Unsaved settings kept when a session ends without the user (a logout or a
// shutdown sends SIGTERM or SIGHUP; the display may go away), and offered
// again at the next start. The copy holds what the user needs to go on: the
// settings, the saved state they are compared with, the file they belong to
// and that file's stamp, so Save goes to that file and still notices a file
// changed meanwhile.
#pragma once
#include <memory>
#include <string>

#include "document/SettingsImage.h"
#include "platform/FileReplace.h"
#include "platform/FileStamp.h"

namespace qv {

class CQuorvelDoc;

// The folder of the copy: $XDG_STATE_HOME/quorvelis where that is an
// absolute path, else HOME/.local/state/quorvelis.
std::string RecoveryFolderFor(const char* stateHome, const char* home);
// The same for this process (the home folder of the password database where
// HOME is not set).
std::string RecoveryFolder();

constexpr const char* kRecoveryFileName = "recovery.qvr";
// A copy that cannot be read is kept aside under its name with this added.
constexpr const char* kDamagedRecoverySuffix = ".damaged";

// Writes the document's unsaved settings as the copy in the folder (made,
// private to the user, when missing); it replaces an older copy whole, so a
// copy is never seen half written. SIGTERM, SIGHUP and SIGINT wait until the
// copy is in place: a second signal cannot cut the write short. A document
// without unsaved changes writes nothing. 0, or the system error.
int WriteRecoveryCopy(const CQuorvelDoc& doc, const std::string& folder,
                      const ReplaceOptions& options = {});

struct RecoveredSettings {
    std::unique_ptr<ImageBlocks> live = std::make_unique<ImageBlocks>();
    std::unique_ptr<ImageBlocks> saved = std::make_unique<ImageBlocks>();
    std::string path; // empty: the settings had no file yet
    FileStamp stamp;

    // The document takes them as they were: changed, under their file.
    void OpenIn(CQuorvelDoc& doc) const;
};

enum class RecoveryRead { None, Ok, Damaged };
// Reads the copy in the folder; Damaged for one that is cut short, too long,
// altered or no copy at all.
RecoveryRead ReadRecoveryCopy(const std::string& folder, RecoveredSettings& out);

// Start-up asks through this.
class RecoveryQuestions {
public:
    virtual ~RecoveryQuestions() = default;
    // Whether to open the settings kept when the last session ended; `path`
    // is their file, empty when they had none.
    virtual bool AskOpenRecovered(const std::string& path) = 0;
    // A copy could not be read; it was set aside as `keptAs` (empty: it
    // could only be removed).
    virtual void TellRecoveryDamaged(const std::string& keptAs) = 0;
};

// Start-up: a copy in the folder is offered once. It leaves the folder as
// soon as the user has answered; a damaged one is said so and set aside, and
// start-up goes on as without it. Returns the settings to open, or null.
std::unique_ptr<RecoveredSettings> OfferRecoveryCopy(const std::string& folder,
                                                     RecoveryQuestions& ask);

} // namespace qv
