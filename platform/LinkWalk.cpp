#include "platform/LinkWalk.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <unistd.h>

namespace qv {

namespace {

constexpr int kMaxLinkHops = 40; // as the kernel's own limit

std::deque<std::string> Parts(const std::string& path) {
    std::deque<std::string> parts;
    size_t from = 0;
    while (from <= path.size()) {
        size_t end = path.find('/', from);
        if (end == std::string::npos)
            end = path.size();
        if (end > from)
            parts.push_back(path.substr(from, end - from));
        from = end + 1;
    }
    return parts;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The walked path holds no links, so ".." is its textual parent.
void GoUp(std::string& done) {
    const size_t slash = done.rfind('/');
    const std::string last = slash == std::string::npos ? done : done.substr(slash + 1);
    if (done == "/")
        return;
    if (done.empty() || last == "..") {
        done = Join(done, "..");
        return;
    }
    done.erase(slash == std::string::npos ? 0 : (slash == 0 ? 1 : slash));
}

} // namespace

bool MayFollowLink(const struct stat& link, const struct stat& folder) {
    if ((folder.st_mode & S_ISVTX) == 0 || (folder.st_mode & S_IWOTH) == 0)
        return true;
    return link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

LinkWalk WalkLinks(const std::string& path) {
    LinkWalk walk;
    std::string done = !path.empty() && path[0] == '/' ? "/" : "";
    std::deque<std::string> rest = Parts(path);
    int hops = 0;
    while (!rest.empty()) {
        const std::string part = rest.front();
        rest.pop_front();
        if (part == ".")
            continue;
        if (part == "..") {
            GoUp(done);
            continue;
        }
        const std::string at = Join(done, part);
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            done = at;
            continue;
        }
        if (++hops > kMaxLinkHops) {
            walk.error = ELOOP;
            return walk;
        }
        struct stat folder {};
        if (::stat(done.empty() ? "." : done.c_str(), &folder) != 0) {
            walk.error = errno;
            return walk;
        }
        if (!MayFollowLink(st, folder)) {
            walk.error = EACCES;
            walk.refused = true;
            return walk;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
        if (n < 0) {
            walk.error = errno;
            return walk;
        }
        if (n == 0 || static_cast<size_t>(n) >= link.size()) {
            walk.error = n == 0 ? ENOENT : ENAMETOOLONG;
            return walk;
        }
        link.resize(static_cast<size_t>(n));
        if (link[0] == '/')
            done = "/";
        std::deque<std::string> inner = Parts(link);
        rest.insert(rest.begin(), inner.begin(), inner.end());
    }
    walk.target = done.empty() ? "." : done;
    return walk;
}

namespace {

std::string Absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/')
        return path;
    std::string here(PATH_MAX, '\0');
    if (!::getcwd(here.data(), here.size()))
        return path;
    here.resize(std::char_traits<char>::length(here.c_str()));
    return Join(here, path);
}

} // namespace

bool LinksStayInFolder(const std::string& folder, const std::string& path) {
    const LinkWalk in = WalkLinks(Absolute(folder));
    const LinkWalk file = WalkLinks(Absolute(path));
    if (in.error != 0 || file.error != 0)
        return true;
    const std::string prefix = in.target == "/" ? "/" : in.target + "/";
    return file.target.size() > prefix.size() && file.target.compare(0, prefix.size(), prefix) == 0;
}

} // namespace qv
