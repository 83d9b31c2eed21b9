/*
 * Names, finds and readies the folders and files behind recovery copies: the copies, their
 * writers' temporaries, the pointers in the usual state folder to copies kept elsewhere, and the
 * notes a session end leaves behind. One note per process moves through a fixed order.
 * ReserveLostCopyNote creates it empty at start-up. MarkSessionEnding renames it to an ending note
 * that holds the settings' file. NoteLostCopy renames it to a lost note, or DropLostCopyNote
 * removes it. At the next start, TakeLostCopyNotes reads and removes what is left, and
 * RemoveLeftTemporaries clears the leftovers of processes that are gone.
 */
#include "document/RecoveryPlaces.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <initializer_list>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/PrivateFolder.h"

namespace qv {

namespace {

// "recovery-PID-UNIQUE.qvr": a copy.
constexpr const char* kCopyPrefix = "recovery-";
constexpr const char* kCopySuffix = ".qvr";
// A writer's temporary file is its copy's name between these: the writer's
// number tells whether it still runs.
constexpr const char* kTemporaryPrefix = ".";
constexpr const char* kTemporarySuffix = ".tmp";
// "recovery-lost-ERRNO-PID.note": the error is in the name, so the note needs
// no room on a full disk.
constexpr const char* kLostPrefix = "recovery-lost-";
constexpr const char* kLostSuffix = ".note";
// A program's reserved note, named for its process like a temporary.
constexpr const char* kReservedPrefix = ".recovery-note-";
constexpr const char* kReservedSuffix = ".reserved";
// ".recovery-PID-UNIQUE.qvr.ending": the reserved note of a program that is
// writing that copy at the end of its session, holding the settings' file.
constexpr const char* kEndingPrefix = ".";
constexpr const char* kEndingSuffix = ".ending";
// "recovery-PID-UNIQUE.qvr.where" in the usual state folder: the folder of
// that copy, kept elsewhere.
constexpr const char* kPointerSuffix = ".where";
// A pointer holds one path.
constexpr size_t kMostPointerBytes = 4096;

// The size test comes first, so the offset passed to compare cannot wrap below zero for a short
// text.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool StartsWith(const std::string& text, const std::string& start) {
    // compare clamps the length to the text, so a text shorter than start compares unequal and
    // gives false.
    return text.compare(0, start.size(), start) == 0;
}

// The home of the effective user from the password database, for when HOME is unset or empty;
// empty when the lookup fails. A sysconf result of -1 falls back to a 16384-byte buffer.
std::string PasswordDatabaseHome() {
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return {};
    return found->pw_dir;
}

// A temporary or a note left by a program that was killed midway; one
// whose program still runs stays.
bool LeftByAGoneWriter(const std::string& name, const std::string& prefix,
                       const std::string& suffix) {
    // Only names with both the prefix and the suffix are candidates; any other name is never
    // removed.
    if (!StartsWith(name, prefix) || !EndsWith(name, suffix))
        return false;
    // The number after the prefix must be positive and followed by '-':
    // ".recovery-1234-00ab.qvr.tmp" with prefix ".recovery-" gives pid 1234.
    const char* digits = name.c_str() + prefix.size();
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    if (end == digits || *end != '-' || pid <= 0)
        return false;
    // Signal 0 only probes. Only ESRCH counts as gone; EPERM (a process of another user) keeps the
    // file, as does a new process that reuses the number.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// The copy an ending note names, where name is one; else empty.
std::string CopyOfEndingNote(const std::string& name) {
    // ".recovery-12-00ab.qvr.ending" gives "recovery-12-00ab.qvr"; the fixed kRecoveryFileName
    // carries no pid, so it is never taken from a note.
    if (!StartsWith(name, kEndingPrefix) || !EndsWith(name, kEndingSuffix))
        return {};
    const std::string copy =
        name.substr(std::strlen(kEndingPrefix),
                    name.size() - std::strlen(kEndingPrefix) - std::strlen(kEndingSuffix));
    return IsRecoveryCopyName(copy) && copy != kRecoveryFileName ? copy : std::string();
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A pointer is a copy's name plus ".where"; the part before the suffix must itself pass
// IsRecoveryCopyName.
bool IsPointerName(const std::string& name) {
    return EndsWith(name, kPointerSuffix) &&
           IsRecoveryCopyName(name.substr(0, name.size() - std::strlen(kPointerSuffix)));
}

// Error 28 in process 4321 gives "recovery-lost-28-4321.note": the note is an empty file, so only
// a directory entry is needed.
std::string LostNoteName(int error, long pid) {
    return kLostPrefix + std::to_string(error) + "-" + std::to_string(pid) + kLostSuffix;
}

// The error a lost copy's note names; 0 for any other name.
int LostNoteError(const std::string& name) {
    if (!StartsWith(name, kLostPrefix) || !EndsWith(name, kLostSuffix))
        return 0;
    // atoi stops at the '-' after the error, so "recovery-lost-28-4321.note" gives 28; a zero,
    // negative or missing number gives 0, meaning not a note.
    const int error = std::atoi(name.c_str() + std::strlen(kLostPrefix));
    return error > 0 ? error : 0;
}

// The path a pointer names (a folder), or a note (a settings file): only
// from a regular file of the user's own, read without waiting and only this
// far.
std::string ReadPointer(const std::string& path) {
    // O_NOFOLLOW refuses a symbolic link and O_NONBLOCK keeps a FIFO from blocking the open; the
    // fstat below then requires a regular file owned by the effective user.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st {};
    // A single read of at most kMostPointerBytes; content beyond that is not read.
    std::string text(kMostPointerBytes, '\0');
    ssize_t got = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
        got = ::read(fd, &text[0], text.size());
    ::close(fd);
    if (got <= 0)
        return {};
    text.resize(static_cast<size_t>(got));
    // One trailing newline, as PointToCopy writes it, is dropped. What is left must be an absolute
    // path with no NUL and no further newline; else the result is empty.
    if (text.back() == '\n')
        text.pop_back();
    if (text.empty() || text[0] != '/' || text.find('\0') != std::string::npos ||
        text.find('\n') != std::string::npos)
        return {};
    return text;
}

// The folders the pointers in the usual state folder name.
std::vector<std::string> PointedFolders(const std::string& usual) {
    std::vector<std::string> folders;
    for (const std::string& name : FolderNames(usual))
        if (IsPointerName(name)) {
            const std::string folder = ReadPointer(usual + "/" + name);
            if (!folder.empty() &&
                std::find(folders.begin(), folders.end(), folder) == folders.end())
                folders.push_back(folder);
        }
    return folders;
}

// Skips empty entries and duplicates while keeping first-seen order, which sets the order folders
// are read and written in.
void AddOnce(std::vector<std::string>& folders, const std::string& folder) {
    if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
        folders.push_back(folder);
}

} // namespace

// The pid is written in decimal and unique as 16 zero-padded hex digits: pid 12, unique 0xab gives
// "recovery-12-00000000000000ab.qvr". The longest name is 50 characters, which fits the 64-byte
// buffer.
std::string RecoveryCopyName(long pid, uint64_t unique) {
    char text[64];
    std::snprintf(text, sizeof text, "%s%ld-%016llx%s", kCopyPrefix, pid,
                  static_cast<unsigned long long>(unique), kCopySuffix);
    return text;
}

// The start shared by every copy name of that process.
std::string RecoveryCopyNameStart(long pid) {
    return kCopyPrefix + std::to_string(pid) + "-";
}

// At least one character must lie between prefix and suffix, so "recovery-.qvr" is not a copy.
bool IsRecoveryCopyName(const std::string& name) {
    return name == kRecoveryFileName ||
           (StartsWith(name, kCopyPrefix) && EndsWith(name, kCopySuffix) &&
            name.size() > std::strlen(kCopyPrefix) + std::strlen(kCopySuffix));
}

std::string RecoveryTemporaryName(const std::string& copyName) {
    return kTemporaryPrefix + copyName + kTemporarySuffix;
}

// The "-0" after the pid lets LeftByAGoneWriter, which wants '-' after the number, parse reserved
// notes too: pid 77 gives ".recovery-note-77-0.reserved".
std::string ReservedNoteName(long pid) {
    return kReservedPrefix + std::to_string(pid) + "-0" + kReservedSuffix;
}

std::string EndingNoteName(const std::string& copyName) {
    return kEndingPrefix + copyName + kEndingSuffix;
}

std::string RecoveryFolderFor(const char* stateHome, const char* home) {
    // Relative paths in the variable are to be ignored.
    if (stateHome && stateHome[0] == '/')
        return std::string(stateHome) + "/quorvelis";
    // With home null, the result is "/.local/state/quorvelis".
    return std::string(home ? home : "") + "/.local/state/quorvelis";
}

std::string RecoveryFolder() {
    const char* home = std::getenv("HOME");
    // The password database is asked only when HOME is unset or empty.
    const std::string fallback = home && *home ? std::string() : PasswordDatabaseHome();
    return RecoveryFolderFor(std::getenv("XDG_STATE_HOME"),
                             home && *home ? home : fallback.c_str());
}

// A runtime folder holds "quorvelis". Otherwise "quorvelis-UID" goes under TMPDIR when it is
// absolute, else /tmp: uid 1000 gives "/tmp/quorvelis-1000".
std::string SpareRecoveryFolderFor(const char* runtimeDir, const char* tmpDir, unsigned uid) {
    if (runtimeDir && runtimeDir[0] == '/')
        return std::string(runtimeDir) + "/quorvelis";
    // Others share the temporary folder: the user's number keeps the
    // folders of two users apart.
    const std::string tmp = tmpDir && tmpDir[0] == '/' ? tmpDir : "/tmp";
    return tmp + "/quorvelis-" + std::to_string(uid);
}

RecoveryPlaces RecoveryPlacesHere(const LoginFolders& login) {
    const unsigned uid = ::geteuid();
    const std::string& systemTmp = login.tmp;
    const char* tmpDir = std::getenv("TMPDIR");
    if (!tmpDir || tmpDir[0] != '/')
        tmpDir = systemTmp.c_str();
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    // A runtime folder that is not the user's alone is ignored, so the spare falls back to the
    // temporary folder.
    if (runtimeDir && PrivateFolderRefusal(runtimeDir) != 0)
        runtimeDir = nullptr;
    RecoveryPlaces places{RecoveryFolder(), SpareRecoveryFolderFor(runtimeDir, tmpDir, uid)};
    const char* home = std::getenv("HOME");
    places.usual =
        RecoveryFolderFor(nullptr, home && *home ? home : PasswordDatabaseHome().c_str());
    // A session started another way (from a terminal without the runtime
    // folder, or from the desktop with it) kept its copy there; the login's
    // runtime folder counts only while it is the user's alone.
    const std::string& runtime = login.runtime;
    std::vector<std::string> others;
    if (!runtime.empty() && PrivateFolderRefusal(runtime) == 0)
        others.push_back(SpareRecoveryFolderFor(runtime.c_str(), nullptr, uid));
    others.push_back(SpareRecoveryFolderFor(nullptr, tmpDir, uid));
    others.push_back(SpareRecoveryFolderFor(nullptr, systemTmp.c_str(), uid));
    // elsewhere gets only folders that are neither folder nor spare, each once.
    for (const std::string& other : others)
        if (other != places.folder && other != places.spare)
            AddOnce(places.elsewhere, other);
    return places;
}

// State folders come first and only while they are the user's own, then folders named by pointers
// in usual, then spare and elsewhere only while they are private.
std::vector<std::string> RecoveryPlacesToRead(const RecoveryPlaces& places) {
    std::vector<std::string> folders;
    for (const std::string& state : {places.folder, places.usual})
        if (!state.empty() && OwnFolderRefusal(state) == 0)
            AddOnce(folders, state);
    if (!places.usual.empty() && OwnFolderRefusal(places.usual) == 0)
        for (const std::string& pointed : PointedFolders(places.usual))
            if (OwnFolderRefusal(pointed) == 0)
                AddOnce(folders, pointed);
    std::vector<std::string> spares{places.spare};
    spares.insert(spares.end(), places.elsewhere.begin(), places.elsewhere.end());
    for (const std::string& spare : spares)
        if (!spare.empty() && PrivateFolderRefusal(spare) == 0)
            AddOnce(folders, spare);
    return folders;
}

// No check here: folder, usual, spare, then elsewhere, each once. ReadyRecoveryPlace decides, when
// writing, whether a folder takes the file.
std::vector<std::string> RecoveryPlacesToWrite(const RecoveryPlaces& places) {
    std::vector<std::string> folders;
    for (const std::string& folder : {places.folder, places.usual, places.spare})
        AddOnce(folders, folder);
    for (const std::string& other : places.elsewhere)
        AddOnce(folders, other);
    return folders;
}

namespace {

bool IsStateFolder(const RecoveryPlaces& places, const std::string& folder) {
    return folder == places.folder || folder == places.usual;
}

} // namespace

// A state folder is made with its parents, then must pass OwnFolderRefusal; any other place goes
// through MakePrivateFolder.
int ReadyRecoveryPlace(const RecoveryPlaces& places, const std::string& folder) {
    if (!IsStateFolder(places, folder))
        return MakePrivateFolder(folder);
    if (const int error = MakeRecoveryFolders(folder))
        return error;
    return OwnFolderRefusal(folder);
}

RecoveryPlaceKind KindOfRecoveryPlace(const RecoveryPlaces& places, const std::string& folder) {
    if (IsStateFolder(places, folder))
        return RecoveryPlaceKind::State;
    // SpareRecoveryFolderFor's names: "quorvelis-UID" in a temporary folder.
    return StartsWith(NameOf(folder), "quorvelis-") ? RecoveryPlaceKind::Temporary
                                                    : RecoveryPlaceKind::Runtime;
}

int RecoveryPlaceRefusal(const RecoveryPlaces& places, const std::string& folder) {
    // Unlike ReadyRecoveryPlace, a state folder is checked without being made.
    return IsStateFolder(places, folder) ? StateFolderRefusal(folder) : MakePrivateFolder(folder);
}

int StateFolderRefusal(const std::string& folder) {
    if (const int error = FolderUseRefusal(folder))
        return error;
    const int error = OwnFolderRefusal(folder);
    // A missing state folder is no refusal, since it can still be made.
    return error == ENOENT ? 0 : error;
}

void PointToCopy(const RecoveryPlaces& places, const std::string& copyPath) {
    const std::string folder = FolderOf(copyPath);
    // No pointer when the copy is already in usual or usual cannot be made or is not the user's
    // own.
    if (places.usual.empty() || folder == places.usual || MakeRecoveryFolders(places.usual) != 0 ||
        OwnFolderRefusal(places.usual) != 0)
        return;
    const std::string pointer = places.usual + "/" + NameOf(copyPath) + kPointerSuffix;
    // O_TRUNC rewrites a pointer left by an earlier write of the same copy.
    const int fd =
        ::open(pointer.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::string text = folder + "\n";
    const bool whole = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool synced = whole && ::fsync(fd) == 0;
    ::close(fd);
    // A short write or a failed fsync removes the pointer, so a torn pointer is not left behind.
    if (!synced)
        ::unlink(pointer.c_str());
}

void RemoveSpentPointers(const RecoveryPlaces& places) {
    if (places.usual.empty() || OwnFolderRefusal(places.usual) != 0)
        return;
    for (const std::string& name : FolderNames(places.usual)) {
        if (!IsPointerName(name))
            continue;
        const std::string pointer = places.usual + "/" + name;
        const std::string folder = ReadPointer(pointer);
        const std::string copy = name.substr(0, name.size() - std::strlen(kPointerSuffix));
        struct stat st {};
        // lstat sees a dangling link as present, so only a copy truly gone, or an unreadable
        // pointer, removes the pointer.
        if (folder.empty() || ::lstat((folder + "/" + copy).c_str(), &st) != 0)
            ::unlink(pointer.c_str());
    }
}

int MakeRecoveryFolders(const std::string& folder) {
    // Searching from index 1 skips the root slash: "/a/b" makes "/a", then "/a/b". Parts that
    // exist already are accepted as they are; new ones get 0700.
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (end == std::string::npos)
            return 0;
    }
}

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    // "." and ".." are included; a folder that cannot be opened gives an empty list.
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

void RemoveLeftTemporaries(const std::string& folder) {
    // Only writer temporaries and reserved notes of processes that are gone are removed; ending
    // and lost notes are left for TakeLostCopyNotes.
    for (const std::string& name : FolderNames(folder))
        if (LeftByAGoneWriter(name, std::string(kTemporaryPrefix) + kCopyPrefix,
                              std::string(kCopySuffix) + kTemporarySuffix) ||
            LeftByAGoneWriter(name, kReservedPrefix, kReservedSuffix))
            ::unlink((folder + "/" + name).c_str());
}

void ReserveLostCopyNote(RecoveryPlaces& places) {
    // The note is created empty at start-up, so the later renames need no new inode on a full
    // disk. No O_EXCL: reserving again reopens the same file.
    const std::string name = ReservedNoteName(static_cast<long>(::getpid()));
    for (const std::string& folder : RecoveryPlacesToWrite(places)) {
        struct stat st {};
        // Whether the folder existed is read before ReadyRecoveryPlace can make it; a folder made
        // only for the note is recorded, or removed when the note cannot be created there.
        const bool existed = ::lstat(folder.c_str(), &st) == 0;
        if (ReadyRecoveryPlace(places, folder) != 0)
            continue;
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            places.reservedNote = path;
            places.madeForNote = existed ? std::string() : folder;
            return;
        }
        if (!existed)
            ::rmdir(folder.c_str());
    }
}

void DropLostCopyNote(RecoveryPlaces& places) {
    if (!places.reservedNote.empty())
        ::unlink(places.reservedNote.c_str());
    // rmdir fails on a folder that is no longer empty, so copies written there stay.
    if (!places.madeForNote.empty())
        ::rmdir(places.madeForNote.c_str()); // only while nothing else is there
    places.reservedNote.clear();
    places.madeForNote.clear();
}

void MarkSessionEnding(RecoveryPlaces& places, const std::string& copyName,
                       const std::string& file) {
    const std::string name = EndingNoteName(copyName);
    std::string note;
    // A rename in one folder needs no new inode.
    if (!places.reservedNote.empty()) {
        const std::string renamed = FolderOf(places.reservedNote) + "/" + name;
        // Renaming keeps the note in its folder; after this, reservedNote names the ending note,
        // so NoteLostCopy and DropLostCopyNote act on it.
        if (::rename(places.reservedNote.c_str(), renamed.c_str()) == 0)
            note = renamed;
    }
    int fd = -1;
    if (note.empty()) {
        // Without a reserved note, a new one is created with O_EXCL in the first place that takes
        // it.
        for (const std::string& folder : RecoveryPlacesToWrite(places)) {
            if (ReadyRecoveryPlace(places, folder) != 0)
                continue;
            fd = ::open((folder + "/" + name).c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0) {
                note = folder + "/" + name;
                break;
            }
        }
    } else {
        fd = ::open(note.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (note.empty())
        return; // the copy's own failure still leaves a note (NoteLostCopy)
    places.reservedNote = note;
    // A renamed note that cannot be reopened stays empty: it still marks the end, without the
    // file.
    if (fd < 0)
        return;
    // Best effort: a full disk leaves the note without the name.
    if (!file.empty() && ::write(fd, file.data(), file.size()) != static_cast<ssize_t>(file.size()))
        ::ftruncate(fd, 0);
    ::close(fd);
}

bool NoteLostCopy(const RecoveryPlaces& places, int error) {
    const std::string name = LostNoteName(error, static_cast<long>(::getpid()));
    // A rename in one folder needs no new inode.
    if (!places.reservedNote.empty() &&
        ::rename(places.reservedNote.c_str(),
                 (FolderOf(places.reservedNote) + "/" + name).c_str()) == 0)
        return true;
    for (const std::string& folder : RecoveryPlacesToWrite(places)) {
        if (ReadyRecoveryPlace(places, folder) != 0)
            continue;
        const int fd = ::open((folder + "/" + name).c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}

namespace {

// Whether the copy of that name is in one of the folders.
bool CopyIsIn(const std::vector<std::string>& folders, const std::string& copy) {
    struct stat st {};
    return std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
        return ::lstat((folder + "/" + copy).c_str(), &st) == 0;
    });
}

} // namespace

// Lost notes give the first error this call manages to remove, and each note is removed once read.
LostCopies TakeLostCopyNotes(const RecoveryPlaces& places) {
    LostCopies lost;
    const std::vector<std::string> folders = RecoveryPlacesToRead(places);
    for (const std::string& folder : folders)
        for (const std::string& name : FolderNames(folder)) {
            const std::string path = folder + "/" + name;
            const int noted = LostNoteError(name);
            if (noted != 0) {
                // Only a note this call unlinked counts, so two readers racing on one note do not
                // both tell it.
                if (::unlink(path.c_str()) == 0 && lost.error == 0)
                    lost.error = noted;
                continue;
            }
            // A note of an end that was killed: told once its program is
            // gone, unless the copy got its name before the kill.
            const std::string copy = CopyOfEndingNote(name);
            // The copy's own name carries its writer's pid: "recovery-12-00ab.qvr" is checked
            // against process 12, and an ending note of a running program is left alone.
            if (copy.empty() || !LeftByAGoneWriter(copy, kCopyPrefix, kCopySuffix))
                continue;
            const bool kept = CopyIsIn(folders, copy);
            // ReadPointer wants an absolute path, so a note without the file's name gives an empty
            // entry in killed.
            const std::string file = ReadPointer(path);
            if (::unlink(path.c_str()) == 0 && !kept)
                lost.killed.push_back(file);
        }
    return lost;
}

} // namespace qv
