/*
 * lstat does not follow a link, so a link whose target is gone still counts as an existing name.
 */
#include "app/core/CommandLine.h"

#include <sys/stat.h>

namespace qv {

bool NameExists(const std::string& name) {
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0;
}

CommandLine ReadCommandLine(const std::vector<std::string>& args,
                            const std::function<bool(const std::string&)>& exists) {
    CommandLine line;
    bool options = true;
    for (const std::string& a : args) {
        if (options && a == "--") {
            options = false;
            continue;
        }
        if (a.empty()) // names no file
            continue;
        // For example, "-x" before "--" with no such file goes to unknown; after "--", or where
        // that file exists, it becomes the file unless one was named already.
        const bool name = !options || a[0] != '-' || exists(a);
        if (!name)
            line.unknown.push_back(a);
        else if (line.file.empty())
            line.file = a;
    }
    return line;
}

} // namespace qv
