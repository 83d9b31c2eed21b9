/*
 * Starts the program under test as a child process with a merged environment and a log file,
 * drives its windows through a test-owned X connection, and runs a private Xvfb server.
 * DisplayHand finds windows by walking the root's children two levels down and matching
 * _NET_WM_PID, _NET_WM_NAME and map state. Each query runs under an ErrorTrap, so errors about
 * windows that vanish mid-walk are dropped. The waiting calls repeat these queries through Within
 * until kWaitMs runs out. ProgramProcess records the exit code or signal once AwaitEnd reaps the
 * child, and OwnDisplay reads the server's display number from a pipe.
 */
#include "tests/gui/ProgramProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/OwnFolders.h"
#include "tests/TestPaths.h"
#include "tests/gui/PumpUntil.h"

// Last: Xlib's macros (None, Bool, Status, True...) would clash with wx and
// gtest.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

// The child's environment starts from this process's own, read entry by entry.
extern char** environ;

namespace qv::test {

namespace {

// While a call on the test's connection runs, its errors (a window that
// went away between two requests) are ignored; everyone else's still go to
// the toolkit's handler.
Display* g_trapped = nullptr;
XErrorHandler g_before = nullptr;

// Returning 0 from an Xlib error handler discards the error; with no earlier handler, errors on
// other connections are discarded too.
int IgnoreTrappedErrors(Display* display, XErrorEvent* error) {
    if (display == g_trapped)
        return 0;
    return g_before ? g_before(display, error) : 0;
}

// Scoped: installs the filter for its display on construction and puts the earlier handler back on
// destruction.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : display_(display) {
        g_trapped = display;
        g_before = XSetErrorHandler(IgnoreTrappedErrors);
    }
    ~ErrorTrap() {
        // Syncing first makes errors for requests still buffered arrive while the filter is in
        // place, not after the old handler is back.
        XSync(display_, False);
        XSetErrorHandler(g_before);
        g_trapped = nullptr;
    }

private:
    Display* display_;
};

// Polls until done() holds, within the tests' waiting time.
bool Within(const std::function<bool()>& done) {
    // done() is checked before the deadline, so a condition already true returns at once;
    // otherwise it is retried every 5 ms.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        ::usleep(5000);
    }
    return true;
}

std::string Property(Display* display, Window window, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    // The length is counted in 32-bit units, so at most 4096 of them are read.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False,
                           AnyPropertyType, &type, &format, &items, &after, &data) == Success &&
        data) {
        // Xlib hands format-32 data back as an array of long, so each item takes sizeof(long)
        // bytes: 3 items of format 32 give 24 bytes on a 64-bit build, while 3 items of format 8
        // give 3.
        const size_t bytes = items * static_cast<size_t>(format == 32 ? sizeof(long) : format / 8);
        value.assign(reinterpret_cast<const char*>(data), bytes);
    }
    if (data)
        XFree(data);
    return value;
}

bool Viewable(Display* display, Window window) {
    XWindowAttributes a{};
    return XGetWindowAttributes(display, window, &a) != 0 && a.map_state == IsViewable;
}

// The toolkit marks a modal window so in its state before it maps it, with
// or without a window manager.
bool Modal(Display* display, Window window) {
    const std::string state = Property(display, window, "_NET_WM_STATE");
    const Atom modal = XInternAtom(display, "_NET_WM_STATE_MODAL", False);
    // Steps in sizeof(long) because Property kept format-32 items as longs; a trailing partial
    // item is ignored.
    for (size_t at = 0; at + sizeof(long) <= state.size(); at += sizeof(long)) {
        Atom atom = 0;
        std::memcpy(&atom, state.data() + at, sizeof atom);
        if (atom == modal)
            return true;
    }
    return false;
}

long PidOf(Display* display, Window window) {
    const std::string pid = Property(display, window, "_NET_WM_PID");
    long value = -1;
    // A missing or too short property leaves -1.
    if (pid.size() >= sizeof value)
        std::memcpy(&value, pid.data(), sizeof value);
    return value;
}

// The top-level windows: the root's children, and theirs where a window
// manager put its frames between.
std::vector<Window> TopLevels(Display* display) {
    std::vector<Window> found;
    // Depth 1 is the root's children; recursing only below depth 2 collects them and their
    // children, where a window manager's frame holds the client, and nothing deeper.
    std::function<void(Window, int)> walk = [&](Window parent, int depth) {
        Window root = 0, up = 0, *children = nullptr;
        unsigned count = 0;
        // A window that went away makes XQueryTree fail; its subtree is then skipped.
        if (XQueryTree(display, parent, &root, &up, &children, &count) == 0)
            return;
        for (unsigned i = 0; i < count; ++i) {
            found.push_back(children[i]);
            if (depth < 2)
                walk(children[i], depth + 1);
        }
        if (children)
            XFree(children);
    };
    walk(XDefaultRootWindow(display), 1);
    return found;
}

} // namespace

DisplayHand::DisplayHand(const std::string& display) {
    // display_ stays null when the display cannot be opened; Ok reports this.
    display_ = XOpenDisplay(display.c_str());
}

DisplayHand::~DisplayHand() {
    if (display_)
        XCloseDisplay(display_);
}

std::vector<std::string> DisplayHand::TitlesOf(pid_t pid) {
    std::vector<std::string> titles;
    const ErrorTrap trap(display_);
    // Windows not yet mapped are left out; the titles are the raw bytes of _NET_WM_NAME.
    for (Window w : TopLevels(display_))
        if (PidOf(display_, w) == pid && Viewable(display_, w))
            titles.push_back(Property(display_, w, "_NET_WM_NAME"));
    return titles;
}

// Returns the first match in tree order, or 0 (None) when there is none.
unsigned long DisplayHand::Find(pid_t pid, const std::string& title, bool modal) {
    const ErrorTrap trap(display_);
    for (Window w : TopLevels(display_))
        if (PidOf(display_, w) == pid && Viewable(display_, w) &&
            Property(display_, w, "_NET_WM_NAME") == title && (!modal || Modal(display_, w)))
            return w;
    return 0;
}

unsigned long DisplayHand::AwaitWindow(pid_t pid, const std::string& title, bool modal) {
    unsigned long window = 0;
    // The assignment keeps Find's last result, so a timeout returns 0.
    Within([&] { return (window = Find(pid, title, modal)) != 0; });
    return window;
}

bool DisplayHand::AwaitNoWindow(pid_t pid, const std::string& title) {
    return Within([&] { return Find(pid, title, false) == 0; });
}

// Until the window is mapped the request fails; it is made again until the
// display says the window has the focus.
bool DisplayHand::Focus(unsigned long window) {
    // Each try raises, sets the focus and syncs so the server has handled both before the focus is
    // read back; the error for a window not yet mapped is swallowed by the trap.
    return Within([&] {
        const ErrorTrap trap(display_);
        XRaiseWindow(display_, window);
        XSetInputFocus(display_, window, RevertToParent, CurrentTime);
        XSync(display_, False);
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        return focus == window;
    });
}

void DisplayHand::Press(const char* key) {
    // An unknown name gives NoSymbol and so keycode 0; the ASSERT then ends this function with a
    // test failure.
    const unsigned code = XKeysymToKeycode(display_, XStringToKeysym(key));
    ASSERT_NE(code, 0u) << key;
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    // Flushes the fake events and waits until the server has processed them.
    XSync(display_, False);
}

std::string DisplayHand::PropertyOf(unsigned long window, const char* name) {
    const ErrorTrap trap(display_);
    return Property(display_, window, name);
}

std::pair<int, int> DisplayHand::SizeOf(unsigned long window) {
    const ErrorTrap trap(display_);
    XWindowAttributes a{};
    // A zero status means the window is gone; the size is then {0, 0}.
    if (XGetWindowAttributes(display_, window, &a) == 0)
        return {0, 0};
    return {a.width, a.height};
}

ProgramProcess::ProgramProcess(const std::vector<std::string>& args,
                               const std::map<std::string, std::string>& environment,
                               const std::string& logFile, const std::string& program)
    : logFile_(logFile) {
    // argv[0] is also the path execve runs, so program must be a path; no PATH search is made.
    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // The name is the part before '='. Names given in environment are dropped here and added
        // below, so DISPLAY=:0 here with {"DISPLAY", ":5"} yields only DISPLAY=:5.
        if (!environment.count(entry.substr(0, entry.find('='))))
            envStrings.push_back(entry);
    }
    for (const auto& [name, value] : environment)
        envStrings.push_back(name + "=" + value);
    // argv and envp point into argStrings and envStrings, which must stay unchanged until execve;
    // they are built before fork.
    std::vector<char*> argv, envp;
    for (std::string& s : argStrings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    for (std::string& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    // The program reads the login's folders of the system: they are this
    // test process's own where it runs.
    const LoginFoldersCover cover;
    // O_CLOEXEC keeps these descriptors out of the program; the copies dup2 makes onto 0, 1 and 2
    // do not carry the flag and so stay open.
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // When fork fails pid_ is -1, and Signal, AwaitEnd and the destructor do nothing.
    pid_ = ::fork();
    if (pid_ == 0) {
        // Gone with the test, whatever ends it; signals as a fresh process has them.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The signal mask and ignored dispositions survive fork and execve, so both are reset
        // here.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGPIPE})
            ::signal(signal, SIG_DFL);
        ::dup2(input, 0);
        ::dup2(log, 1);
        ::dup2(log, 2);
        const char* step = "";
        // Enter names the step that failed; exit 126 tells this apart from an exec failure, 127,
        // through ExitCode and the log.
        if (const int error = cover.Enter(&step)) {
            std::fprintf(stderr, "ProgramProcess: cannot %s: %s\n", step, std::strerror(error));
            ::_exit(126);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(log);
    ::close(input);
}

ProgramProcess::~ProgramProcess() {
    // Once ended_ is set the child has been reaped, so it is neither killed nor waited for again.
    if (pid_ > 0 && !ended_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

void ProgramProcess::Signal(int signal) {
    if (pid_ > 0 && !ended_)
        ::kill(pid_, signal);
}

bool ProgramProcess::AwaitEnd() {
    if (pid_ <= 0)
        return false;
    // After the first success, later calls return true without calling waitpid.
    return ended_ || Within([&] {
               int status = 0;
               // WNOHANG returns 0 while the child runs, so the poll continues until the deadline.
               if (::waitpid(pid_, &status, WNOHANG) != pid_)
                   return false;
               ended_ = true;
               if (WIFEXITED(status))
                   exitCode_ = WEXITSTATUS(status);
               else if (WIFSIGNALED(status))
                   endSignal_ = WTERMSIG(status);
               return true;
           });
}

std::string ProgramProcess::Log() const {
    std::ifstream in(logFile_);
    // A missing log file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

OwnDisplay::OwnDisplay() {
    int fds[2];
    // If the pipe fails, pid_ stays -1 and name_ stays empty.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    const int quiet = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(quiet, 0);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        // The server writes its display number to descriptor 3.
        if (fds[1] == 3)
            ::fcntl(3, F_SETFD, 0);
        else
            ::dup2(fds[1], 3);
        ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten",
                 "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    ::close(quiet);
    std::string number;
    pollfd in{fds[0], POLLIN, 0};
    char c = 0;
    // Reads one byte at a time until the newline, waiting up to kWaitMs for each: "99\n" yields
    // ":99". Because the parent closed its write end, a server that exits early gives EOF and the
    // loop ends.
    while (pid_ > 0 && ::poll(&in, 1, static_cast<int>(kWaitMs)) > 0 &&
           ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    // An empty name means no number came; a started server still runs until TakeAway.
    if (!number.empty())
        name_ = ":" + number;
}

OwnDisplay::~OwnDisplay() {
    TakeAway();
}

void OwnDisplay::TakeAway() {
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // Resetting pid_ makes later calls and the destructor do nothing; Name keeps its old value.
    pid_ = -1;
}

} // namespace qv::test
