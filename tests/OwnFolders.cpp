#include "tests/OwnFolders.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qv::test {

namespace {

std::string& Own() {
    static std::string own;
    return own;
}

std::string Uid() {
    return std::to_string(::geteuid());
}

// A new folder in the system's temporary place, with what the environment
// would name made inside it; empty when it cannot be made.
std::string MakeOwnFolder() {
    std::string own = "/tmp/qvtests-XXXXXX";
    if (!mkdtemp(own.data()))
        return {};
    // Tests run parts as another user (setpriv): they must reach the
    // temporary folder, as they reach /tmp.
    if (chmod(own.c_str(), 0755) != 0)
        return {};
    struct Made {
        std::string path;
        mode_t mode;
    } made[] = {
        {"/home", 0700},
        {"/config", 0700},
        {"/state", 0700},
        {"/data", 0700},
        {"/cache", 0700},
        {"/runtime", 0700},
        {"/tmp", 01777},
        {"/login", 0755},
        {"/login/tmp", 01777},
        {"/login/run", 0755},
        {"/login/run/user", 0755},
        // The login's runtime folder, as the system makes it.
        {"/login/run/user/" + Uid(), 0700},
    };
    for (const Made& m : made)
        if (mkdir((own + m.path).c_str(), m.mode) != 0 ||
            chmod((own + m.path).c_str(), m.mode) != 0)
            return {};
    return own;
}

} // namespace

const std::string& OwnFolder() {
    return Own();
}

std::string OwnProfilePath() {
    return Own() + "/config/profile.ini";
}

LoginFolders OwnLoginFolders() {
    return {Own() + "/login/run/user/" + Uid(), Own() + "/login/tmp"};
}

int RunInOwnFolders(int& argc, char** argv, const std::function<int()>& run) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    const std::string own = MakeOwnFolder();
    if (own.empty()) {
        std::fprintf(stderr, "no private folder for the tests could be made in /tmp\n");
        return 1;
    }
    Own() = own;
    setenv("HOME", (own + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (own + "/config").c_str(), 1);
    setenv("XDG_STATE_HOME", (own + "/state").c_str(), 1);
    setenv("XDG_DATA_HOME", (own + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (own + "/cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (own + "/runtime").c_str(), 1);
    setenv("TMPDIR", (own + "/tmp").c_str(), 1);
    setenv("QV_PROFILE", OwnProfilePath().c_str(), 1);
    const pid_t runner = getpid();
    const int rc = run();
    // A forked child that ran the tests' main on leaves the folder to its parent.
    if (getpid() == runner) {
        std::error_code ignored;
        std::filesystem::remove_all(own, ignored);
    }
    return rc;
}

namespace {

// Where the child keeps the system's /tmp open while it covers it: a fixed
// number, so that the names under it are written before the fork.
constexpr int kCoveredTmpFd = 987;

// Writes the whole text to the file; 0 or the error.
int WriteFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const bool whole = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const int error = whole ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace

LoginFoldersCover::LoginFoldersCover()
    : uidMap_(Uid() + " " + Uid() + " 1"),
      gidMap_(std::to_string(::getegid()) + " " + std::to_string(::getegid()) + " 1"),
      spare_("/tmp/quorvelis-" + Uid()), runtime_("/run/user/" + Uid()) {
    const LoginFolders own = OwnLoginFolders();
    ownRuntime_ = own.runtime;
    ownSpare_ = own.tmp + "/quorvelis-" + Uid();
    // Made where missing, private as the program makes it.
    ::mkdir(ownSpare_.c_str(), 0700);
    const std::string covered = "/proc/self/fd/" + std::to_string(kCoveredTmpFd) + "/";
    if (DIR* d = ::opendir("/tmp")) {
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == ".." || "/tmp/" + name == spare_)
                continue;
            struct stat st {};
            if (::lstat(("/tmp/" + name).c_str(), &st) != 0)
                continue;
            Entry entry{"/tmp/" + name, covered + name, Entry::kOther, {}};
            if (S_ISDIR(st.st_mode)) {
                entry.kind = Entry::kFolder;
            } else if (S_ISLNK(st.st_mode)) {
                entry.kind = Entry::kLink;
                std::vector<char> to(static_cast<size_t>(st.st_size) + 1);
                const ssize_t got = ::readlink(("/tmp/" + name).c_str(), to.data(), to.size());
                if (got < 0 || static_cast<size_t>(got) >= to.size())
                    continue;
                entry.linkTo.assign(to.data(), static_cast<size_t>(got));
            }
            tmp_.push_back(std::move(entry));
        }
        ::closedir(d);
    }
}

int LoginFoldersCover::Enter(const char** step) const {
    auto failed = [step](const char* what) {
        *step = what;
        return errno ? errno : EIO;
    };
    // A mount namespace of its own; where the process may not make one, a
    // user namespace too, in which the user stays who they are.
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return failed("make a mount namespace");
        errno = WriteFile("/proc/self/setgroups", "deny");
        if (errno != 0 && errno != ENOENT)
            return failed("deny setgroups");
        if ((errno = WriteFile("/proc/self/uid_map", uidMap_)) != 0)
            return failed("map the user");
        if ((errno = WriteFile("/proc/self/gid_map", gidMap_)) != 0)
            return failed("map the group");
    }
    // Nothing mounted here reaches the system's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failed("make the mounts private");
    // /tmp covered by a folder of the child's own, in which every name the
    // system's /tmp held stands again as it is there, but the login's.
    const int old = ::open("/tmp", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (old < 0 || ::dup3(old, kCoveredTmpFd, O_CLOEXEC) < 0)
        return failed("open /tmp");
    ::close(old);
    if (::mount("qv-tmp", "/tmp", "tmpfs", 0, "mode=1777") != 0)
        return failed("cover /tmp");
    for (const Entry& e : tmp_) {
        const char* to = e.path.c_str();
        if (e.kind == Entry::kLink) {
            if (::symlink(e.linkTo.c_str(), to) != 0)
                return failed("put back a link in /tmp");
            continue;
        }
        if (e.kind == Entry::kFolder) {
            if (::mkdir(to, 0700) != 0)
                return failed("make a place in /tmp");
        } else {
            const int place = ::open(to, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (place < 0)
                return failed("make a place in /tmp");
            ::close(place);
        }
        // A name gone since the cover was made needs no place.
        if (::mount(e.from.c_str(), to, nullptr, MS_BIND | MS_REC, nullptr) != 0 && errno != ENOENT)
            return failed("put back a name in /tmp");
    }
    ::close(kCoveredTmpFd);
    if (::mkdir(spare_.c_str(), 0700) != 0 ||
        ::mount(ownSpare_.c_str(), spare_.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return failed("cover /tmp/quorvelis-UID");
    // The login's runtime folder, where the system has one: a program of
    // another user cannot make it, and one that is not there is never read.
    struct stat st {};
    if (::stat(runtime_.c_str(), &st) == 0 &&
        ::mount(ownRuntime_.c_str(), runtime_.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return failed("cover /run/user/UID");
    return 0;
}

bool LoginFoldersCover::Possible(std::string* why) {
    static int error = -1;
    static std::string step;
    if (error < 0) {
        const LoginFoldersCover cover;
        int report[2];
        if (::pipe2(report, O_CLOEXEC) != 0)
            return false;
        const pid_t child = ::fork();
        if (child == 0) {
            const char* failed = "";
            const int got = cover.Enter(&failed);
            (void)!::write(report[1], failed, std::strlen(failed));
            ::_exit(got);
        }
        ::close(report[1]);
        char said[128] = {};
        (void)!::read(report[0], said, sizeof said - 1);
        ::close(report[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        error = WIFEXITED(status) ? WEXITSTATUS(status) : EIO;
        step = said;
    }
    if (why && error != 0)
        *why = "cannot " + step + " (" + std::strerror(error) + ")";
    return error == 0;
}

} // namespace qv::test
