// Runs the headless tests (core and link) in folders of their own, as the
// window tests run: whatever the environment names, a test process keeps
// its home, XDG folders, temporary files and the login's folders (/run/user,
// /tmp, given to the code through QV_LOGIN_FOLDERS_ROOT) in one new folder,
// and only that folder is removed at the end. A user's recovery copies,
// profile and notes are never read or removed by a test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A new folder in the system's temporary place, with what the environment
// would name made inside it; empty when it cannot be made.
std::string OwnFolders() {
    std::string own = "/tmp/qvtests-XXXXXX";
    if (!mkdtemp(own.data()))
        return {};
    // Tests run parts as another user (setpriv): they must reach the
    // temporary folder, as they reach /tmp.
    if (chmod(own.c_str(), 0755) != 0)
        return {};
    const std::string uid = std::to_string(geteuid());
    struct Made {
        const char* path;
        mode_t mode;
    } made[] = {
        {"/home", 0700},       {"/config", 0700},    {"/state", 0700},          {"/data", 0700},
        {"/cache", 0700},      {"/runtime", 0700},   {"/tmp", 01777},           {"/login", 0755},
        {"/login/tmp", 01777}, {"/login/run", 0755}, {"/login/run/user", 0755},
    };
    for (const Made& m : made)
        if (mkdir((own + m.path).c_str(), m.mode) != 0 ||
            chmod((own + m.path).c_str(), m.mode) != 0)
            return {};
    // The login's runtime folder, as the system makes it.
    if (mkdir((own + "/login/run/user/" + uid).c_str(), 0700) != 0)
        return {};
    return own;
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests touches nothing.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    const std::string own = OwnFolders();
    if (own.empty()) {
        std::fprintf(stderr, "no private folder for the tests could be made in /tmp\n");
        return 1;
    }
    setenv("HOME", (own + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (own + "/config").c_str(), 1);
    setenv("XDG_STATE_HOME", (own + "/state").c_str(), 1);
    setenv("XDG_DATA_HOME", (own + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (own + "/cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (own + "/runtime").c_str(), 1);
    setenv("TMPDIR", (own + "/tmp").c_str(), 1);
    setenv("QV_PROFILE", (own + "/config/profile.ini").c_str(), 1);
    setenv("QV_LOGIN_FOLDERS_ROOT", (own + "/login").c_str(), 1);
    const pid_t runner = getpid();
    const int rc = RUN_ALL_TESTS();
    // A forked child that ran the tests' main on leaves the folder to its parent.
    if (getpid() == runner) {
        std::error_code ignored;
        std::filesystem::remove_all(own, ignored);
    }
    return rc;
}
