// The system settings dialog in a real window: opened from the ribbon, every
// category in each language, the keyboard, and what OK, Cancel and a
// refusing pane do to the document.
#include <gtest/gtest.h>

#include "tests/gui/AccessKeys.h"
#include "tests/gui/DisplayInput.h"
#include <cstring>
#include <memory>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "app/core/LanguageProfile.h"
#include "document/CommandIds.h"
#include "editors/config/ConfigErrDlg.h"
#include "editors/config/ConfigFileDlg.h"
#include "editors/config/ConfigSetDlg.h"
#include "editors/config/ConfigSetModel.h"
#include "editors/config/ConfigUserDlg.h"
#include "editors/config/LanguageDlg.h"
#include "editors/config/LanguageModel.h"
#include "editors/recipients/RecipientDlgs.h"
#include "tests/gui/DeviceEditorFixture.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/UserInput.h"
#include "ui/Messages.h"
#include "ui/QVListCtrl.h"

namespace qv {
namespace {

using test::Check;
using test::Choose;

// SetSelection emits no selection event, so one is sent by hand through the list's handler; the
// dialog then reacts as it would to a user's choice and may refuse it.
void Pick(CConfigSetDlg& dlg, int category) {
    dlg.CategoryList->SetSelection(category);
    wxCommandEvent e(wxEVT_LISTBOX, dlg.CategoryList->GetId());
    e.SetEventObject(dlg.CategoryList);
    e.SetInt(category);
    dlg.CategoryList->GetEventHandler()->ProcessEvent(e);
}

// A pane that refuses while its field holds "bad", as a pane with checks does.
class RefusingPane : public CConfigPane {
public:
    RefusingPane(wxWindow* parent, CQuorvelDoc& doc, ConfigCopies& copies)
        : CConfigPane(parent, doc, copies), Field(new wxTextCtrl(this, wxID_ANY)) {}
    // On "bad" it takes the focus and returns -1; otherwise it writes 8000 into the first port of
    // the shared copies, which the refusal test expects to reach the document's port numbers after
    // OK.
    int SaveToParent() override {
        if (Field->GetValue() == "bad") {
            Field->SetFocus();
            return -1;
        }
        Copies.ports.SetU16(0, 8000);
        return 0;
    }
    wxTextCtrl* Field;
};

class DialogWithRefusingPane : public CConfigSetDlg {
public:
    using CConfigSetDlg::CConfigSetDlg;

protected:
    CConfigPane* CreatePane(int category) override {
        // Only the port category gets the refusing pane; every other category is built as usual.
        if (category == kCategoryPort)
            return new RefusingPane(this, Doc(), Copies);
        return CConfigSetDlg::CreatePane(category);
    }
    // The dialog was constructed with the document as its owner, so Owner.Document() is not null
    // here.
    CQuorvelDoc& Doc() { return *Owner.Document(); }
};

class ConfigSetDlgTest : public test::StartedProgramTest {
protected:
    void TearDown() override {
        if (app.Document())
            Doc().TakeSnapshot(kSnapshotSaved); // leave without the save question
        test::StartedProgramTest::TearDown();
    }
    CQuorvelDoc& Doc() { return *app.Document(); }
    // Takes a full copy of the block image, for comparison after the dialog has done its work.
    std::unique_ptr<ImageBlocks> Snapshot() {
        return std::make_unique<ImageBlocks>(Doc().Blocks());
    }
    bool Same(const ImageBlocks& a) {
        // The comparison is byte for byte over the whole structure, so any changed byte counts,
        // not only the fields a test reads.
        return std::memcmp(&a, &Doc().Blocks(), sizeof(ImageBlocks)) == 0;
    }
};

TEST_F(ConfigSetDlgTest, CancelFromTheRibbonLeavesTheDocumentAsItWas) {
    const auto before = Snapshot();
    test::DialogScript script;
    script.Then([](wxDialog* dialog) {
        // Queued so the edits run inside the modal loop; returning wxID_NONE leaves the dialog
        // open for them until Cancel ends it.
        dialog->CallAfter([dialog] {
            auto* dlg = dynamic_cast<CConfigSetDlg*>(dialog);
            ASSERT_NE(dlg, nullptr);
            auto* file = dynamic_cast<CConfigFileDlg*>(dlg->Pane);
            ASSERT_NE(file, nullptr) << "the log-file options come first";
            // Edits on three different panes, so Cancel has to drop changes the dialog holds for
            // panes no longer shown.
            Choose(file->DecimalsBox, 5);
            Check(file->TitleRowCheck, false);
            Pick(*dlg, kCategoryErr);
            auto* err = dynamic_cast<CConfigErrDlg*>(dlg->Pane);
            ASSERT_NE(err, nullptr);
            Check(err->SwitchChecks[0], true);
            Pick(*dlg, kCategoryUser);
            test::Click(dialog, wxID_CANCEL);
        });
        return wxID_NONE;
    });
    app.MainFrame()->RunCommand(cmd::kConfigSettings);
    // RunCommand returns once the modal dialog has ended; seeing one dialog means Cancel raised no
    // warnings.
    EXPECT_EQ(script.seen.size(), 1u);
    EXPECT_TRUE(Same(*before));
}

TEST_F(ConfigSetDlgTest, OkFromTheRibbonStoresTheEditsWarnsAndStoresTheLanguage) {
    const int stored = GetLanguage(app.Profile());
    test::DialogScript script;
    int chosen = -1;
    script.Then([&](wxDialog* dialog) {
        dialog->CallAfter([&, dialog] {
            auto* dlg = dynamic_cast<CConfigSetDlg*>(dialog);
            ASSERT_NE(dlg, nullptr);
            auto* file = dynamic_cast<CConfigFileDlg*>(dlg->Pane);
            Choose(file->DecimalsBox, 5);
            Check(file->NameChecks[kNameFolder], false);
            EXPECT_EQ(file->ExampleText->GetLabel(),
                      Res(46038) + "/TEST(100801_093000_SET).csv"); // in the program's language
            // The file table changes under the open dialog (as the trigger
            // editor's clean-up does): OK must not undo that.
            Doc().Blocks().files[3].SetU16(file::kTrigger, 9);
            Pick(*dlg, kCategoryLanguage);
            auto* language = dynamic_cast<CLanguageDlg*>(dlg->Pane);
            ASSERT_NE(language, nullptr);
            ASSERT_GE(language->LanguageBox->GetCount(), 2u) << "modules beside the program";
            // Picks whichever of the first two entries is not selected, so the choice always
            // differs from the current one.
            Choose(language->LanguageBox, language->LanguageBox->GetSelection() == 0 ? 1 : 0);
            chosen = language->ChosenLanguage;
            test::Click(dialog, wxID_OK);
        });
        return wxID_NONE;
    });
    // The two messages OK brings up are answered in this order, and their texts are checked below.
    script.ThenEnd(wxID_OK); // the log files share one folder
    script.ThenEnd(wxID_OK); // the new language is used at the next start
    app.MainFrame()->RunCommand(cmd::kConfigSettings);
    ASSERT_EQ(script.messages.size(), 2u);
    EXPECT_EQ(script.messages[0], Res(kMsgLogFilesShareFolder).utf8_string());
    EXPECT_EQ(script.messages[1], Res(kMsgLanguageAtNextStart).utf8_string());
    EXPECT_EQ(Doc().Blocks().errorNotify.U8(7), 0x01) << "the closing still wrote the blocks";
    EXPECT_NE(chosen, stored);
    EXPECT_EQ(GetLanguage(app.Profile()), chosen);
    // One decimals box applies to every file record, not only the first.
    for (size_t r = 0; r < FileTable::kCount; ++r)
        EXPECT_EQ(Doc().Blocks().files[r].U8(file::kDecimals), 5) << "record " << r;
    // The trigger set under the open dialog survives OK, so OK writes only the fields its panes
    // own.
    EXPECT_EQ(Doc().Blocks().files[3].U16(file::kTrigger), 9);
}

TEST_F(ConfigSetDlgTest, ARefusalKeepsTheCategoryAndOkWritesAllOrNothing) {
    DialogWithRefusingPane dlg(app.MainFrame(), Doc());
    dlg.Show();
    const auto before = Snapshot();
    // Valid edits on two other panes come first, so a refusal can be shown to withhold them as
    // well.
    Choose(dynamic_cast<CConfigFileDlg*>(dlg.Pane)->DecimalsBox, 4);
    Pick(dlg, kCategoryErr);
    Check(dynamic_cast<CConfigErrDlg*>(dlg.Pane)->SwitchChecks[2], true);
    Pick(dlg, kCategoryPort);
    auto* refusing = dynamic_cast<RefusingPane*>(dlg.Pane);
    ASSERT_NE(refusing, nullptr);
    refusing->Field->ChangeValue("bad");

    // Activated before switching, so the focus check below has an active window to read.
    ASSERT_TRUE(test::ActivateWindow(&dlg));
    Pick(dlg, kCategoryUser);
    EXPECT_EQ(dlg.Pane, refusing) << "the refusing pane stays";
    EXPECT_TRUE(test::PumpUntil([&] { return test::FocusedControl(&dlg) == refusing->Field; }))
        << "the focus stays on the refused field";
    EXPECT_EQ(dlg.CategoryList->GetSelection(), kCategoryPort);
    EXPECT_EQ(dlg.CurrentCategory, kCategoryPort);
    EXPECT_EQ(refusing->Field->GetValue(), "bad");
    // The file and error panes were valid, yet a refusal anywhere writes nothing at all.
    EXPECT_FALSE(dlg.StoreSettings());
    EXPECT_TRUE(Same(*before)) << "a refused OK writes nothing";

    refusing->Field->ChangeValue("good");
    EXPECT_TRUE(dlg.StoreSettings());
    const ImageBlocks& now = Doc().Blocks();
    EXPECT_EQ(now.portNumbers.U16(0), 8000);
    // The third switch check shows in the document as the byte at kFlags + 2.
    EXPECT_EQ(now.errorNotify.U8(errnotify::kFlags + 2), 1);
    // Record 64 is far from record 0, so the decimals reached records beyond the first one.
    EXPECT_EQ(now.files[64].U8(file::kDecimals), 4);
    dlg.Hide();
}

TEST_F(ConfigSetDlgTest, DecimalsAboveTheBoxShowNoEntryAndStayStored) {
    // 9 has no entry in the box; record 1 holds a different value, so the stored values must come
    // through untouched.
    Doc().Blocks().files[0].SetU8(file::kDecimals, 9);
    Doc().Blocks().files[1].SetU8(file::kDecimals, 3);
    const auto before = Snapshot();
    CConfigSetDlg dlg(app.MainFrame(), Doc());
    EXPECT_EQ(dynamic_cast<CConfigFileDlg*>(dlg.Pane)->DecimalsBox->GetSelection(), wxNOT_FOUND);
    // With no entry selected, storing writes back exactly what was there, the 9 and the 3
    // included.
    EXPECT_TRUE(dlg.StoreSettings());
    EXPECT_TRUE(Same(*before));
}

TEST_F(ConfigSetDlgTest, TheListHasTheFocusAndTabReachesThePane) {
    CConfigSetDlg dlg(app.MainFrame(), Doc());
    ASSERT_TRUE(test::ActivateWindow(&dlg));
    EXPECT_TRUE(test::PumpUntil([&] { return test::FocusedControl(&dlg) == dlg.CategoryList; }));
    test::DisplayInput keys;
    // A real Tab from the display, so the dialog's own tab order decides where the focus goes.
    keys.Char(WXK_TAB);
    wxWindow* now = nullptr;
    EXPECT_TRUE(test::PumpUntil([&] {
        now = test::FocusedControl(&dlg);
        return now && now != dlg.CategoryList;
    }));
    EXPECT_TRUE(now && dlg.Pane->IsDescendant(now)) << "Tab leads into the pane";
    dlg.Hide();
}

// The two recipient panes share the dialog's recipient copy: an edit in one
// shows in the other, the check marks of the error pane are its mask, and the
// recipients pane clears only the checked rows after its question, whose
// default answer (Enter) is Cancel.
TEST_F(ConfigSetDlgTest, RecipientPanesShareTheirCopy) {
    CConfigSetDlg dlg(app.MainFrame(), Doc());
    dlg.Show();
    Pick(dlg, kCategoryUser);
    auto* users = dynamic_cast<CConfigUserDlg*>(dlg.Pane);
    ASSERT_NE(users, nullptr);
    test::DialogScript script;
    script.Then([](wxDialog* dialog) {
        dialog->CallAfter([dialog] {
            auto* editor = dynamic_cast<CSendUserSetDlg*>(dialog);
            ASSERT_NE(editor, nullptr);
            editor->NameEdit->ChangeValue("Kim");
            editor->AddressEdit->ChangeValue("kim@example.com");
            test::Click(dialog, wxID_OK);
        });
        return wxID_NONE;
    });
    users->EditRecipient(3);
    // The edited row shows as checked in the recipients pane.
    EXPECT_TRUE(users->UserList->IsItemChecked(3));

    Pick(dlg, kCategoryErr);
    auto* err = dynamic_cast<CConfigErrDlg*>(dlg.Pane);
    ASSERT_NE(err, nullptr);
    // The error pane shows in column 2 the name that was entered in the other pane.
    EXPECT_EQ(err->RecipientList->GetItemText(3, 2), "Kim");
    err->RecipientList->CheckItem(0, true);
    err->RecipientList->CheckItem(2, true);
    Pick(dlg, kCategoryUser);
    // Ticking rows 0 and 2 sets bits 0 and 2, and 1 + 4 gives the mask 5.
    EXPECT_EQ(dlg.Copies.errors.U16(errnotify::kRecipients), 5);

    users = dynamic_cast<CConfigUserDlg*>(dlg.Pane);
    ASSERT_NE(users, nullptr);
    ASSERT_TRUE(test::ActivateWindow(&dlg));
    ASSERT_TRUE(test::FocusControl(users->UserList));
    test::DisplayInput keys;
    keys.Char('A', wxMOD_CONTROL);
    // All 16 recipient rows are ticked by Ctrl+A.
    EXPECT_TRUE(test::PumpUntil([&] { return users->UserList->CheckedRows().size() == 16; }))
        << "Ctrl+A checks every row";

    // The Clear button pressed by keyboard, its question answered by Enter.
    ASSERT_TRUE(test::ArrowToRow(users->UserList, 3));
    script.ThenPress(WXK_RETURN);
    test::Hand(test::Road::Keyboard, &dlg).Press(users->ClearButton);
    EXPECT_TRUE(test::PumpUntil([&] { return script.Pending() == 0; })) << "no question";
    // Two defaults are recorded: the editor dialog's and then the clear question's.
    ASSERT_EQ(script.defaults.size(), 2u);
    EXPECT_EQ(script.defaults[1], wxID_CANCEL) << "the clear question's default";
    // Enter picks the default Cancel, so row 3 still holds the edited name and stays checked.
    EXPECT_EQ(users->UserCopy[3].U8(user::kName), 'K') << "Enter keeps the rows";
    EXPECT_TRUE(users->UserList->IsItemChecked(3));
    script.ThenEnd(wxID_OK);
    // Called directly, with the question answered OK this time, so the checked rows are cleared.
    users->OnDeleteUsers();
    EXPECT_EQ(users->UserCopy[3], UserRecord());
    // Both clear questions were message boxes; the editor dialog adds none to the count.
    EXPECT_EQ(script.messages.size(), 2u);
    dlg.Hide();
}

class ConfigSetDlgLanguageTest : public ConfigSetDlgTest,
                                 public ::testing::WithParamInterface<int> {};

TEST_P(ConfigSetDlgLanguageTest, EveryCategoryShowsAndItsLabelsFit) {
    const int language = GetParam();
    test::ScopedGuiLanguage scoped(language);
    CConfigSetDlg dlg(app.MainFrame(), Doc());
    dlg.Show();
    // Each category is picked in turn, and labels and keys are checked only once the dialog is on
    // the screen, since sizes are read from the shown window.
    for (int c = 0; c < kCategoryCount; ++c) {
        const std::string where =
            "category " + std::to_string(c) + ", language " + std::to_string(language);
        Pick(dlg, c);
        ASSERT_EQ(dlg.CurrentCategory, c) << where;
        ASSERT_NE(dlg.Pane, nullptr) << where;
        EXPECT_TRUE(dlg.Pane->IsShown()) << where;
        ASSERT_TRUE(test::AwaitShown(&dlg)) << where;
        test::ExpectLabelsFit(&dlg, where);
        test::ExpectButtonsInLanguage(&dlg, language, where);
        test::ExpectAccessKeys(&dlg, language, where);
    }
    dlg.Hide();
}

// Whatever the interface language, the language category offers each
// language by its own name, so that a user who cannot read the running
// language still finds theirs.
TEST_P(ConfigSetDlgLanguageTest, TheLanguagesAreOfferedEachInItsOwnName) {
    test::ScopedGuiLanguage scoped(GetParam());
    CConfigSetDlg dlg(app.MainFrame(), Doc());
    dlg.Show();
    Pick(dlg, kCategoryLanguage);
    auto* pane = dynamic_cast<CLanguageDlg*>(dlg.Pane);
    ASSERT_NE(pane, nullptr);
    // Exactly three modules are expected; each entry is compared in its own language's name.
    ASSERT_EQ(pane->LanguageBox->GetCount(), 3u) << "modules beside the program";
    EXPECT_EQ(pane->LanguageBox->GetString(0), "English");
    EXPECT_EQ(pane->LanguageBox->GetString(1), wxString::FromUTF8("日本語"));
    EXPECT_EQ(pane->LanguageBox->GetString(2), wxString::FromUTF8("简体中文"));
    dlg.Hide();
}

// One run per entry of kGuiLanguages, named by GuiLanguageName.
INSTANTIATE_TEST_SUITE_P(Languages, ConfigSetDlgLanguageTest,
                         ::testing::ValuesIn(test::kGuiLanguages), test::GuiLanguageName);

} // namespace
} // namespace qv
