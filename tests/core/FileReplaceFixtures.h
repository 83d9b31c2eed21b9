// What the write tests share: the ids that stand for a team and its ACL
// entries, a whole replacement in one call, and a file's ACL as getfacl
// prints it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/FileReplace.h"

namespace qv::test {

constexpr gid_t kSharedGroup = 4713; // the user's and the other user's
constexpr uid_t kAclDenied = 4714;   // an ACL entry denies this user
constexpr uid_t kAclAllowed = 4715;  // and lets this one write

inline const std::vector<uint8_t> kUnitBytes = {'u', 'n', 'i', 't'};

// Created, written and committed: the first error, or 0.
inline int Replace(const std::string& path, const std::vector<uint8_t>& bytes,
                   ReplaceOptions options) {
    FileReplacement file(path, std::move(options));
    if (int err = file.Create())
        return err;
    if (int err = file.Write(bytes.data(), bytes.size()))
        return err;
    return file.Commit();
}

// A download's options: inside `folder`, its copies not synced.
inline ReplaceOptions Within(const std::string& folder) {
    ReplaceOptions options;
    options.within = folder;
    options.sync = false;
    return options;
}

inline std::string Acl(const std::string& path) {
    std::string text;
    if (FILE* p = ::popen(("getfacl -n --absolute-names '" + path + "' 2>&1").c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p))
            text += buffer;
        ::pclose(p);
    }
    return text;
}

} // namespace qv::test
