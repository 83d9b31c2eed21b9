// The reader's side of the accessibility tests: a script that talks to the
// running program over the accessibility bus (tests/gui/*.py), started
// beside the test while the program's event loop keeps answering it.
#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

class wxString;
class wxTopLevelWindow;

namespace qv::test {

// What a reader test says when it runs without an accessibility bus of its
// own (tests/gui/with_at_bus.sh): it fails there rather than skip, so a
// registration that leaves it outside the bus shows instead of leaving the
// test out for ever. tests/gui/CMakeLists.txt registers each reader test,
// one CTest test a walk, beside such a bus.
inline constexpr const char* kNeedsAccessibilityBus =
    "a reader test runs only beside an accessibility bus: register it under "
    "tests/gui/with_at_bus.sh (its fixture's name ending in AccessibleWindowsTest)";

// How long a reader test waits for what the reader (or Orca) is told: each
// wait ends on the event itself, as soon as it is heard; this only bounds a
// wait for one that never comes, and is generous, since a reader is another
// program that a busy machine may keep waiting.
inline constexpr long kHeardWithinMs = 60000;

// A label's text as a reader speaks the field's name: no closing colon, no
// mnemonic mark.
std::string SpokenName(wxString label);
// A button's label as spoken: without its access key, "(&C)" included.
std::string SpokenButton(wxString label);

struct ReaderRun {
    int status = -1;    // the script's exit status; -1 when it did not end
    std::string report; // what it printed
};

// The path of a reader script kept beside accessible_walk.py.
std::string ReaderScript(const char* name);
// Starts `script` with `args`, its output going to `outFile`; -1 when it
// could not start.
pid_t StartReaderScript(const std::string& script, const std::vector<std::string>& args,
                        const std::string& outFile);
// Keeps the program answering until the script ends (killed after
// `timeoutMs`); its status and output.
ReaderRun AwaitReaderScript(pid_t child, const std::string& outFile, int timeoutMs = 60000);

// A reader script that listens beside the test (focus_walk.py,
// reader_events.py) while the program's loop answers it: told to stop by a
// file, its lines read from another. A mark written to it comes back among
// its lines once it has read every event the program sent before.
class ListeningReader {
public:
    // Its files are /tmp/qv-NAME-PID.*; they go with it.
    explicit ListeningReader(const std::string& name);
    ~ListeningReader();
    ListeningReader(const ListeningReader&) = delete;
    ListeningReader& operator=(const ListeningReader&) = delete;

    // Starts `script` with `extra` arguments (after the program's pid and the
    // ready and stop files; --mark comes last) and waits until it listens.
    // False when it did not: Stop() then tells why.
    bool Start(const char* script, const std::vector<std::string>& extra = {});
    // Stops it: its status and every line it printed.
    ReaderRun Stop();
    bool Listening() const { return pid_ > 0; }
    // What it printed so far.
    std::string Output() const;
    // Whether it printed `line` whole.
    bool Printed(const std::string& line) const;
    // Writes the mark `word` and waits until the reader answers it.
    bool Mark(const std::string& word, long limitMs = kHeardWithinMs);

private:
    std::string stem_;
    pid_t pid_ = -1;
};

// Walks the shown window as the reader sees it (accessible_walk.py); extra
// arguments go to the walker.
ReaderRun WalkForReader(wxTopLevelWindow* top, const std::vector<std::string>& extra = {});

} // namespace qv::test
