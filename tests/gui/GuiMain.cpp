// Runs the GUI tests inside the program's own application object, in the
// folders of the test process's own that every test process keeps to
// (tests/OwnFolders.h): the application is handed its login folders too.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <wx/image.h>
#include <wx/init.h>

#include "app/QuorvelApp.h"
#include "tests/OwnFolders.h"
#include "tests/gui/GuiTestSupport.h"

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
    return qv::test::RunInOwnFolders(argc, argv, [&] {
        // A test whose runner was killed (a time-out) must not live on and
        // disturb the next test on its display.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // No accessibility bus runs beside the test displays: without this
        // GTK would try to start a session bus for it in every test process.
        // The screen reader's tests bring a bus of their own.
        if (!std::getenv("QV_ACCESSIBILITY_BUS"))
            setenv("NO_AT_BRIDGE", "1", 0);
        auto* app = new qv::CQuorvelApp;
        app->SetLoginFolders(qv::test::OwnLoginFolders());
        wxApp::SetInstance(app);
        if (!wxEntryStart(argc, argv))
            return 1;
        wxInitAllImageHandlers();
        wxSetAssertHandler(FailOnAssert);
        const int rc = RUN_ALL_TESTS();
        wxEntryCleanup();
        return rc;
    });
}
