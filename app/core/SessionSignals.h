// SIGTERM and SIGHUP, which a logout or a shutdown sends, as a byte on a
// pipe that the event loop watches: the handler itself only writes that
// byte, and the program ends its session from the loop.
#pragma once

namespace qv {

class SessionSignals {
public:
    // Installs the handler for both signals; the descriptor to watch for
    // reading, or -1 when the pipe cannot be made (the signals then keep
    // their default action).
    static int Install();
    // The last signal that came since the last call, or 0; empties the pipe.
    static int Take();
};

} // namespace qv
