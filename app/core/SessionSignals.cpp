#include "app/core/SessionSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace qv {

namespace {

int g_pipe[2] = {-1, -1};

// Only what is safe inside a signal handler: one write, errno kept. A full
// pipe already holds a signal, so a lost byte loses nothing.
void Note(int signal) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

int SessionSignals::Install() {
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return -1;
    struct sigaction action {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    return g_pipe[0];
}

int SessionSignals::Take() {
    int last = 0;
    unsigned char byte = 0;
    for (;;) {
        const ssize_t n = ::read(g_pipe[0], &byte, 1);
        if (n == 1)
            last = byte;
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return last;
    }
}

} // namespace qv
