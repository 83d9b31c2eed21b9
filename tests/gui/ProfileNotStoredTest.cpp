// When the profile cannot take what an action stores (a read-only file, a
// folder in its place), the user is told so, with the reason, instead of a
// success: the language change walked by mouse and by keyboard, and every
// other action that writes the profile, the exit among them.
#include <gtest/gtest.h>

#include "tests/gui/DisplayInput.h"
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/choice.h>
#include <wx/listbox.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/core/LanguageProfile.h"
#include "app/core/RecentFiles.h"
#include "app/core/WindowPlacement.h"
#include "document/CommandIds.h"
#include "editors/config/ConfigSetDlg.h"
#include "editors/config/LanguageDlg.h"
#include "editors/config/LanguageModel.h"
#include "link/CommSettings.h"
#include "online/LanLinkDlg.h"
#include "platform/Utf8.h"
#include "tests/core/DocFixtures.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/UserInput.h"
#include "ui/Messages.h"
#include "ui/ProfileMessage.h"
#include "ui/WxProfileStore.h"

namespace qv {
namespace {

using test::Road;

// How the profile is kept from being written, and the fault that follows.
struct Blocker {
    const char* what;
    ProfileFault fault;
    int error;
};
const Blocker kReadOnly{"a read-only file", ProfileFault::ReadOnly, EACCES};
const Blocker kFolder{"a folder in its place", ProfileFault::NotAFile, EISDIR};

class ProfileNotStoredTest : public ::testing::Test {
protected:
    CQuorvelApp& app = wxGetApp();
    test::TempDir dir;
    std::string path;
    std::string savedProfile;

    void SetUp() override {
        path = dir.File("profile.ini");
        savedProfile = std::getenv("QV_PROFILE");
        setenv("QV_PROFILE", path.c_str(), 1);
        const std::string file = dir.File("plant.qv");
        ASSERT_EQ(CQuorvelDoc(932).SaveSettingsFile(file), 0);
        test::DialogScript none;
        ASSERT_TRUE(app.StartUp({file}));
        ASSERT_TRUE(test::AwaitShown(app.MainFrame()));
    }
    void TearDown() override {
        Unblock();
        if (app.MainFrame())
            app.MainFrame()->Close(true);
        app.Reset();
        test::RunPendingEvents();
        setenv("QV_PROFILE", savedProfile.c_str(), 1);
    }

    void Block(const Blocker& how) {
        if (how.fault == ProfileFault::ReadOnly) {
            ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        } else {
            ASSERT_EQ(unlink(path.c_str()), 0);
            ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
        }
    }
    void Unblock() {
        chmod(path.c_str(), 0644);
        rmdir(path.c_str());
    }
    int LanguageOnDisk() const {
        WxProfileStore stored(path);
        return GetLanguage(stored);
    }
    // What the user reads when the profile did not take what `lead` names.
    std::string NotStored(unsigned lead, const Blocker& how) const {
        return wxString(ProfileNotStoredText(lead, ProfileFlush{how.fault, how.error, path}))
            .utf8_string();
    }
};

// Clicks the row of the list box, found by asking the box which row lies
// under each line of it.
bool ClickListBoxRow(wxListBox* box, int row) {
    if (!test::AwaitShown(box))
        return false;
    const wxSize size = box->GetClientSize();
    int first = -1, last = -1;
    for (int y = 0; y < size.y; ++y)
        if (box->HitTest(wxPoint(size.x / 2, y)) == row) {
            first = first < 0 ? y : first;
            last = y;
        }
    if (first < 0)
        return false;
    test::DisplayInput sim;
    sim.MouseMove(box->ClientToScreen(wxPoint(size.x / 2, (first + last) / 2)));
    sim.MouseClick();
    test::AwaitInputHandled();
    return test::PumpUntil([&] { return box->GetSelection() == row; });
}

// With the focus in the list box, walks its selection to the row with the arrow keys.
bool ArrowToRow(wxListBox* box, int row) {
    test::DisplayInput sim;
    for (int guard = 0; guard < 20 && box->GetSelection() != row; ++guard) {
        const int from = box->GetSelection();
        sim.Char(from < row ? WXK_DOWN : WXK_UP);
        test::AwaitInputHandled();
        test::PumpUntil([&] { return box->GetSelection() != from; }, 2000);
    }
    return box->GetSelection() == row;
}

// In the open system settings: the language category, another language than
// the one shown, OK. The language chosen, or -1 where the walk got stuck.
int ChooseAnotherLanguage(CConfigSetDlg* dlg, Road road) {
    if (!test::ActivateWindow(dlg))
        return -1;
    test::Hand hand(road, dlg);
    if (road == Road::Mouse) {
        if (!ClickListBoxRow(dlg->CategoryList, kCategoryLanguage))
            return -1;
    } else if (!test::TabTo(dlg, {dlg->CategoryList}) ||
               !ArrowToRow(dlg->CategoryList, kCategoryLanguage)) {
        return -1;
    }
    CLanguageDlg* pane = nullptr;
    if (!test::PumpUntil([&] { return (pane = dynamic_cast<CLanguageDlg*>(dlg->Pane)); }))
        return -1;
    const int shown = pane->LanguageBox->GetSelection();
    if (pane->LanguageBox->GetCount() < 2 || !hand.Pick(pane->LanguageBox, shown == 0 ? 1 : 0))
        return -1;
    const int chosen = pane->ChosenLanguage;
    test::CloseByOk(dlg, road);
    return chosen;
}

class ProfileNotStoredWalkTest : public ProfileNotStoredTest,
                                 public ::testing::WithParamInterface<Road> {};

// The new language is announced for the next start only when the profile
// took it; otherwise the user reads that it was not stored and why, and the
// profile keeps the language it had.
TEST_P(ProfileNotStoredWalkTest, ALanguageTheProfileCannotTakeIsSaidNotStored) {
    struct Row {
        const Blocker* blocker; // null: the profile can be written
    };
    for (const Row& row : {Row{nullptr}, Row{&kReadOnly}, Row{&kFolder}, Row{nullptr}}) {
        SCOPED_TRACE(row.blocker ? row.blocker->what : "a profile that can be written");
        const int before = GetLanguage(app.Profile());
        const std::vector<uint8_t> file = test::ReadBytes(path);
        if (row.blocker)
            Block(*row.blocker);

        test::DialogScript script;
        int chosen = -1;
        script.Then([&](wxDialog* dialog) {
            dialog->CallAfter([&, dialog] {
                auto* dlg = dynamic_cast<CConfigSetDlg*>(dialog);
                chosen = dlg ? ChooseAnotherLanguage(dlg, GetParam()) : -1;
                if (dialog->IsModal()) {
                    ADD_FAILURE() << "the walk did not end the dialog";
                    dialog->EndModal(wxID_CANCEL);
                }
            });
            return wxID_NONE;
        });
        script.ThenPress(WXK_RETURN); // the message after OK
        app.MainFrame()->RunCommand(cmd::kConfigSettings);

        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_NE(chosen, -1) << "the walk got stuck";
        ASSERT_NE(chosen, before);
        if (!row.blocker) {
            EXPECT_EQ(script.messages,
                      std::vector<std::string>{Res(kMsgLanguageAtNextStart).utf8_string()});
            EXPECT_EQ(GetLanguage(app.Profile()), chosen);
            EXPECT_EQ(LanguageOnDisk(), chosen);
            continue;
        }
        EXPECT_EQ(script.messages,
                  std::vector<std::string>{NotStored(kMsgLanguageNotStored, *row.blocker)});
        EXPECT_EQ(GetLanguage(app.Profile()), before) << "the run keeps the stored language";
        Unblock();
        if (row.blocker == &kReadOnly) {
            EXPECT_EQ(test::ReadBytes(path), file);
        }
        // No later write stores the choice the user was told was not stored.
        app.Profile().WriteText(kSettingsSection, "Probe", Utf8ToWide(row.blocker->what));
        EXPECT_TRUE(app.Profile().Flush().Ok());
        EXPECT_EQ(LanguageOnDisk(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, ProfileNotStoredWalkTest,
                         ::testing::Values(Road::Mouse, Road::Keyboard),
                         [](const ::testing::TestParamInfo<Road>& info) {
                             return std::string(info.param == Road::Mouse ? "ByMouse"
                                                                          : "ByKeyboard");
                         });

// Each action that writes the profile says once that it could not, with
// what it could not store and why; the same action bringing nothing new says
// nothing again. The exit says it once and ends all the same.
TEST_F(ProfileNotStoredTest, EveryActionThatWritesTheProfileSaysSoOnce) {
    const int look =
        app.MainFrame()->appLook == cmd::kLookFirst ? cmd::kLookFirst + 1 : cmd::kLookFirst;
    struct Action {
        const char* what;
        std::function<void(test::DialogScript&)> dialogs; // what the action opens
        std::function<void()> run;
        unsigned lead; // 0: nothing to say
    };
    const auto closeAtOnce = [](test::DialogScript& s) { s.ThenEnd(wxID_CANCEL); };
    const Action actions[] = {
        {"a new style", nullptr, [&] { app.MainFrame()->RunCommand(look); }, kMsgProfileNotStored},
        {"the same style again", nullptr, [&] { app.MainFrame()->RunCommand(look); }, 0},
        {"the trigger list, closed", closeAtOnce,
         [&] { app.MainFrame()->RunCommand(cmd::kTriggerSelect); }, kMsgProfileNotStored},
        {"a recent file that is gone", nullptr,
         [&] {
             ASSERT_EQ(std::remove(app.Recent().Paths().front().c_str()), 0);
             app.MainFrame()->RunCommand(cmd::kRecentFile1);
         },
         kMsgRecentFilesNotStored},
        {"the link's LAN settings, OK",
         [](test::DialogScript& s) {
             s.Then([](wxDialog* dialog) {
                 dialog->CallAfter([dialog] {
                     if (auto* lan = dynamic_cast<CLANPortDlg*>(dialog))
                         lan->UnitAddressText->ChangeValue("10.0.0.7");
                     test::CloseByOk(dialog, Road::Mouse);
                 });
                 return wxID_NONE;
             });
         },
         [&] { RunLanLinkDialog(app.MainFrame()); }, kMsgLinkSettingsNotStored},
    };
    Block(kReadOnly);
    for (const Action& action : actions) {
        SCOPED_TRACE(action.what);
        test::DialogScript script;
        if (action.dialogs)
            action.dialogs(script);
        if (action.lead)
            script.ThenEnd(wxID_OK);
        action.run();
        test::RunPendingEvents();
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(script.messages, action.lead
                                       ? std::vector<std::string>{NotStored(action.lead, kReadOnly)}
                                       : std::vector<std::string>{});
    }
    EXPECT_TRUE(app.Recent().Paths().empty()) << "the run goes on with the list";
    Unblock();

    Block(kFolder);
    const std::string exitMessage = NotStored(kMsgWindowStateNotStored, kFolder);
    test::DialogScript script;
    script.ThenEnd(wxID_OK);
    app.MainFrame()->Close();
    test::RunPendingEvents();
    app.OnExit();
    EXPECT_EQ(app.MainFrame(), nullptr) << "the exit went on";
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(script.messages, std::vector<std::string>{exitMessage});
}

} // namespace
} // namespace qv
