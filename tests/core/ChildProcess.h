// Running a piece of a test in a child process: for code that may block
// forever, must run as another user, or is killed on purpose.
#pragma once
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <grp.h>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace qv::test {

struct ChildEnd {
    bool finished = false; // false: still running after the time limit, then killed
    int exitCode = -1;     // when it exited
    int signal = 0;        // when a signal ended it
};

// Runs body in a forked child; its result is the child's exit code.
inline ChildEnd RunInChild(const std::function<int()>& body, int seconds = 10) {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body() & 0xFF);
    ChildEnd end;
    if (pid < 0)
        return end;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return end;
        }
        ::usleep(5000);
    }
    end.finished = true;
    if (WIFEXITED(status))
        end.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        end.signal = WTERMSIG(status);
    return end;
}

// Gives this (child) process mounts of its own, as root or in a user
// namespace of its own where root is not at hand: false when neither works.
inline bool OwnMountNamespace() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// An environment variable of this process set (or, without a value, unset)
// while this lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* before = std::getenv(name))
            before_ = before;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (before_)
            ::setenv(name_, before_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

// Ids no account on the machine needs to have: a person's account as the
// tests meet it, and another user who plants things in a shared folder.
constexpr uid_t kUserId = 4711;
constexpr uid_t kOtherUserId = 4712;

// Whether this process may take another user's id (CI runs the tests as root).
inline bool CanActAsAnotherUser() {
    return ::geteuid() == 0;
}

// Runs body in a child under uid/gid with no other groups, as a person's
// session runs: root's way past the permission bits is gone. Needs
// CanActAsAnotherUser; exit code 99 when the ids could not be taken.
inline ChildEnd RunAsUser(uid_t uid, const std::function<int()>& body, int seconds = 10) {
    return RunInChild(
        [&] {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 ||
                ::setresuid(uid, uid, uid) != 0)
                return 99;
            return body();
        },
        seconds);
}

// As RunAsUser, with the given groups besides the user's own.
inline ChildEnd RunAsUserInGroups(uid_t uid, const std::vector<gid_t>& groups,
                                  const std::function<int()>& body, int seconds = 10) {
    return RunInChild(
        [&] {
            if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(uid, uid, uid) != 0 ||
                ::setresuid(uid, uid, uid) != 0)
                return 99;
            return body();
        },
        seconds);
}

// Another user flips a name between missing and a symbolic link until
// this ends: a bounded loop in a process of its own, killed here.
class LinkFlipper {
public:
    LinkFlipper(const std::string& link, const std::string& points, uid_t uid,
                const std::vector<gid_t>& groups) {
        pid_ = ::fork();
        if (pid_ != 0)
            return;
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(uid, uid, uid) != 0 ||
            ::setresuid(uid, uid, uid) != 0)
            ::_exit(99);
        for (long i = 0; i < 50'000'000; ++i) {
            ::symlink(points.c_str(), link.c_str());
            ::unlink(link.c_str());
        }
        ::_exit(0);
    }
    ~LinkFlipper() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    LinkFlipper(const LinkFlipper&) = delete;
    LinkFlipper& operator=(const LinkFlipper&) = delete;

private:
    pid_t pid_ = -1;
};

} // namespace qv::test
