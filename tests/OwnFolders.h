// Every test process, headless or with windows, keeps to one folder of its
// own, whatever the environment names: its home, XDG folders, temporary
// files, profile (QV_PROFILE) and the login's folders (/run/user/UID, /tmp)
// are made there, and only that folder is removed at the end. A user's
// recovery copies, profile and notes are never read or removed by a test.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/LoginFolders.h"

namespace qv::test {

// The tests' main: parses gtest's arguments, makes the folder, points the
// environment at it and runs `run` (RUN_ALL_TESTS, with whatever the
// process starts around it). Listing the tests makes nothing.
int RunInOwnFolders(int& argc, char** argv, const std::function<int()>& run);

// This process's own folder; empty before RunInOwnFolders made it.
const std::string& OwnFolder();
// The profile file the environment names for this process.
std::string OwnProfilePath();
// The login's folders of this process's own, to hand to the code that would
// otherwise read the system's.
LoginFolders OwnLoginFolders();

// A program a test starts as a process of its own reads the system's login
// folders (it is handed no others). It runs in a mount namespace of its own
// (a user namespace too where the test is not root) in which
// /run/user/UID, where it exists, and /tmp/quorvelis-UID are this process's
// own login folders, and the rest of /tmp is the system's as it was when
// the cover was made. Made in the parent; Enter runs in the child between
// fork and exec.
class LoginFoldersCover {
public:
    LoginFoldersCover();
    // Whether a child can be covered on this machine; why not in `why`.
    static bool Possible(std::string* why = nullptr);
    // Only system calls, as the child of a threaded process may make: 0, or
    // the error of the step it names in `step`.
    int Enter(const char** step) const;

private:
    struct Entry {
        std::string path; // in /tmp
        std::string from; // the same under the covered /tmp
        enum Kind { kFolder, kLink, kOther } kind;
        std::string linkTo;
    };
    std::string uidMap_, gidMap_;
    std::vector<Entry> tmp_;
    std::string spare_, ownSpare_, runtime_, ownRuntime_;
};

} // namespace qv::test
