// The recipient and send-group editors: their texts in every language and
// their tab order, OK handing the edited copy back, a refusal keeping the
// dialog open, and Cancel leaving the owner's copy alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "app/core/LanguageProfile.h"
#include "document/CodePageText.h"
#include "document/QuorvelDoc.h"
#include "editors/recipients/RecipientDlgs.h"
#include "editors/recipients/RecipientEditors.h"
#include "tests/gui/AccessKeys.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "ui/Messages.h"

namespace qv {
namespace {

// Sends a button event from the dialog's child with this id straight to that child's handler, as a
// click would. Nothing goes through the display.
void Click(wxDialog* dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
}

// Tab moves through the children in creation order.
void ExpectTabOrder(wxWindow* top, const std::vector<wxWindow*>& expected) {
    // Compares positions in the child list, pair by pair. Each expected window must come earlier
    // than the next one, so positions 0, 1, 5 pass and gaps are allowed. A window not found takes
    // the position just past the end.
    std::vector<wxWindow*> order(top->GetChildren().begin(), top->GetChildren().end());
    auto at = [&](wxWindow* w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    for (size_t i = 1; i < expected.size(); ++i)
        EXPECT_LT(at(expected[i - 1]), at(expected[i])) << "tab order position " << i;
}

UserTable SomeUsers() {
    UserTable users;
    for (size_t i = 0; i < users.kCount; ++i) {
        const std::string n = std::to_string(i + 1);
        WriteMultiField(users.records[i].data() + user::kName, user::kNameWidth, "user" + n,
                        kCodePageJapanese);
        WriteMultiField(users.records[i].data() + user::kAddress, user::kAddressWidth,
                        "u" + n + "@example.com", kCodePageJapanese);
        users.records[i].bytes[user::kOpaque] = 0x77;
    }
    return users;
}

class RecipientEditorsLanguageTest : public test::StartedProgramTest,
                                     public ::testing::WithParamInterface<int> {};

// The dialogs show the record number counting from 1, so index 15 shows "16" and group index 0
// shows "1".
TEST_P(RecipientEditorsLanguageTest, LabelsFitButtonsInLanguageAndTabOrder) {
    const int language = GetParam();
    test::ScopedGuiLanguage scoped(language);
    const std::string lang = ", language " + std::to_string(language);
    const UserTable users = SomeUsers();
    {
        // Made modeless with Show() so the labels and tab order can be checked without a modal
        // loop.
        CSendUserSetDlg dlg(app.MainFrame(), *app.Document(), users, 15);
        dlg.Show();
        ASSERT_TRUE(test::AwaitShown(&dlg));
        test::ExpectLabelsFit(&dlg, "recipient editor" + lang);
        test::ExpectButtonsInLanguage(&dlg, language, "recipient editor" + lang);
        test::ExpectAccessKeys(&dlg, language, "recipient editor" + lang);
        EXPECT_EQ(dlg.NumberText->GetLabel(), "16");
        ExpectTabOrder(&dlg, {dlg.NameEdit, dlg.AddressEdit, dlg.FindWindow(wxID_OK)});
    }
    {
        GroupTable groups;
        CSendGroupSetDlg dlg(app.MainFrame(), *app.Document(), groups, users, 0);
        dlg.Show();
        ASSERT_TRUE(test::AwaitShown(&dlg));
        test::ExpectLabelsFit(&dlg, "send group editor" + lang);
        test::ExpectButtonsInLanguage(&dlg, language, "send group editor" + lang);
        test::ExpectAccessKeys(&dlg, language, "send group editor" + lang);
        EXPECT_EQ(dlg.NumberText->GetLabel(), "1");
        ExpectTabOrder(&dlg, {dlg.NameEdit, dlg.MemberList, dlg.FindWindow(wxID_OK)});
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, RecipientEditorsLanguageTest,
                         ::testing::ValuesIn(test::kGuiLanguages), test::GuiLanguageName);

class RecipientEditorsTest : public test::StartedProgramTest {
protected:
    CQuorvelDoc& Doc() { return *app.Document(); }
};

// A name too long is refused with the focus on it and the dialog open; the
// corrected edit reaches the owner's copy on OK, never the document.
TEST_F(RecipientEditorsTest, OkHandsTheCopyBackAfterARefusal) {
    // Record 15 in the document starts as "user16", the value the editor is expected to open with.
    Doc().Blocks().users = SomeUsers();
    Doc().TakeSnapshot(kSnapshotSaved); // no save question when the program closes
    const UserTable inDocument = Doc().Blocks().users;
    UserTable copy = inDocument;
    test::DialogScript script;
    wxWindow* focusAfterRefusal = nullptr;
    wxWindow* nameEdit = nullptr;
    bool stayedOpen = false;
    // The script's step runs when the recipient editor is shown. The edits are queued with
    // CallAfter so they run inside its modal loop. Returning wxID_NONE leaves the ending to the
    // clicks.
    script.Then([&](wxDialog* dialog) {
        auto* dlg = dynamic_cast<CSendUserSetDlg*>(dialog);
        EXPECT_NE(dlg, nullptr);
        dialog->CallAfter([&, dlg] {
            EXPECT_EQ(dlg->NameEdit->GetValue(), "user16");
            EXPECT_EQ(dlg->AddressEdit->GetValue(), "u16@example.com");
            nameEdit = dlg->NameEdit;
            // One Latin letter plus eight wide characters makes a name the editor refuses as too
            // long.
            dlg->NameEdit->SetValue(wxString(L"x") + wxString(std::wstring(8, L'\u3042')));
            Click(dlg, wxID_OK);
            // Waits up to a second for the refusal to put the focus back on the name field.
            test::PumpUntil([&] { return wxWindow::FindFocus() == dlg->NameEdit; }, 1000);
            focusAfterRefusal = wxWindow::FindFocus();
            // The dialog still being modal means the refusal did not end it.
            stayedOpen = dlg->IsModal();
            dlg->NameEdit->SetValue("Ann");
            dlg->AddressEdit->SetValue("ann@example.com");
            // The second OK, with an acceptable name, ends the editor with OK.
            Click(dlg, wxID_OK);
        });
        return wxID_NONE;
    });
    // The refusal's message box is the script's second step, answered by OK.
    script.ThenEnd(wxID_OK); // the length message
    // The editor works on `copy` and returns true only when it ended by OK.
    EXPECT_TRUE(RunRecipientEditor(app.MainFrame(), Doc(), copy, 15));
    ASSERT_EQ(script.messages.size(), 1u);
    // The expected text uses the same resources and arguments as the editor: one argument in
    // English, two in the other languages.
    const wxString expected = app.languageIndex == kLangEnglish
                                  ? wxString::Format(Res(20002), 16)
                                  : wxString::Format(Res(20018), 16, 8);
    EXPECT_EQ(wxString::FromUTF8(script.messages[0]), expected);
    EXPECT_EQ(focusAfterRefusal, nameEdit);
    EXPECT_TRUE(stayedOpen);

    // The document is never written; only the owner's copy changes.
    EXPECT_EQ(Doc().Blocks().users, inDocument);
    const RecipientForm stored = RecipientModel(kCodePageJapanese).Load(copy, 15);
    EXPECT_EQ(stored.name, L"Ann");
    EXPECT_EQ(stored.address, L"ann@example.com");
    // The opaque byte of the edited record survives the load and store.
    EXPECT_EQ(copy.records[15].bytes[user::kOpaque], 0x77);
    // Records 0 to 14 stay byte for byte as they were; only record 15 was edited.
    for (size_t i = 0; i < 15; ++i)
        EXPECT_EQ(copy.records[i], inDocument.records[i]) << i;
}

TEST_F(RecipientEditorsTest, CancelLeavesTheCopies) {
    UserTable users = SomeUsers();
    const UserTable usersBefore = users;
    GroupTable groups;
    // Group 2 gets a non-zero member mask, so a Cancel that stored anything would show.
    groups.records[2].SetU16(sgroup::kMembers, 0x0005);
    const GroupTable groupsBefore = groups;
    test::DialogScript script;
    // The same step serves both dialogs. It overwrites the focused field if that field is a text
    // control, then clicks Cancel.
    auto editThenCancel = [&](wxDialog* dialog) {
        dialog->CallAfter([dialog] {
            auto* name = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
            if (name)
                name->SetValue("changed");
            Click(dialog, wxID_CANCEL);
        });
        return wxID_NONE;
    };
    script.Then(editThenCancel);
    script.Then(editThenCancel);
    // Both editors return false when left by Cancel.
    EXPECT_FALSE(RunRecipientEditor(app.MainFrame(), Doc(), users, 0));
    EXPECT_FALSE(RunSendGroupEditor(app.MainFrame(), Doc(), groups, users, 2));
    EXPECT_EQ(users, usersBefore);
    EXPECT_EQ(groups, groupsBefore);
}

// The member list opens checked by the group's mask; unchecking every member
// stores mask 0 and keeps the name and the reserved bytes.
TEST_F(RecipientEditorsTest, GroupMembersFollowTheMaskAndUncheckToZero) {
    const UserTable users = SomeUsers();
    GroupTable groups;
    // Every byte is set to 0x33 first, so the reserved bytes can be checked after the store.
    groups.records[4].bytes.fill(0x33);
    WriteMultiField(groups.records[4].data() + sgroup::kName, sgroup::kNameWidth, "Team",
                    kCodePageJapanese);
    // Mask 0x8002 sets bits 1 and 15, so rows 1 and 15 should open checked.
    groups.records[4].SetU16(sgroup::kMembers, 0x8002);
    test::DialogScript script;
    std::vector<long> checked;
    script.Then([&](wxDialog* dialog) {
        auto* dlg = dynamic_cast<CSendGroupSetDlg*>(dialog);
        EXPECT_NE(dlg, nullptr);
        dialog->CallAfter([&, dlg] {
            EXPECT_EQ(dlg->NameEdit->GetValue(), "Team");
            // One row per bit of the 16-bit mask.
            EXPECT_EQ(dlg->MemberList->GetItemCount(), 16);
            for (long i = 0; i < dlg->MemberList->GetItemCount(); ++i) {
                if (dlg->MemberList->IsItemChecked(i))
                    checked.push_back(i);
                dlg->MemberList->CheckItem(i, false);
            }
            // Every box is now cleared, so OK should store mask 0.
            Click(dlg, wxID_OK);
        });
        return wxID_NONE;
    });
    EXPECT_TRUE(RunSendGroupEditor(app.MainFrame(), Doc(), groups, users, 4));
    EXPECT_EQ(checked, (std::vector<long>{1, 15}));
    const SendGroupRecord& r = groups.records[4];
    EXPECT_EQ(r.U16(sgroup::kMembers), 0);
    EXPECT_EQ(SendGroupModel(kCodePageJapanese).Load(groups, 4).name, L"Team");
    // Two of the reserved bytes still hold 0x33.
    EXPECT_EQ(r.bytes[32], 0x33);
    EXPECT_EQ(r.bytes[47], 0x33);
}

} // namespace
} // namespace qv
