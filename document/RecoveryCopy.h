// Unsaved settings kept when a session ends without the user (a logout or a
// shutdown sends SIGTERM or SIGHUP; the display may go away), and offered
// again at the next start. The copy holds what the user needs to go on: the
// settings, the saved state they are compared with, the file they belong to
// and that file's stamp, so Save goes to that file and still notices a file
// changed meanwhile. Every running program keeps a copy of its own, so two
// programs ended by one logout both keep theirs.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "document/HeldRecoveryCopy.h"
#include "document/RecoveryPlaces.h"
#include "document/SettingsImage.h"
#include "platform/FileReplace.h"
#include "platform/FileStamp.h"

namespace qv {

class CQuorvelDoc;

// The name of this process's copy, "recovery-PID-UNIQUE.qvr": the same for
// every write of the process, another one for every process.
std::string OwnRecoveryCopyName();

// Writes the document's unsaved settings as this process's copy in the
// folder (made, private to the user, when missing); it replaces an earlier
// copy of the process whole, so a copy is never seen half written. SIGTERM,
// SIGHUP and SIGINT wait until the copy is in place: a second signal cannot
// cut the write short. A document without unsaved changes writes nothing.
// 0, or the system error.
int WriteRecoveryCopy(const CQuorvelDoc& doc, const std::string& folder,
                      const ReplaceOptions& options = {});

struct KeptRecovery {
    int error = 0;      // 0, or the system error told
    std::string path;   // where the copy went; empty when nothing was written
    bool noted = false; // a copy not kept left a note for the next start
};
// The end of a session: the copy goes to the first place that takes it
// (RecoveryPlacesToWrite): a state folder while it is the user's and nobody
// else may write there, a spare folder made private to the user where it is
// missing and refused when it is not the user's alone. A copy outside the
// usual state folder leaves a pointer to its folder there. Where none takes
// it, a note that names the error is left for the next start to tell
// (NoteLostCopy). Recovered settings the document held keep what they were
// (a save cut short), and their older copy goes once the new one is whole.
KeptRecovery KeepRecoveryCopy(const CQuorvelDoc& doc, const RecoveryPlaces& places,
                              const ReplaceOptions& options = {});

// The whole end of a session with the reserved note: marked as ending
// before the copy is written (MarkSessionEnding), so that a kill that cannot
// wait (SIGKILL after SIGTERM) is told at the next start; removed once the
// copy is whole, or left as the note of a copy no place took. Without
// unsaved settings it only removes the note.
KeptRecovery KeepAtSessionEnd(const CQuorvelDoc& doc, RecoveryPlaces& places,
                              const ReplaceOptions& options = {});

// A save that must write over its file in place (its owner cannot be kept)
// keeps the settings it writes as a copy of this process first, under a
// name of its own, marked as a save cut short, in the state folder or else
// the spare one; the caller removes it once the file is on disk. A kill
// meanwhile leaves the whole settings for the next start, which says what
// happened. The copy's path, or the error that keeps the save from writing
// in place.
KeptRecovery KeepCutShortSave(const CQuorvelDoc& doc, const std::string& path,
                              const RecoveryPlaces& places);

struct RecoveredSettings {
    std::unique_ptr<ImageBlocks> live = std::make_unique<ImageBlocks>();
    std::unique_ptr<ImageBlocks> saved = std::make_unique<ImageBlocks>();
    std::string path; // empty: the settings had no file yet
    FileStamp stamp;
    // Kept by a save cut short while it wrote over path in place: the file
    // there may be torn.
    bool cutShortSave = false;
    // The copy they were read from, held until they are saved or dropped.
    HeldRecoveryCopy copy;

    // The document takes them as they were, under their file, as settings
    // not saved yet; it holds their copy from then on.
    void OpenIn(CQuorvelDoc& doc);
};

// The copies in the folder, oldest first. A copy still being written has
// no such name yet.
std::vector<std::string> RecoveryCopiesIn(const std::string& folder);

enum class RecoveryRead { None, Ok, Damaged, NotOwn };
// Reads the copy at path; None where there is none, Damaged for one that is
// cut short, too long, altered or no copy at all, NotOwn for one someone
// else owns or may write to (never offered, never touched). A copy of the
// user's that others may read is made private.
RecoveryRead ReadRecoveryCopy(const std::string& path, RecoveredSettings& out);

// Start-up asks through this.
class RecoveryQuestions {
public:
    virtual ~RecoveryQuestions() = default;
    // Whether to open the settings kept when a session ended; `path` is
    // their file, empty when they had none.
    virtual bool AskOpenRecovered(const std::string& path) = 0;
    // The same for the settings of a save into path that was cut short
    // while it wrote over the file in place.
    virtual bool AskOpenCutShortSave(const std::string& path) { return AskOpenRecovered(path); }
    // A copy could not be read; it was set aside as `keptAs` (empty: it
    // could only be removed).
    virtual void TellRecoveryDamaged(const std::string& keptAs) = 0;
};

// Start-up: the copies of every place (RecoveryPlacesToRead) are offered
// one after another, the state folder's first, each oldest first; a copy
// another running program holds is not. No removes the copy and goes on to
// the next; Yes ends the questions, and the copy stays, held, until its
// settings are saved or dropped; the copies not yet offered stay for the
// next start, since one program holds one set of settings. A damaged copy
// is said so, set aside under a name that replaces nothing, and the
// questions go on. The temporary files of writers that are gone are
// removed, and so are the pointers to copies that are gone. Returns the
// settings to open, or null.
std::unique_ptr<RecoveredSettings> OfferRecoveryCopies(const RecoveryPlaces& places,
                                                       RecoveryQuestions& ask);

} // namespace qv
