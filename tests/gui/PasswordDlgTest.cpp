// The unit password tool and the login prompt: their texts in every
// language, masked edits, setting a password on the simulated unit from the
// ribbon, and a read from a unit with a password through the prompt.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "document/CommandIds.h"
#include "document/SettingsImage.h"
#include "link/CommSettings.h"
#include "link/UnitComm.h"
#include "online/PasswordDlg.h"
#include "online/PasswordInputDlg.h"
#include "tests/gui/AccessKeys.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/SimulatedUnit.h"
#include "tools/unitsim/UnitSimulator.h"
#include "ui/Messages.h"
#include "ui/TitleWidth.h"

namespace qv {
namespace {

// Each call makes a new link from the application's profile and code page, owned by the caller;
// the prompt takes it by reference, so a test keeps the link alive for as long as the prompt it
// builds on it.
std::unique_ptr<CUnitComm> ProfileLink() {
    return std::make_unique<CUnitComm>(wxGetApp().Profile(), wxGetApp().codePage, nullptr, nullptr,
                                       SystemSleeper());
}

class PasswordDlgLanguageTest : public test::StartedProgramTest,
                                public ::testing::WithParamInterface<int> {};

// Both dialogs go through the same checks, so they are built by factories in one array; the
// prompt's factory captures `link` by reference, and `link` outlives the loop.
TEST_P(PasswordDlgLanguageTest, LabelsFitAndButtonsAreInTheLanguage) {
    test::ScopedGuiLanguage language(GetParam());
    const auto link = ProfileLink();
    const std::function<std::unique_ptr<wxDialog>()> dialogs[] = {
        [&] { return std::make_unique<CPasswordDlg>(app.MainFrame(), *app.Document()); },
        [&] { return std::make_unique<CPasswordInput>(*link); },
    };
    for (const auto& make : dialogs) {
        // Each dialog is destroyed at the end of its turn, before the next one is made.
        const std::unique_ptr<wxDialog> dlg = make();
        dlg->Show();
        // The checks below measure the shown window, so they wait until it is on the screen; a
        // failure here ends the whole test.
        ASSERT_TRUE(test::AwaitShown(dlg.get()));
        // The title and language go into every failure message, so a failure names the dialog and
        // the language, e.g. "…, language 2".
        const std::string where =
            dlg->GetTitle().utf8_string() + ", language " + std::to_string(GetParam());
        test::ExpectLabelsFit(dlg.get(), where);
        test::ExpectButtonsInLanguage(dlg.get(), GetParam(), where);
        test::ExpectAccessKeys(dlg.get(), GetParam(), where);
        // The window must be at least as wide as TitleBarWidth gives for it.
        EXPECT_GE(dlg->GetSize().x, TitleBarWidth(dlg.get())) << where;
    }
}

// One instance runs for each entry of kGuiLanguages, named by GuiLanguageName.
INSTANTIATE_TEST_SUITE_P(Languages, PasswordDlgLanguageTest,
                         ::testing::ValuesIn(test::kGuiLanguages), test::GuiLanguageName);

class PasswordDlgTest : public test::SimulatedUnitTest {
protected:
    // Clicks the button in the dialog as the user would.
    static void Click(wxDialog* dialog, int id) {
        wxWindow* button = dialog->FindWindow(id);
        // This ASSERT returns from Click only, not from the test calling it.
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        // ProcessEvent runs the handlers before Click returns, so a caller can read IsModal right
        // after to see whether the click closed the dialog.
        button->GetEventHandler()->ProcessEvent(click);
    }
};

TEST_F(PasswordDlgTest, EveryPasswordIsMaskedAndRemoveDisablesTheNewOnes) {
    const auto link = ProfileLink();
    CPasswordDlg tool(app.MainFrame(), *app.Document());
    CPasswordInput prompt(*link);
    // Both dialogs are built without being shown; the masking is read from each edit's style flag.
    for (wxTextCtrl* edit : {tool.CurrentText, tool.NewText, tool.RepeatText, prompt.PasswordText})
        EXPECT_TRUE(edit->HasFlag(wxTE_PASSWORD));
    EXPECT_TRUE(tool.SetRadio->GetValue());
    EXPECT_TRUE(tool.NewText->IsEnabled());

    // SetValue on a radio button sends no event, so the test sends the wxEVT_RADIOBUTTON a click
    // would send, with the button as its object.
    tool.RemoveRadio->SetValue(true);
    wxCommandEvent chosen(wxEVT_RADIOBUTTON, tool.RemoveRadio->GetId());
    chosen.SetEventObject(tool.RemoveRadio);
    tool.RemoveRadio->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_FALSE(tool.NewText->IsEnabled());
    EXPECT_FALSE(tool.RepeatText->IsEnabled());
}

TEST_F(PasswordDlgTest, RibbonCommandSetsThePasswordOfTheUnit) {
    StartUnit();
    // If the simulated unit did not start, the test stops here.
    if (HasFatalFailure())
        return;
    test::DialogScript script;
    // The step fills in the tool through CallAfter, which runs once the tool's own modal loop is
    // pumping; returning wxID_NONE leaves the tool open for that.
    script.Then([](wxDialog* dialog) {
        auto* dlg = dynamic_cast<CPasswordDlg*>(dialog);
        EXPECT_NE(dlg, nullptr);
        dialog->CallAfter([dlg] {
            // ChangeValue sends no text event.
            dlg->NewText->ChangeValue("secret");
            dlg->RepeatText->ChangeValue("secret");
            Click(dlg, wxID_OK);
        });
        return wxID_NONE;
    });
    script.ThenClick(wxID_OK); // the connection dialog
    script.ThenEnd(wxID_OK);   // the password is set
    // A disabled command fails here rather than as a dialog that never comes.
    ASSERT_TRUE(app.MainFrame()->StateOf(cmd::kUnitPassword).enabled);
    app.MainFrame()->RunCommand(cmd::kUnitPassword);

    // Every step of the script was used.
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(wxString::FromUTF8(script.messages[0]), Res(kMsgPasswordSet));
    EXPECT_EQ(sim.Password(), "secret");
    // Setting the password leaves the unit logged out.
    EXPECT_FALSE(sim.LoggedIn());
}

// A refused form and a cancelled connection dialog both leave the tool open
// with what was typed; the refusal puts the focus on the new password.
TEST_F(PasswordDlgTest, RefusalOrCancelledConnectionKeepsTheToolAsTyped) {
    StartUnit();
    if (HasFatalFailure())
        return;
    // The lambda runs inside RunCommand and records into these locals by reference; they are
    // checked once RunCommand returns.
    bool openAfterRefusal = false, focusOnNew = false, openAfterCancel = false;
    wxString kept;
    test::DialogScript script;
    script.Then([&](wxDialog* dialog) {
        auto* dlg = dynamic_cast<CPasswordDlg*>(dialog);
        EXPECT_NE(dlg, nullptr);
        dialog->CallAfter([&, dlg] {
            // Activated first, so that the focus can move into the tool for the check below.
            test::ActivateWindow(dlg);
            dlg->NewText->ChangeValue("abc");
            // "abc" against "abd" differ, which brings the refusal answered at 145.
            dlg->RepeatText->ChangeValue("abd");
            Click(dlg, wxID_OK);
            openAfterRefusal = dlg->IsModal();
            // PumpUntil gives whether the focus reached the new password in time.
            focusOnNew = test::PumpUntil([&] { return wxWindow::FindFocus() == dlg->NewText; });
            // Now both read "abc", so OK goes on to the connection dialog, which the script
            // cancels.
            dlg->RepeatText->ChangeValue("abc");
            Click(dlg, wxID_OK);
            openAfterCancel = dlg->IsModal();
            kept = dlg->NewText->GetValue() + "/" + dlg->RepeatText->GetValue();
            // The tool is still open after both refusals, so the test ends it itself.
            dlg->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    });
    script.ThenEnd(wxID_OK);       // the two passwords differ
    script.ThenClick(wxID_CANCEL); // the connection dialog
    app.MainFrame()->RunCommand(cmd::kUnitPassword);

    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(wxString::FromUTF8(script.messages[0]), Res(kMsgPasswordsDiffer));
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_TRUE(focusOnNew);
    EXPECT_TRUE(openAfterCancel);
    EXPECT_EQ(kept, "abc/abc");
    EXPECT_EQ(sim.Password(), "");
    // Neither the refusal nor the cancelled connection dialog reached the unit.
    EXPECT_EQ(sim.ConnectionCount(), 0);
}

// The prompt refuses a text the unit cannot take and stays; the right
// password then reads the unit's settings.
TEST_F(PasswordDlgTest, ReadFromAUnitWithAPasswordAsksThroughThePrompt) {
    StartUnit();
    if (HasFatalFailure())
        return;
    // With a password on the unit, the read has to ask for it after the connection dialog.
    sim.SetPassword("secret");
    bool stayedOpen = false;
    test::DialogScript script;
    script.ThenClick(wxID_OK); // the connection dialog
    script.Then([&](wxDialog* dialog) {
        auto* prompt = dynamic_cast<CPasswordInput*>(dialog);
        EXPECT_NE(prompt, nullptr);
        dialog->CallAfter([prompt, &stayedOpen] {
            // "sec ret" has a space; the prompt refuses it with kMsgPasswordCharacters, as 188
            // expects.
            prompt->PasswordText->ChangeValue("sec ret");
            Click(prompt, wxID_OK);
            stayedOpen = prompt->IsModal();
            prompt->PasswordText->ChangeValue("secret");
            // The right password lets the read go on to its done message.
            Click(prompt, wxID_OK);
        });
        return wxID_NONE;
    });
    script.ThenEnd(wxID_OK); // the refusal of "sec ret"
    script.ThenEnd(wxID_OK); // the read is done
    app.MainFrame()->RunCommand(cmd::kReadFromUnit);

    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(script.messages.size(), 2u);
    EXPECT_EQ(wxString::FromUTF8(script.messages[0]), Res(kMsgPasswordCharacters));
    EXPECT_EQ(wxString::FromUTF8(script.messages[1]), Res(kMsgReadDone));
    EXPECT_TRUE(stayedOpen);
    // The document now holds the same blocks as the unit's document.
    EXPECT_EQ(Blocks(*app.Document()), Blocks(unitDoc));
    app.Document()->TakeSnapshot(kSnapshotSaved); // leave without the save question
}

TEST_F(PasswordDlgTest, CancelledPromptReadsNothingAndSaysNothing) {
    StartUnit();
    if (HasFatalFailure())
        return;
    sim.SetPassword("secret");
    // Kept to prove at 212 that the cancelled read wrote nothing into the document.
    const std::vector<uint8_t> before = Blocks(*app.Document());
    test::DialogScript script;
    script.ThenClick(wxID_OK);         // the connection dialog
    script.Then([](wxDialog* dialog) { // the prompt
        EXPECT_NE(dynamic_cast<CPasswordInput*>(dialog), nullptr);
        // Cancel goes through the same Click as a user's press.
        dialog->CallAfter([dialog] { Click(dialog, wxID_CANCEL); });
        return wxID_NONE;
    });
    app.MainFrame()->RunCommand(cmd::kReadFromUnit);

    EXPECT_EQ(script.Pending(), 0u);
    // Cancelling the prompt brings no message at all, not even a refusal.
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(Blocks(*app.Document()), before);
    EXPECT_TRUE(app.Document()->IsUnmodified());
    // The unit is not left logged in after the cancelled prompt.
    EXPECT_FALSE(sim.LoggedIn());
}

} // namespace
} // namespace qv
