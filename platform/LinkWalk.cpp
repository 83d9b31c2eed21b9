#include "platform/LinkWalk.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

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
    if ((folder.st_mode & (S_IWOTH | S_IWGRP)) == 0)
        return true;
    return link.st_uid == ::geteuid() || link.st_uid == folder.st_uid || link.st_uid == 0;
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

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The names a folder goes by as an absolute path: as given, and as the
// kernel names the opened folder.
std::vector<std::string> NamesOfFolder(const std::string& given, int fd) {
    std::vector<std::string> names{WithoutTrailingSlashes(Absolute(given))};
    std::string own(PATH_MAX, '\0');
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(proc.c_str(), own.data(), own.size());
    if (n > 0 && static_cast<size_t>(n) < own.size() && own[0] == '/') {
        own.resize(static_cast<size_t>(n));
        if (own != names[0])
            names.push_back(own);
    }
    return names;
}

// The part of an absolute link's text below the folder of one of these
// names ("" for the folder itself); false where it names no place inside.
bool BelowFolder(const std::string& text, const std::vector<std::string>& names,
                 std::string& rest) {
    for (const std::string& name : names) {
        if (text == name) {
            rest.clear();
            return true;
        }
        const std::string prefix = name == "/" ? "/" : name + "/";
        if (text.compare(0, prefix.size(), prefix) == 0) {
            rest = text.substr(prefix.size());
            return true;
        }
    }
    return false;
}

// The open folders from the walk's start to where it is; the first is the
// folder to stay in, when there is one.
class FolderStack {
public:
    ~FolderStack() {
        for (int fd : fds_)
            ::close(fd);
    }
    void Push(int fd) { fds_.push_back(fd); }
    int Top() const { return fds_.back(); }
    size_t Size() const { return fds_.size(); }
    void Pop() {
        ::close(fds_.back());
        fds_.pop_back();
    }
    void Replace(int fd) {
        ::close(fds_.back());
        fds_.back() = fd;
    }
    int TakeTop() {
        const int fd = fds_.back();
        fds_.pop_back();
        return fd;
    }

private:
    std::vector<int> fds_;
};

int OpenFolder(int at, const char* name) {
    return ::openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

WriteTarget::~WriteTarget() {
    if (folder >= 0)
        ::close(folder);
}

WriteTarget::WriteTarget(WriteTarget&& other) noexcept {
    *this = std::move(other);
}

WriteTarget& WriteTarget::operator=(WriteTarget&& other) noexcept {
    if (this != &other) {
        if (folder >= 0)
            ::close(folder);
        error = other.error;
        refused = other.refused;
        folder = other.folder;
        name = std::move(other.name);
        path = std::move(other.path);
        other.folder = -1;
    }
    return *this;
}

WriteTarget FindWriteTarget(const std::string& path, const std::string& within, bool followLast) {
    WriteTarget out;
    const auto fail = [&out](int error) {
        out.error = error;
        return std::move(out);
    };
    const bool confined = !within.empty();
    std::string base = confined ? WithoutTrailingSlashes(within) : std::string();
    FolderStack folders;
    std::string done;
    std::deque<std::string> rest;
    std::vector<std::string> baseNames;
    if (confined) {
        const size_t from = base == "/" ? 1 : base.size() + 1;
        if (path.size() <= from || path.compare(0, from - 1, base) != 0 || path[from - 1] != '/')
            return fail(EXDEV);
        const int fd = OpenFolder(AT_FDCWD, base.c_str());
        if (fd < 0)
            return fail(errno);
        folders.Push(fd);
        done = base;
        rest = Parts(path.substr(from));
        // The folders down to the last name are real folders, never links:
        // the last name stays in the one it stands in.
        while (rest.size() > 1) {
            const std::string part = rest.front();
            rest.pop_front();
            if (part == ".")
                continue;
            if (part == "..")
                return fail(EXDEV);
            const int down = ::openat(folders.Top(), part.c_str(),
                                      O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (down < 0)
                return fail(errno == ELOOP ? ENOTDIR : errno);
            folders.Replace(down);
            done = Join(done, part);
        }
        base = done;
        baseNames = NamesOfFolder(base, folders.Top());
    } else {
        const bool absolute = !path.empty() && path[0] == '/';
        const int fd = OpenFolder(AT_FDCWD, absolute ? "/" : ".");
        if (fd < 0)
            return fail(errno);
        folders.Push(fd);
        done = absolute ? "/" : "";
        rest = Parts(path);
    }
    int hops = 0;
    while (!rest.empty()) {
        const std::string part = rest.front();
        rest.pop_front();
        if (part == ".")
            continue;
        if (part == "..") {
            if (confined && folders.Size() == 1)
                return fail(EXDEV);
            if (folders.Size() > 1) {
                folders.Pop();
            } else {
                const int up = OpenFolder(folders.Top(), "..");
                if (up < 0)
                    return fail(errno);
                folders.Replace(up);
            }
            GoUp(done);
            continue;
        }
        // The name itself, never what it leads to: a link is read through
        // this descriptor, so the link checked is the link followed.
        const int fd = ::openat(folders.Top(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 || (!followLast && rest.empty())) {
            if (fd >= 0)
                ::close(fd);
            else if (errno != ENOENT || !rest.empty())
                return fail(errno);
            out.folder = folders.TakeTop();
            out.name = part;
            out.path = Join(done, part);
            return out;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            const int err = errno;
            ::close(fd);
            return fail(err);
        }
        if (S_ISLNK(st.st_mode)) {
            struct stat folder {};
            std::string text(PATH_MAX, '\0');
            ssize_t n = -1;
            int err = 0;
            if (++hops > kMaxLinkHops)
                err = ELOOP;
            else if (::fstat(folders.Top(), &folder) != 0)
                err = errno;
            else if ((out.refused = !MayFollowLink(st, folder)))
                err = EACCES;
            else if ((n = ::readlinkat(fd, "", text.data(), text.size())) < 0)
                err = errno;
            else if (n == 0 || static_cast<size_t>(n) >= text.size())
                err = n == 0 ? ENOENT : ENAMETOOLONG;
            ::close(fd);
            if (err != 0)
                return fail(err);
            text.resize(static_cast<size_t>(n));
            if (text[0] == '/') {
                if (confined) {
                    std::string below;
                    if (!BelowFolder(text, baseNames, below))
                        return fail(EXDEV);
                    while (folders.Size() > 1)
                        folders.Pop();
                    done = base;
                    text = below;
                } else {
                    const int top = OpenFolder(AT_FDCWD, "/");
                    if (top < 0)
                        return fail(errno);
                    while (folders.Size() > 1)
                        folders.Pop();
                    folders.Replace(top);
                    done = "/";
                }
            }
            std::deque<std::string> inner = Parts(text);
            rest.insert(rest.begin(), inner.begin(), inner.end());
            continue;
        }
        if (rest.empty()) {
            ::close(fd);
            if (S_ISDIR(st.st_mode))
                return fail(EISDIR);
            out.folder = folders.TakeTop();
            out.name = part;
            out.path = Join(done, part);
            return out;
        }
        if (!S_ISDIR(st.st_mode)) {
            ::close(fd);
            return fail(ENOTDIR);
        }
        folders.Push(fd);
        done = Join(done, part);
    }
    return fail(EISDIR);
}

} // namespace qv
