// The program run as a process of its own, as a user starts it, and what a
// user does to it through the display: waiting for its windows by their
// titles, giving one the keyboard focus as a window manager would, and
// pressing keys (XTest). Also a display of a test's own, to take away.
#pragma once
#include <map>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "tests/TestPaths.h"

struct _XDisplay;

namespace qv::test {

// A connection of the test's own to a display. X errors about windows that
// went away meanwhile are ignored on this connection only.
class DisplayHand {
public:
    explicit DisplayHand(const std::string& display);
    ~DisplayHand();
    DisplayHand(const DisplayHand&) = delete;
    DisplayHand& operator=(const DisplayHand&) = delete;
    bool Ok() const { return display_ != nullptr; }

    // The titles of the top-level windows the process shows on the display.
    std::vector<std::string> TitlesOf(pid_t pid);
    // Waits until the process shows a window with this title, a modal one
    // where asked (a question, not a progress window of the same title); 0
    // when it did not within the tests' waiting time.
    unsigned long AwaitWindow(pid_t pid, const std::string& title, bool modal = false);
    // Waits until the process shows no window with this title any more.
    bool AwaitNoWindow(pid_t pid, const std::string& title);
    // Gives the window the keyboard focus and waits until it has it.
    bool Focus(unsigned long window);
    // Presses and releases a key named as X names it ("Return", "Alt_L",
    // "s"), and waits until the display has passed it on.
    void Press(const char* key);
    // A property of the window as its bytes (empty when it has none), and
    // the window's size.
    std::string PropertyOf(unsigned long window, const char* name);
    std::pair<int, int> SizeOf(unsigned long window);

private:
    unsigned long Find(pid_t pid, const std::string& title, bool modal);
    struct _XDisplay* display_ = nullptr; // Xlib's Display
};

// The program (the one the build made, unless another is named) started
// with these arguments and environment variables (the rest as this process
// has them); its output goes to a log file. Ended with SIGKILL if it still
// runs when this goes. The login's folders it reads are this test
// process's own (LoginFoldersCover in tests/OwnFolders.h): a test that starts
// it skips where LoginFoldersCover::Possible says no.
class ProgramProcess {
public:
    ProgramProcess(const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& environment,
                   const std::string& logFile, const std::string& program = kProgram);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    pid_t Pid() const { return pid_; }
    void Signal(int signal);
    // Waits for the end within the tests' waiting time: true once it ended.
    bool AwaitEnd();
    int ExitCode() const { return exitCode_; }   // -1 unless it exited
    int EndSignal() const { return endSignal_; } // 0 unless a signal ended it
    std::string Log() const;

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int exitCode_ = -1;
    int endSignal_ = 0;
    std::string logFile_;
};

// An Xvfb display of the test's own, so the test can take it away.
class OwnDisplay {
public:
    OwnDisplay();
    ~OwnDisplay();
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;
    // ":N", or empty when none could be started.
    const std::string& Name() const { return name_; }
    // Kills the server at once, as a crash or a lost connection would.
    void TakeAway();

private:
    pid_t pid_ = -1;
    std::string name_;
};

} // namespace qv::test
