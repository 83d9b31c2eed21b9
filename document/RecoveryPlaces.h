// Where a session's end keeps unsaved settings, where a start looks for
// them, and what is cleaned up there: the temporary files of writers that
// are gone, and the notes of copies that could not be kept.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace qv {

// The folder of the copies: $XDG_STATE_HOME/quorvelis where that is an
// absolute path, else HOME/.local/state/quorvelis.
std::string RecoveryFolderFor(const char* stateHome, const char* home);
// The same for this process (the home folder of the password database where
// HOME is not set).
std::string RecoveryFolder();

// The second place, for when the first cannot be used: $XDG_RUNTIME_DIR/
// quorvelis where that is an absolute path, else quorvelis-UID in TMPDIR
// (an absolute one) or /tmp. Either way a folder private to the user.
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
};
// The places for this process; `elsewhere` holds the spare folders of the
// other environments a session may have had (XDG_RUNTIME_DIR set or not).
RecoveryPlaces RecoveryPlacesHere();

// The folders a start reads: the state folder, then every spare folder
// that is the user's alone (copies in a folder that others could have put
// there are not taken).
std::vector<std::string> RecoveryPlacesToRead(const RecoveryPlaces& places);

// Makes each missing folder on the way, private to the user, as the state
// folder should be. 0 or the system error.
int MakeRecoveryFolders(const std::string& folder);

// The names in folder (none when it cannot be read).
std::vector<std::string> FolderNames(const std::string& folder);

// The name a copy is written under until it is whole: the writer's number
// in it tells the clean-up whether the writer still runs.
std::string RecoveryTemporaryName(const std::string& copyName);

// Removes the temporary files of writers that were killed midway; one whose
// writer still runs is being written now and stays.
void RemoveLeftTemporaries(const std::string& folder);

// Leaves an empty note naming the error in the first place that takes one
// (a full disk still takes an empty file), for the next start to tell.
void NoteLostCopy(const RecoveryPlaces& places, int error);

// The error of a copy that a session's end could not keep, from the notes
// left in any of the places (0: none); the notes are removed, so it is told
// once.
int TakeLostCopyNotes(const RecoveryPlaces& places);

} // namespace qv
