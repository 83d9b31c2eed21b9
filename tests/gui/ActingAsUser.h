// A window test's own process acting as a person's unprivileged account for
// a while: GTK's dialogs then run, and write, as that user, on the display
// this process already holds. The ids are given back when it goes; the saved
// id stays root's for that, so it needs root (as CI runs the tests) and the
// window process's temporary folder is opened to the user meanwhile (GTK
// spools a print job there).
#pragma once
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

#include <glib.h>

namespace qv::test {

class ActingAsUser {
public:
    ActingAsUser(uid_t uid, const std::vector<gid_t>& groups) {
        groups_.resize(static_cast<size_t>(::getgroups(0, nullptr)));
        groups_.resize(
            static_cast<size_t>(::getgroups(static_cast<int>(groups_.size()), groups_.data())));
        const std::string tmp = g_get_tmp_dir();
        Open(tmp.substr(0, tmp.rfind('/')), 0711);
        Open(tmp, 01777);
        ok_ = ::setgroups(groups.size(), groups.data()) == 0 && ::setresgid(uid, uid, 0) == 0 &&
              ::setresuid(uid, uid, 0) == 0;
    }
    ~ActingAsUser() {
        if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0 ||
            ::setgroups(groups_.size(), groups_.data()) != 0)
            ::_exit(98); // never go on half root
        for (auto it = modes_.rbegin(); it != modes_.rend(); ++it)
            ::chmod(it->first.c_str(), it->second);
    }
    ActingAsUser(const ActingAsUser&) = delete;
    ActingAsUser& operator=(const ActingAsUser&) = delete;
    bool Ok() const { return ok_; }

private:
    void Open(const std::string& folder, mode_t mode) {
        struct stat st {};
        if (::stat(folder.c_str(), &st) == 0 && ::chmod(folder.c_str(), mode) == 0)
            modes_.emplace_back(folder, st.st_mode & 07777);
    }
    std::vector<gid_t> groups_;
    std::vector<std::pair<std::string, mode_t>> modes_;
    bool ok_ = false;
};

} // namespace qv::test
