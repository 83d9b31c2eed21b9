// Another user's link, planted in a folder others may write in (a sticky
// one, a group's), that leads to a private folder of the user's: what the
// window tests of a write into a folder the user chose build before the
// user, acting as their own unprivileged account, chooses the link.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <wx/string.h>

#include "tests/core/ChildProcess.h"
#include "tests/core/DocFixtures.h"
#include "tests/core/FileReplaceFixtures.h"
#include "ui/Messages.h"

namespace qv::test {

constexpr unsigned kStrNamedPlantedLink = 48450;

inline std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// The shared folder's modes: sticky and writable by all, or the group's.
inline auto SharedFolderModes() {
    return ::testing::Values(mode_t{01777}, mode_t{02770});
}
inline std::string SharedFolderName(const ::testing::TestParamInfo<mode_t>& info) {
    return info.param == 01777 ? "Sticky" : "Group";
}

struct PlantedFolderLink {
    std::string mine;   // the user's private folder, holding the user's file
    std::string shared; // root's, the group's too, in the mode given
    std::string link;   // shared/dl: the other user's link to mine
};

// Made in temp, which is opened for the user to pass through; mine holds
// `file` with `kept`, all the user's.
inline PlantedFolderLink PlantFolderLink(const TempDir& temp, mode_t sharedMode,
                                         const std::string& file,
                                         const std::vector<uint8_t>& kept) {
    PlantedFolderLink made{temp.File("mine"), temp.File("shared"), temp.File("shared") + "/dl"};
    EXPECT_EQ(::chmod(temp.path().c_str(), 0755), 0);
    EXPECT_EQ(::mkdir(made.mine.c_str(), 0700), 0);
    WriteBytes(made.mine + "/" + file, kept);
    for (const std::string& path : {made.mine, made.mine + "/" + file})
        EXPECT_EQ(::chown(path.c_str(), kUserId, kUserId), 0);
    EXPECT_EQ(::mkdir(made.shared.c_str(), 0700), 0);
    EXPECT_EQ(::chown(made.shared.c_str(), 0, kSharedGroup), 0);
    EXPECT_EQ(::chmod(made.shared.c_str(), sharedMode), 0);
    EXPECT_EQ(::symlink(made.mine.c_str(), made.link.c_str()), 0);
    EXPECT_EQ(::lchown(made.link.c_str(), kOtherUserId, kOtherUserId), 0);
    return made;
}

// How a refusal names the link and who planted it.
inline wxString NamedPlantedLink(const PlantedFolderLink& planted) {
    return wxString::Format(Res(kStrNamedPlantedLink), wxString::FromUTF8(planted.link),
                            std::to_string(kOtherUserId));
}

} // namespace qv::test
