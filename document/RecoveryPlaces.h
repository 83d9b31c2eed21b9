// Where a session's end keeps unsaved settings, where a start looks for
// them, and what is cleaned up there: the temporary files of writers that
// are gone, and the notes of copies that could not be kept.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/LoginFolders.h"
#include "platform/PrivateFolder.h" // OwnFolderRefusal

namespace qv {

// The names of the files kept in the places, spelled here alone.

// The single copy an older start kept; still offered.
constexpr const char* kRecoveryFileName = "recovery.qvr";
// A copy that cannot be read is kept aside under its name with this added
// (and ".2", ".3" ... where that name is taken).
constexpr const char* kDamagedRecoverySuffix = ".damaged";
// "recovery-PID-UNIQUE.qvr", a copy the program with that number keeps.
std::string RecoveryCopyName(long pid, uint64_t unique);
// "recovery-PID-": how every copy of that program's name begins.
std::string RecoveryCopyNameStart(long pid);
// A copy's name, this program's or an older start's.
bool IsRecoveryCopyName(const std::string& name);
// The name a copy is written under until it is whole: the writer's number
// in it tells the clean-up whether the writer still runs.
std::string RecoveryTemporaryName(const std::string& copyName);
// The note the program with that number reserves at its start.
std::string ReservedNoteName(long pid);
// That note once the program began to write the copy of that name at the
// end of its session.
std::string EndingNoteName(const std::string& copyName);

// The folder of the copies: $XDG_STATE_HOME/quorvelis where that is an
// absolute path, else HOME/.local/state/quorvelis.
std::string RecoveryFolderFor(const char* stateHome, const char* home);
// The same for this process (the home folder of the password database where
// HOME is not set).
std::string RecoveryFolder();

// The second place, for when the first cannot be used: $XDG_RUNTIME_DIR/
// quorvelis where that is an absolute path, else quorvelis-UID in TMPDIR
// (an absolute one) or /tmp. Either way a folder private to the user.
// RecoveryPlacesHere takes the runtime folder only while it is the user's
// alone (a shell switched to another user may still name the first one's).
std::string SpareRecoveryFolderFor(const char* runtimeDir, const char* tmpDir, unsigned uid);

struct RecoveryPlaces {
    RecoveryPlaces() = default;
    RecoveryPlaces(std::string stateFolder, std::string spareFolder,
                   std::vector<std::string> others = {})
        : folder(std::move(stateFolder)), spare(std::move(spareFolder)),
          elsewhere(std::move(others)) {}

    std::string folder; // the state folder
    std::string spare;
    // Where a session's end under another environment would have put its
    // copies (the runtime folder, the temporary folder): read, never written.
    std::vector<std::string> elsewhere;
    // The state folder of a start without XDG_STATE_HOME: every start reads
    // it, and a copy kept in any other folder leaves a pointer to that folder
    // there, so that a start in another environment still finds it. Empty:
    // none.
    std::string usual;
    // A note made at the start, so that a session's end that can keep its
    // copy nowhere (no room, not even for a new file) can still say so by
    // renaming it. Empty: none.
    std::string reservedNote;
    // The folder made for that note, removed with it when nothing else went
    // there: a start leaves the places as it found them.
    std::string madeForNote;
};
// The places for this process; `elsewhere` holds the spare folders of the
// other environments a session may have had (XDG_RUNTIME_DIR set or not),
// in the login's folders given.
RecoveryPlaces RecoveryPlacesHere(const LoginFolders& login);

// The folders a session's end tries in turn, for its copy and for the note
// of a copy it could not keep: the state folder, the usual state folder,
// the spare folder, then the spare folders of the other environments. A
// start reads each of them.
std::vector<std::string> RecoveryPlacesToWrite(const RecoveryPlaces& places);

// Makes a place of that list ready for a new file: the missing folders on
// the way to a state folder are made, a missing spare folder is made private
// to the user. 0, or why the place cannot be used (OwnFolderRefusal's or
// MakePrivateFolder's answer).
int ReadyRecoveryPlace(const RecoveryPlaces& places, const std::string& folder);

// What a place is, for start-up to say what becomes of copies kept there:
// a state folder keeps them; the login's runtime folder is emptied when the
// user logs out and at a shutdown; a folder in a temporary folder may be
// emptied when the system restarts.
enum class RecoveryPlaceKind { State, Runtime, Temporary };
RecoveryPlaceKind KindOfRecoveryPlace(const RecoveryPlaces& places, const std::string& folder);

// Whether a place of that list could take copies, for start-up to say: a
// state folder is checked without making it (StateFolderRefusal), a spare
// folder is made where it is missing.
int RecoveryPlaceRefusal(const RecoveryPlaces& places, const std::string& folder);

// The folders a start reads: the state folder, the usual one and the
// folders its pointers name, each only while it is the user's and nobody
// else may write there; then every spare folder that is the user's alone
// (copies in a folder that others could have put there are not taken).
std::vector<std::string> RecoveryPlacesToRead(const RecoveryPlaces& places);

// Whether the state folder can take copies: FolderUseRefusal's answer, and
// once it exists, OwnFolderRefusal's.
int StateFolderRefusal(const std::string& folder);

// Leaves in the usual state folder a pointer to the folder of the copy at
// copyPath, where that is another folder. Best effort: the copy is kept
// already.
void PointToCopy(const RecoveryPlaces& places, const std::string& copyPath);

// Removes the pointers whose copy is gone (answered, or removed by hand).
void RemoveSpentPointers(const RecoveryPlaces& places);

// Makes each missing folder on the way, private to the user, as the state
// folder should be. 0 or the system error.
int MakeRecoveryFolders(const std::string& folder);

// The names in folder (none when it cannot be read).
std::vector<std::string> FolderNames(const std::string& folder);

// Removes the temporary files and reserved notes of programs that were
// killed midway; one whose program still runs stays. The note of a program
// killed while it wrote its copy at the end of its session is no leftover:
// TakeLostCopyNotes tells it.
void RemoveLeftTemporaries(const std::string& folder);

// Makes this program's reserved note in the first place that takes it
// (RecoveryPlacesToWrite's order) and names it in places.
void ReserveLostCopyNote(RecoveryPlaces& places);
// Removes it: the program ends without losing anything.
void DropLostCopyNote(RecoveryPlaces& places);

// The end of the session is writing the copy `copyName` of the settings of
// `file` (empty: settings without a file): the reserved note is renamed for
// it (no room needed), then the file's name is written into it where the
// disk takes it; without a reserved note a new one is made where a place
// takes it. A kill before the copy is whole leaves it for the next start.
void MarkSessionEnding(RecoveryPlaces& places, const std::string& copyName,
                       const std::string& file);

// Leaves a note naming the error for the next start to tell: the reserved
// note renamed (no new inode needed), else a new empty note in the first
// place that takes one (a disk without room for bytes still takes an empty
// file). False where nothing took it.
bool NoteLostCopy(const RecoveryPlaces& places, int error);

struct LostCopies {
    int error = 0; // why no place took a copy (0: none)
    // The files whose settings a session's end was killed while it wrote
    // their copy (an empty one: settings without a file, or a note without
    // room for the name).
    std::vector<std::string> killed;
};
// What the sessions' ends could not keep, from the notes left in any of the
// places; the notes are removed, so each is told once. The note of a program
// killed while it wrote its copy counts only once that program is gone and
// where the copy did not get its name; one of a program still running stays.
LostCopies TakeLostCopyNotes(const RecoveryPlaces& places);

} // namespace qv
