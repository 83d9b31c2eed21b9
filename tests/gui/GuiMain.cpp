// Runs the GUI tests inside the program's own application object, each test
// process with a private profile file and a private state folder (where a
// session's unsaved settings are kept).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/image.h>
#include <wx/init.h>

#include "app/QuorvelApp.h"

wxIMPLEMENT_APP_NO_MAIN(qv::CQuorvelApp);

namespace {
// A failed wx assertion fails the test instead of opening a dialog nobody answers.
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE() << "wx assertion " << cond << " in " << func << " (" << file << ":" << line
                  << "): " << msg;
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
    if (!std::getenv("QV_PROFILE")) {
        const std::string profile = "/tmp/qvgui-profile-" + std::to_string(getpid()) + ".ini";
        setenv("QV_PROFILE", profile.c_str(), 1);
    }
    const std::string state = "/tmp/qvgui-state-" + std::to_string(getpid());
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    // Every start also reads the usual state folder in the home folder, and a
    // copy kept elsewhere leaves a pointer there: a home of this run's own.
    const std::string home = "/tmp/qvgui-home-" + std::to_string(getpid());
    mkdir(home.c_str(), 0700);
    setenv("HOME", home.c_str(), 1);
    // The spare place of recovery copies, too, is this run's own.
    const std::string runtime = "/tmp/qvgui-runtime-" + std::to_string(getpid());
    mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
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
    std::remove(std::getenv("QV_PROFILE"));
    std::error_code ignored;
    std::filesystem::remove_all(state, ignored);
    std::filesystem::remove_all(runtime, ignored);
    std::filesystem::remove_all(home, ignored);
    return rc;
}
