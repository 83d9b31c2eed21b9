#include "app/core/RegisteredInfo.h"

#include <cerrno>
#include <sstream>
#include <unistd.h>

#include "platform/RegularFile.h"
#include "platform/Utf8.h"

namespace qv {

namespace {

// Two lines of 63 characters fit many times over; a FIFO or a device (a
// link to /dev/zero) is never read, and a huge file only this far.
constexpr size_t kMostRead = 4096;

std::string ReadHead(const std::string& path) {
    RegularFile file(path);
    if (file.Status() != RegularFileStatus::Ok)
        return {};
    std::string text(kMostRead, '\0');
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(file.Fd(), &text[got], text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    text.resize(got);
    return text;
}

} // namespace

RegisteredInfo GetRegisteredInfo(const std::string& path) {
    RegisteredInfo info;
    std::istringstream in(ReadHead(path));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        // Values are held to 63 characters, as the profile's texts are.
        const std::wstring value = Utf8ToWide(line.substr(eq + 1)).substr(0, 63);
        if (key == "RegisteredOwner")
            info.owner = value;
        else if (key == "RegisteredOrganization")
            info.organization = value;
    }
    return info;
}

} // namespace qv
