// The program as the Debian package installs it, started from the package's
// files unpacked into a folder of the test's (QV_PACKAGE_ROOT; the package
// test tests/package/package_test.sh builds and unpacks the package and runs
// these): it takes its language modules and its splash picture from its own
// folder, opens the settings file named on its command line, and its window
// carries the program's icon. Not run with the other window tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include "app/core/LanguageProfile.h"
#include "app/core/SplashBitmap.h"
#include "document/QuorvelDoc.h"
#include "resources/ResourceModule.h"
#include "tests/OwnFolders.h"
#include "tests/core/DocFixtures.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/ProgramProcess.h"
#include "ui/WxProfileStore.h"

namespace qv {
namespace {

class InstalledPackageTest : public ::testing::TestWithParam<int> {
protected:
    test::TempDir dir;
    std::string root;
    std::string programDir;

    void SetUp() override {
        std::string why;
        if (!test::LoginFoldersCover::Possible(&why))
            GTEST_SKIP() << "the program would meet the login's own folders: " << why;
        const char* unpacked = std::getenv("QV_PACKAGE_ROOT");
        ASSERT_NE(unpacked, nullptr) << "run by tests/package/package_test.sh";
        root = unpacked;
        programDir = root + "/usr/lib/quorvelis";
    }

    std::unique_ptr<test::ProgramProcess> Start(int language, const std::string& file) {
        WxProfileStore store(dir.File("profile.ini"));
        GetLanguage(store);
        SetLanguage(store, language);
        store.Flush();
        std::vector<std::string> args;
        if (!file.empty())
            args.push_back(file);
        const char* display = std::getenv("DISPLAY");
        return std::make_unique<test::ProgramProcess>(
            args,
            std::map<std::string, std::string>{{"QV_PROFILE", dir.File("profile.ini")},
                                               {"XDG_STATE_HOME", dir.File("state")},
                                               {"DISPLAY", display ? display : ""}},
            dir.File("program.log"), root + "/usr/bin/quorvelis");
    }

    // Whether the process has this file mapped: the module it loaded.
    static bool Maps(pid_t pid, const std::string& file) {
        std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
        std::string line;
        while (std::getline(maps, line))
            if (line.size() >= file.size() &&
                line.compare(line.size() - file.size(), file.size(), file) == 0)
                return true;
        return false;
    }
};

TEST_P(InstalledPackageTest, OpensTheFileNamedOnItsCommandLineInItsLanguage) {
    const std::string file = dir.File("plant.qv");
    CQuorvelDoc saved(932);
    ASSERT_EQ(saved.SaveSettingsFile(file), 0);
    const auto program = Start(GetParam(), file);
    test::DisplayHand hand(std::getenv("DISPLAY"));
    ASSERT_TRUE(hand.Ok());

    // Straight to the main window: no box saying the language's module was
    // not found.
    const unsigned long main = hand.AwaitWindow(program->Pid(), "plant.qv - Quorvelis");
    ASSERT_NE(main, 0u) << program->Log();
    EXPECT_EQ(hand.TitlesOf(program->Pid()), std::vector<std::string>{"plant.qv - Quorvelis"});
    EXPECT_TRUE(Maps(program->Pid(),
                     programDir + "/" + ResourceModuleFileName(LanguageModuleName(GetParam()))));

    // The icon: its first picture is one of the square sizes drawn.
    const std::string icon = hand.PropertyOf(main, "_NET_WM_ICON");
    ASSERT_GE(icon.size(), 2 * sizeof(long));
    long size[2] = {};
    std::memcpy(size, icon.data(), sizeof size);
    EXPECT_EQ(size[0], size[1]);
    EXPECT_GE(size[0], 16);
    EXPECT_LE(size[0], 256);
}

INSTANTIATE_TEST_SUITE_P(Languages, InstalledPackageTest, ::testing::ValuesIn(test::kGuiLanguages),
                         test::GuiLanguageName);

TEST_F(InstalledPackageTest, ShowsTheSplashPictureFromItsFolder) {
    const auto picture = ReadSplashBitmap(programDir + "/QVOpen.Opn");
    ASSERT_TRUE(picture);
    const auto program = Start(kLangEnglish, "");
    test::DisplayHand hand(std::getenv("DISPLAY"));
    ASSERT_TRUE(hand.Ok());
    // The splash is titled by the program's name alone; it shows the
    // picture at its own size.
    const unsigned long splash = hand.AwaitWindow(program->Pid(), "Quorvelis");
    ASSERT_NE(splash, 0u) << program->Log();
    EXPECT_EQ(hand.SizeOf(splash), std::make_pair(picture->width, picture->height));
}

} // namespace
} // namespace qv
