#include "document/RecoveryPlaces.h"

#include <algorithm>
#include <cerrno>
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

// A writer's temporary file is its copy's name between these: the writer's
// number tells whether it still runs.
constexpr const char* kTemporaryPrefix = ".recovery-";
constexpr const char* kTemporarySuffix = ".qvr.tmp";
// "recovery-lost-ERRNO-PID.note": the error is in the name, so the note needs
// no room on a full disk.
constexpr const char* kLostPrefix = "recovery-lost-";
constexpr const char* kLostSuffix = ".note";

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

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

// A temporary left by a writer that was killed midway; one whose writer
// still runs is being written now and stays.
bool LeftByAGoneWriter(const std::string& name) {
    if (!StartsWith(name, kTemporaryPrefix) || !EndsWith(name, kTemporarySuffix))
        return false;
    const char* digits = name.c_str() + std::strlen(kTemporaryPrefix);
    char* end = nullptr;
    const long pid = std::strtol(digits, &end, 10);
    if (end == digits || *end != '-' || pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

std::string RecoveryFolderFor(const char* stateHome, const char* home) {
    // Relative paths in the variable are to be ignored.
    if (stateHome && stateHome[0] == '/')
        return std::string(stateHome) + "/quorvelis";
    return std::string(home ? home : "") + "/.local/state/quorvelis";
}

std::string RecoveryFolder() {
    const char* home = std::getenv("HOME");
    const std::string fallback = home && *home ? std::string() : PasswordDatabaseHome();
    return RecoveryFolderFor(std::getenv("XDG_STATE_HOME"),
                             home && *home ? home : fallback.c_str());
}

std::string SpareRecoveryFolderFor(const char* runtimeDir, const char* tmpDir, unsigned uid) {
    if (runtimeDir && runtimeDir[0] == '/')
        return std::string(runtimeDir) + "/quorvelis";
    // Others share the temporary folder: the user's number keeps the
    // folders of two users apart.
    const std::string tmp = tmpDir && tmpDir[0] == '/' ? tmpDir : "/tmp";
    return tmp + "/quorvelis-" + std::to_string(uid);
}

RecoveryPlaces RecoveryPlacesHere() {
    const unsigned uid = ::geteuid();
    const char* tmpDir = std::getenv("TMPDIR");
    RecoveryPlaces places{RecoveryFolder(),
                          SpareRecoveryFolderFor(std::getenv("XDG_RUNTIME_DIR"), tmpDir, uid)};
    // A session started another way (from a terminal without the runtime
    // folder, or from the desktop with it) kept its copy there.
    const std::string runtime = "/run/user/" + std::to_string(uid);
    for (const std::string& other : {SpareRecoveryFolderFor(runtime.c_str(), nullptr, uid),
                                     SpareRecoveryFolderFor(nullptr, tmpDir, uid),
                                     SpareRecoveryFolderFor(nullptr, nullptr, uid)})
        if (other != places.folder && other != places.spare &&
            std::find(places.elsewhere.begin(), places.elsewhere.end(), other) ==
                places.elsewhere.end())
            places.elsewhere.push_back(other);
    return places;
}

std::vector<std::string> RecoveryPlacesToRead(const RecoveryPlaces& places) {
    std::vector<std::string> folders{places.folder};
    std::vector<std::string> spares{places.spare};
    spares.insert(spares.end(), places.elsewhere.begin(), places.elsewhere.end());
    for (const std::string& spare : spares)
        if (!spare.empty() && std::find(folders.begin(), folders.end(), spare) == folders.end() &&
            PrivateFolderRefusal(spare) == 0)
            folders.push_back(spare);
    return folders;
}

int MakeRecoveryFolders(const std::string& folder) {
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
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

std::string RecoveryTemporaryName(const std::string& copyName) {
    return "." + copyName + ".tmp";
}

void RemoveLeftTemporaries(const std::string& folder) {
    for (const std::string& name : FolderNames(folder))
        if (LeftByAGoneWriter(name))
            ::unlink((folder + "/" + name).c_str());
}

void NoteLostCopy(const RecoveryPlaces& places, int error) {
    const std::string name = kLostPrefix + std::to_string(error) + "-" +
                             std::to_string(static_cast<long>(::getpid())) + kLostSuffix;
    for (const std::string& folder : {places.folder, places.spare}) {
        if (folder == places.spare && PrivateFolderRefusal(folder) != 0)
            continue;
        const int fd = ::open((folder + "/" + name).c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return;
        }
    }
}

int TakeLostCopyNotes(const RecoveryPlaces& places) {
    int error = 0;
    for (const std::string& folder : RecoveryPlacesToRead(places))
        for (const std::string& name : FolderNames(folder)) {
            if (!StartsWith(name, kLostPrefix) || !EndsWith(name, kLostSuffix))
                continue;
            const int noted = std::atoi(name.c_str() + std::strlen(kLostPrefix));
            if (::unlink((folder + "/" + name).c_str()) == 0 && error == 0 && noted > 0)
                error = noted;
        }
    return error;
}

} // namespace qv
