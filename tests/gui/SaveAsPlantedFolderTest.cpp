// Save As, by the application menu's keys, into a folder typed in GTK's own
// file dialog that is a link another user planted, in a sticky folder and in
// a group's folder, to the person's private folder; the person works as
// their own unprivileged account. Nothing in the private folder changes, no
// file goes through the link, the one box names the link and who put it
// there, the recent files do not take the name, and the settings stay
// unsaved under their own name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>
#include <wx/filedlg.h>

#include "app/MainFrame.h"
#include "app/core/RecentFiles.h"
#include "app/core/RibbonLayout.h"
#include "document/CommandIds.h"
#include "document/QuorvelDoc.h"
#include "tests/core/FolderEntries.h"
#include "tests/gui/ActingAsUser.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PlantedFolderLink.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/ToolkitDialog.h"

namespace qv::test {
namespace {

constexpr unsigned kStrSaveFailed = 29003; // "%s" file name, "%s" the reason

char FirstKey(unsigned text) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(KeysOfText(text)[0])));
}

class SaveAsPlantedFolderTest : public StartedProgramTest,
                                public ::testing::WithParamInterface<mode_t> {
protected:
    TempDir temp;
    DisplayInput keys;

    void SetUp() override {
        if (!CanActAsAnotherUser())
            GTEST_SKIP() << "needs root to act as the user among another user's links";
        StartedProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        // GTK's dialog, as the user, opens in the settings' folder.
        ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
        ASSERT_TRUE(ActivateWindow(app.MainFrame()));
    }
    void TearDown() override {
        if (app.MainFrame())
            app.Document()->TakeSnapshot(kSnapshotSaved); // leave without the save question
        StartedProgramTest::TearDown();
    }
    CMainFrame& Frame() { return *app.MainFrame(); }
    CQuorvelDoc& Doc() { return *app.Document(); }

    // Alt, the application menu's tip, Save As's letter: GTK's file dialog
    // takes `typed` in its name field, Enter. What the program says after
    // goes to script.
    void SaveAsByKeys(const std::string& typed, DialogScript& script) {
        int menus = 0;
        const char saveAs = [] {
            for (const MenuEntry& e : ApplicationMenuEntries())
                if (e.id == cmd::kFileSaveAs)
                    return FirstKey(e.mnemonic);
            return '?';
        }();
        // The letter once the menu has the keys, from its own loop.
        const auto letter = [&](wxMenuEvent& e) {
            if (menus++ == 0)
                Frame().CallAfter([&] { keys.Char(saveAs); });
            e.Skip();
        };
        Frame().Bind(wxEVT_MENU_OPEN, letter);
        bool typedIn = false;
        // GTK's file dialog passes the modal hooks twice as it opens: as a
        // file dialog, then as a dialog.
        script.Then([](wxDialog*) { return static_cast<int>(wxID_NONE); });
        script.Then([&](wxDialog* dialog) {
            EXPECT_NE(dynamic_cast<wxFileDialog*>(dialog), nullptr)
                << "Save As opened no file dialog";
            dialog->CallAfter([&, dialog] {
                typedIn = TypeIntoFileDialog(dialog, typed, keys);
                if (dialog->IsModal()) {
                    ADD_FAILURE() << "the file dialog stayed open";
                    dialog->EndModal(wxID_CANCEL);
                }
            });
            return static_cast<int>(wxID_NONE);
        });
        script.ThenEnd(wxID_OK); // what the program says of the save
        keys.KeyDown(WXK_ALT);
        keys.KeyUp(WXK_ALT);
        EXPECT_TRUE(PumpUntil([&] { return !Frame().KeyTipBadges().empty(); })) << "no key tips";
        keys.Char(FirstKey(ApplicationButton().keyTip));
        EXPECT_TRUE(PumpUntil([&] { return typedIn && script.Pending() == 0; }))
            << "Save As ended with " << script.Pending() << " steps left";
        AwaitInputHandled();
        Frame().Unbind(wxEVT_MENU_OPEN, letter);
        EXPECT_EQ(menus, 1);
    }
};

TEST_P(SaveAsPlantedFolderTest, AFolderThatIsAnotherUsersLinkIsRefused) {
    const PlantedFolderLink planted =
        PlantFolderLink(temp, GetParam(), "plant.qv", Bytes("the user's own"));
    const std::string started = Doc().PathName();
    Doc().Blocks().unit.SetU8(1, 'x');
    ASSERT_FALSE(Doc().IsUnmodified());
    const std::string typed = planted.link + "/new.qv";
    DialogScript script;
    {
        const ActingAsUser user(kUserId, {kSharedGroup});
        ASSERT_TRUE(user.Ok());
        SaveAsByKeys(typed, script);
    }
    // What was stored first: nothing of the user's changed, nothing went
    // through the link, and the name is not among the recent files.
    EXPECT_EQ(ReadBytes(planted.mine + "/plant.qv"), Bytes("the user's own"));
    EXPECT_EQ(FolderEntries(planted.mine), std::vector<std::string>{"plant.qv"});
    EXPECT_EQ(FolderEntries(planted.shared), std::vector<std::string>{"dl"});
    RecentFiles stored;
    stored.Load(app.Profile());
    for (const std::vector<std::string>& recent : {stored.Paths(), app.Recent().Paths()})
        EXPECT_EQ(std::count(recent.begin(), recent.end(), typed), 0) << typed;
    // The settings stay unsaved under their own name.
    EXPECT_EQ(Doc().PathName(), started);
    EXPECT_FALSE(Doc().IsUnmodified());
    EXPECT_EQ(Doc().Blocks().unit.U8(1), 'x');
    // Then what was said: the one box, naming the link and who put it there.
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(wxString::FromUTF8(script.messages[0]),
              wxString::Format(Res(kStrSaveFailed), wxString::FromUTF8(typed),
                               NamedPlantedLink(planted)));
}

INSTANTIATE_TEST_SUITE_P(SharedFolders, SaveAsPlantedFolderTest, SharedFolderModes(),
                         SharedFolderName);

} // namespace
} // namespace qv::test
