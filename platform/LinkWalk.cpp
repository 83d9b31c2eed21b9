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
    void KeepOnlyTop() {
        while (fds_.size() > 1) {
            ::close(fds_.front());
            fds_.erase(fds_.begin());
        }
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
        link = std::move(other.link);
        linkOwner = other.linkOwner;
        looked = other.looked;
        stood = other.stood;
        name = std::move(other.name);
        path = std::move(other.path);
        other.folder = -1;
    }
    return *this;
}

namespace {

// One walk from an open folder, name by name: the steps FindWriteTarget
// takes, each on its own.
class Walk {
public:
    explicit Walk(WriteTarget& out) : out_(out) {}

    // From "/" or the working folder, as path begins.
    int Start(const std::string& path);
    // The chosen folder `within`, every name of it under the link rule as
    // the names below it are, then the real folders below it down to the
    // last name's; the walk stays in the folder that name stands in.
    int EnterChosenFolder(const std::string& path, const std::string& within);
    // The names left; the last one lands in out_ (without followLast as it
    // is). toFolder: the last name must be a folder, and the walk ends in it.
    int FollowNames(bool followLast, bool toFolder);
    // The folder the walk ended in, given away.
    int TakeFolder() { return folders_.TakeTop(); }

private:
    int Up();
    int FollowLink(int fd, const struct stat& link, const std::string& at);
    int Land(const std::string& part);

    WriteTarget& out_;
    FolderStack folders_;
    std::string done_;
    std::deque<std::string> rest_;
    int hops_ = 0;
    bool confined_ = false;
    std::string base_;
    std::vector<std::string> baseNames_;
};

int Walk::Start(const std::string& path) {
    const bool absolute = !path.empty() && path[0] == '/';
    const int fd = OpenFolder(AT_FDCWD, absolute ? "/" : ".");
    if (fd < 0)
        return errno;
    folders_.Push(fd);
    done_ = absolute ? "/" : "";
    rest_ = Parts(path);
    return 0;
}

int Walk::EnterChosenFolder(const std::string& path, const std::string& within) {
    base_ = WithoutTrailingSlashes(within);
    const size_t from = base_ == "/" ? 1 : base_.size() + 1;
    if (path.size() <= from || path.compare(0, from - 1, base_) != 0 || path[from - 1] != '/')
        return EXDEV;
    // The chosen folder's own names: a link another user planted on the way
    // is refused here as it is below.
    if (int err = Start(base_))
        return err;
    if (int err = FollowNames(true, true))
        return err;
    out_.link.clear();
    folders_.KeepOnlyTop();
    confined_ = true;
    hops_ = 0;
    done_ = base_;
    rest_ = Parts(path.substr(from));
    // The folders down to the last name are real folders, never links:
    // the last name stays in the one it stands in.
    while (rest_.size() > 1) {
        const std::string part = rest_.front();
        rest_.pop_front();
        if (part == ".")
            continue;
        if (part == "..")
            return EXDEV;
        const int down =
            ::openat(folders_.Top(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (down < 0)
            return errno == ELOOP ? ENOTDIR : errno;
        folders_.Replace(down);
        done_ = Join(done_, part);
    }
    base_ = done_;
    baseNames_ = NamesOfFolder(base_, folders_.Top());
    return 0;
}

int Walk::Up() {
    if (confined_ && folders_.Size() == 1)
        return EXDEV;
    if (folders_.Size() > 1) {
        folders_.Pop();
    } else {
        const int up = OpenFolder(folders_.Top(), "..");
        if (up < 0)
            return errno;
        folders_.Replace(up);
    }
    GoUp(done_);
    return 0;
}

// The link at `at`, opened as fd, is read through that descriptor, so the
// link checked is the link followed; its text goes before the names left.
int Walk::FollowLink(int fd, const struct stat& link, const std::string& at) {
    struct stat folder {};
    std::string text(PATH_MAX, '\0');
    ssize_t n = -1;
    int err = 0;
    out_.link = at;
    out_.linkOwner = link.st_uid;
    if (++hops_ > kMaxLinkHops)
        err = ELOOP;
    else if (::fstat(folders_.Top(), &folder) != 0)
        err = errno;
    else if ((out_.refused = !MayFollowLink(link, folder)))
        err = EACCES;
    else if ((n = ::readlinkat(fd, "", text.data(), text.size())) < 0)
        err = errno;
    else if (n == 0 || static_cast<size_t>(n) >= text.size())
        err = n == 0 ? ENOENT : ENAMETOOLONG;
    ::close(fd);
    if (err != 0)
        return err;
    text.resize(static_cast<size_t>(n));
    if (text[0] == '/') {
        if (confined_) {
            std::string below;
            if (!BelowFolder(text, baseNames_, below))
                return EXDEV;
            while (folders_.Size() > 1)
                folders_.Pop();
            done_ = base_;
            text = below;
        } else {
            const int top = OpenFolder(AT_FDCWD, "/");
            if (top < 0)
                return errno;
            while (folders_.Size() > 1)
                folders_.Pop();
            folders_.Replace(top);
            done_ = "/";
        }
    }
    std::deque<std::string> inner = Parts(text);
    rest_.insert(rest_.begin(), inner.begin(), inner.end());
    return 0;
}

int Walk::Land(const std::string& part) {
    out_.folder = folders_.TakeTop();
    out_.name = part;
    out_.path = Join(done_, part);
    return 0;
}

int Walk::FollowNames(bool followLast, bool toFolder) {
    while (!rest_.empty()) {
        const std::string part = rest_.front();
        rest_.pop_front();
        if (part == ".")
            continue;
        if (part == "..") {
            if (int err = Up())
                return err;
            continue;
        }
        const std::string at = Join(done_, part);
        // The name itself, never what it leads to.
        const int fd = ::openat(folders_.Top(), part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 || (!followLast && rest_.empty())) {
            if (fd >= 0)
                ::close(fd);
            else if (errno != ENOENT || !rest_.empty() || toFolder)
                return errno;
            return Land(part);
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            const int err = errno;
            ::close(fd);
            return err;
        }
        if (S_ISLNK(st.st_mode)) {
            if (int err = FollowLink(fd, st, at))
                return err;
            continue;
        }
        if (rest_.empty() && !toFolder) {
            ::close(fd);
            out_.stood = st;
            out_.looked = true;
            if (S_ISDIR(st.st_mode))
                return EISDIR;
            return Land(part);
        }
        if (!S_ISDIR(st.st_mode)) {
            ::close(fd);
            return ENOTDIR;
        }
        folders_.Push(fd);
        done_ = Join(done_, part);
    }
    return toFolder ? 0 : EISDIR;
}

} // namespace

WriteTarget FindWriteTarget(const std::string& path, const std::string& within, bool followLast) {
    WriteTarget out;
    Walk walk(out);
    const int err = within.empty() ? walk.Start(path) : walk.EnterChosenFolder(path, within);
    out.error = err != 0 ? err : walk.FollowNames(followLast, false);
    return out;
}

WriteTarget OpenChosenFolder(const std::string& folder) {
    WriteTarget out;
    Walk walk(out);
    out.error = walk.Start(folder);
    if (out.error == 0)
        out.error = walk.FollowNames(true, true);
    if (out.error == 0) {
        out.folder = walk.TakeFolder();
        out.path = WithoutTrailingSlashes(folder);
    }
    return out;
}

} // namespace qv
