/*
 * Runs the reader scripts as child processes beside the test while the program's event loop keeps
 * turning, so the program can answer them over the bus. StartReaderScript spawns the interpreter
 * with the script's standard output sent to a file. AwaitReaderScript pumps events until the child
 * ends or is killed, then reads and deletes that file. ListeningReader builds its control files
 * from one stem: the script creates the ready file once it listens, ends when the stop file
 * appears, and answers each word written to the mark file with a "mark\tWORD" line. WalkForReader
 * is the one-shot form for a shown window.
 */
#include "tests/gui/ReaderWalk.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/toplevel.h>

#include "tests/TestPaths.h"
#include "tests/gui/PumpUntil.h"

// Declared so posix_spawn can hand the test's whole environment to the script.
extern char** environ;

namespace qv::test {

// Every "&" goes, trailing white space is trimmed, one closing ASCII or full-width colon is
// dropped, then it trims again: "&Name :" becomes "Name :", then "Name ", then "Name".
std::string SpokenName(wxString label) {
    label.Replace("&", "");
    label.Trim();
    const wxString fullWidthColon = wxString::FromUTF8("\xEF\xBC\x9A");
    if (label.EndsWith(":") || label.EndsWith(fullWidthColon))
        label.RemoveLast();
    return label.Trim().utf8_string();
}

// Everything from the first "(&" is cut, so "Cancel(&C)" gives "Cancel"; otherwise only the marks
// go, so "&OK" gives "OK".
std::string SpokenButton(wxString label) {
    const int open = label.Find("(&");
    if (open != wxNOT_FOUND)
        label = label.Left(static_cast<size_t>(open));
    label.Replace("&", "");
    return label.Trim().utf8_string();
}

// Keeps the directory of kAccessibleWalkScript up to its last '/'. With no '/', rfind gives npos,
// npos + 1 wraps to 0, and the result is the name alone.
std::string ReaderScript(const char* name) {
    std::string script = kAccessibleWalkScript;
    return script.substr(0, script.rfind('/') + 1) + name;
}

pid_t StartReaderScript(const std::string& script, const std::vector<std::string>& args,
                        const std::string& outFile) {
    // argv is the interpreter, then the script, then the arguments. posix_spawn does not search
    // PATH, so the interpreter path must be usable as it stands.
    std::vector<std::string> all = {kAccessibleWalkPython, script};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The data() pointers stay valid because `all` is not changed again before the spawn.
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child only, descriptor 1 is opened on outFile, truncated, mode 0600. Standard error
    // stays with the test.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t child = -1;
    const int rc = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The file actions are destroyed whether or not the spawn worked.
    return rc == 0 ? child : -1;
}

ReaderRun AwaitReaderScript(pid_t child, const std::string& outFile, int timeoutMs) {
    ReaderRun run;
    if (child < 0)
        return run;
    // The program answers the reader from its event loop: keep it running.
    int status = 0;
    // Polls with WNOHANG so the event loop keeps running between checks. After a timeout the child
    // is killed and reaped; status then stays -1, as it does when the child ended by a signal.
    const bool ended =
        PumpUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, timeoutMs);
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    } else if (WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    // The report is read even from a killed script. It is whatever it printed before it died.
    std::ifstream file(outFile);
    std::stringstream text;
    text << file.rdbuf();
    run.report = text.str();
    std::remove(outFile.c_str());
    return run;
}

// The pid in the stem keeps test processes running at the same time from sharing files.
ListeningReader::ListeningReader(const std::string& name)
    : stem_("/tmp/qv-" + name + "-" + std::to_string(getpid())) {}

// A script that is still running is stopped and waited for first; then all four files are removed.
ListeningReader::~ListeningReader() {
    if (Listening())
        Stop();
    for (const char* end : {".ready", ".stop", ".out", ".mark"})
        std::remove((stem_ + end).c_str());
}

bool ListeningReader::Start(const char* script, const std::vector<std::string>& extra) {
    // Stale files from an earlier start go first. Otherwise an old ready file would count as
    // listening, and an old stop file would end the new script at once. The spawn truncates .out
    // itself.
    for (const char* end : {".ready", ".stop", ".mark"})
        std::remove((stem_ + end).c_str());
    std::vector<std::string> args = {std::to_string(getpid()), stem_ + ".ready", stem_ + ".stop"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"--mark", stem_ + ".mark"});
    pid_ = StartReaderScript(ReaderScript(script), args, stem_ + ".out");
    // False also when the spawn worked but no ready file came in time. pid_ is still set then, so
    // Stop() collects what the script printed.
    return pid_ > 0 &&
           PumpUntil([&] { return std::ifstream(stem_ + ".ready").good(); }, kHeardWithinMs);
}

ReaderRun ListeningReader::Stop() {
    // pid_ is reset after waiting, so Listening() turns false and the destructor does not stop the
    // script twice.
    std::ofstream(stem_ + ".stop") << "stop\n";
    const ReaderRun run = AwaitReaderScript(pid_, stem_ + ".out");
    pid_ = -1;
    return run;
}

std::string ListeningReader::Output() const {
    std::stringstream text;
    text << std::ifstream(stem_ + ".out").rdbuf();
    return text.str();
}

bool ListeningReader::Printed(const std::string& line) const {
    // The leading newline lets the first line match. The trailing one means a line only counts
    // whole, and a last line still being written does not count.
    const std::string all = "\n" + Output();
    return all.find("\n" + line + "\n") != std::string::npos;
}

bool ListeningReader::Mark(const std::string& word, long limitMs) {
    // Overwrites the mark file with the new word, then waits for the "mark\tWORD" line.
    std::ofstream(stem_ + ".mark") << word << "\n";
    return PumpUntil([&] { return Printed("mark\t" + word); }, limitMs);
}

ReaderRun WalkForReader(wxTopLevelWindow* top, const std::vector<std::string>& extra) {
    // A window that never shows gives the default run: status -1, empty report.
    if (!AwaitShown(top))
        return {};
    const std::string out = "/tmp/qv-a11y-" + std::to_string(getpid()) + ".txt";
    // The walker gets the program's pid and the window's title, then the extra arguments.
    std::vector<std::string> args = {std::to_string(getpid()), top->GetTitle().utf8_string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return AwaitReaderScript(StartReaderScript(kAccessibleWalkScript, args, out), out);
}

} // namespace qv::test
