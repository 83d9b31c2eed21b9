// Runs the GUI tests inside the program's own application object, each test
// process with a private profile file, state folder (where a session's
// unsaved settings are kept), runtime folder and temporary folder.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/image.h>
#include <wx/init.h>

#include "app/QuorvelApp.h"
#include "tests/gui/GuiTestSupport.h"

wxIMPLEMENT_APP_NO_MAIN(qv::CQuorvelApp);

namespace {
// A failed wx assertion fails the test instead of opening a dialog nobody answers.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE() << "wx assertion " << cond << " in " << func << " (" << file << ":" << line
                  << "): " << msg;
}

// A new folder (mode 0700) in the system's temporary place, with the
// runtime and temporary folders inside it; empty when it cannot be made.
std::string OwnFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && base[0] == '/' ? base : "/tmp") + "/qvgui-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        pattern = "/tmp/qvgui-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return {};
    }
    for (const char* sub : {"/runtime", "/tmp"})
        if (mkdir((pattern + sub).c_str(), 0700) != 0)
            return {};
    return pattern;
}
} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // A test whose runner was killed (a time-out) must not live on and
    // disturb the next test on its display.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Whatever the environment names (a user's QV_PROFILE, state and runtime
    // folders, TMPDIR), this process and what it starts keep their profile,
    // state, recovery copies and temporary files in one folder of its own,
    // and only that folder is removed at the end.
    const std::string own = OwnFolder();
    if (own.empty()) {
        std::fprintf(stderr, "no private temporary folder could be made\n");
        return 1;
    }
    setenv("QV_PROFILE", (own + "/profile.ini").c_str(), 1);
    qv::test::SetOwnProfile(own + "/profile.ini");
    setenv("XDG_STATE_HOME", (own + "/state").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (own + "/runtime").c_str(), 1);
    setenv("TMPDIR", (own + "/tmp").c_str(), 1);
    // Every start also reads the usual state folder in the home folder, and a
    // copy kept elsewhere leaves a pointer there: a home of this run's own.
    const std::string home = own + "/home";
    mkdir(home.c_str(), 0700);
    setenv("HOME", home.c_str(), 1);
    // Nor does a start read the login's runtime folder (/run/user/UID) or
    // the system's temporary folder: the login's folders are this run's too.
    mkdir((own + "/login").c_str(), 0700);
    setenv("QV_LOGIN_FOLDERS_ROOT", (own + "/login").c_str(), 1);
    // No accessibility bus runs beside the test displays: without this GTK
    // would try to start a session bus for it in every test process. The
    // screen reader's tests bring a bus of their own.
    if (!std::getenv("QV_ACCESSIBILITY_BUS"))
        setenv("NO_AT_BRIDGE", "1", 0);
    wxApp::SetInstance(new qv::CQuorvelApp);
    if (!wxEntryStart(argc, argv))
        return 1;
    wxInitAllImageHandlers();
    wxSetAssertHandler(FailOnAssert);
    const int rc = RUN_ALL_TESTS();
    wxEntryCleanup();
    std::error_code ignored;
    std::filesystem::remove_all(own, ignored);
    return rc;
}
