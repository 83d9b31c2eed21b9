// What the command line asks for: the settings file to open, and the
// options this program does not know (it has none of its own; the
// toolkit takes its own options before this sees them).
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace qv {

constexpr unsigned kMsgUnknownOption = 47860; // the argument

struct CommandLine {
    std::string file;                 // empty: none named
    std::vector<std::string> unknown; // told, then left out
};

// Whether a name stands for something in the file system (relative names
// from the working folder).
bool NameExists(const std::string& name);

// The first name is the file; later ones are left out, as before. "--" ends
// the options: everything after it is a name. Before it, an argument that
// begins with '-' is a name where such a file exists, else an unknown option.
CommandLine ReadCommandLine(const std::vector<std::string>& args,
                            const std::function<bool(const std::string&)>& exists = NameExists);

} // namespace qv
