// The trigger list and the trigger editor: their texts in every language, a
// trigger named and deleted from the ribbon, and the chooser's refusal.
#include <gtest/gtest.h>

#include "tests/gui/AccessKeys.h"
#include "tests/gui/DisplayInput.h"
#include <cstring>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "document/CommandIds.h"
#include "document/QuorvelDoc.h"
#include "editors/triggers/TriggerEditDlg.h"
#include "editors/triggers/TriggerListDlg.h"
#include "editors/triggers/TriggerListModel.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/UserInput.h"
#include "ui/Messages.h"
#include "ui/QVListCtrl.h"

namespace qv {
namespace {

void Click(wxWindow* dialog, int id) {
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// A double click on a row, through the display once the list has shown it.
void DoubleClickRow(CQVListCtrl* list, long row) {
    ASSERT_TRUE(test::AwaitShown(list));
    test::DoubleClickCell(list, row, 2);
}

std::string NameOf(const TriggerRecord& r) {
    return std::string(reinterpret_cast<const char*>(r.data() + trig::kName),
                       strnlen(reinterpret_cast<const char*>(r.data() + trig::kName), 32));
}

// Records 1 to 6 (the first one is left alone): a cycle, a daily time, a
// contact, a register comparison on a station, a register comparison of the
// unit's own register and a combination.
void TypicalTriggers(TriggerTable& t) {
    auto named = [&](size_t i, const char* name, int kind) -> TriggerRecord& {
        t[i].SetAscii(trig::kName, 32, name);
        t[i].SetU8(trig::kKind, static_cast<uint8_t>(kind));
        return t[i];
    };
    named(1, "Every minute", kTriggerCycle).SetU8(0x23, 1);
    TriggerRecord& daily = named(2, "Morning", kTriggerDate);
    daily.SetU8(trig::kDateRepeat, 3);
    daily.SetU8(trig::kDateHour, 8);
    TriggerRecord& contact = named(3, "Door", kTriggerContact);
    contact.SetU8(trig::kPort, 1);
    contact.SetU8(trig::kStation, 1);
    contact.SetU32(trig::kAddress, 16 * 10 + 1);
    TriggerRecord& level = named(4, "Level high", kTriggerRegister);
    level.SetU8(trig::kPort, 1);
    level.SetU8(trig::kStation, 2);
    level.SetU32(trig::kAddress, 1000);
    level.SetU8(trig::kRegDataType, kTypeU16);
    level.SetU8(trig::kRegCompare, 1);
    level.SetU32(trig::kRegValue1Low, 100);
    level.SetU32(trig::kRegValue2Low, 200);
    TriggerRecord& own = named(5, "Counter", kTriggerRegister);
    own.SetU32(trig::kAddress, 500);
    own.SetU8(trig::kRegDataType, kTypeU32);
    own.SetU32(trig::kRegValue1Low, 5000);
    TriggerRecord& both = named(6, "Door and level", kTriggerCombination);
    both.SetU8(trig::kCombiFirst, 3);
    both.SetU8(trig::kCombiSecond, 4);
}

class TriggerWindowsLanguageTest : public test::StartedProgramTest,
                                   public ::testing::WithParamInterface<int> {};

TEST_P(TriggerWindowsLanguageTest, LabelsFitAndButtonsAreInTheLanguage) {
    const int language = GetParam();
    test::ScopedGuiLanguage scoped(language);
    const std::string lang = ", language " + std::to_string(language);
    // A contact trigger: the flag box is enabled and every column has text.
    app.Document()->Blocks().triggers[0].SetU8(trig::kKind, kTriggerContact);
    app.Document()->Blocks().triggers[0].SetU8(trig::kFlag, 1);
    // Triggers of every kind as a user sets them up.
    TypicalTriggers(app.Document()->Blocks().triggers);
    for (bool editor : {false, true}) {
        CTrigselDlg list(app.MainFrame(), *app.Document(), 0);
        std::unique_ptr<CTrigSetDlg> edit;
        wxTopLevelWindow* top = &list;
        if (editor) {
            edit = std::make_unique<CTrigSetDlg>(&list, *app.Document(), 0);
            EXPECT_TRUE(edit->FlagBox->IsEnabled());
            top = edit.get();
        }
        const std::string where = (editor ? "trigger editor" : "trigger list") + lang;
        top->Show();
        ASSERT_TRUE(test::AwaitShown(top)) << where;
        test::ExpectLabelsFit(top, where);
        test::ExpectButtonsInLanguage(top, language, where);
        test::ExpectAccessKeys(top, language, where);
        if (!editor)
            test::ExpectColumnsShowTheirTexts(list.List, where);
        // Each kind's page brings its own labels into the window.
        for (int kind = 0; edit && kind < static_cast<int>(edit->KindBox->GetCount()); ++kind) {
            edit->KindBox->SetSelection(kind);
            edit->CreateKindPage(kind);
            ASSERT_TRUE(test::AwaitShown(top)) << where;
            test::ExpectAccessKeys(top, language, where + ", kind " + std::to_string(kind));
        }
        if (edit)
            edit->Hide();
    }
    app.Document()->TakeSnapshot(kSnapshotSaved);
}

INSTANTIATE_TEST_SUITE_P(Languages, TriggerWindowsLanguageTest,
                         ::testing::ValuesIn(test::kGuiLanguages), test::GuiLanguageName);

class TriggerWindowsTest : public test::StartedProgramTest {
protected:
    ImageBlocks& B() { return app.Document()->Blocks(); }
};

// From the ribbon: trigger 1 (a cycle) is renamed and made kind none, which
// empties its parameters; the list shows the new name before OK.
TEST_F(TriggerWindowsTest, RibbonListEditsARowByDoubleClick) {
    B().triggers[0].SetU8(trig::kKind, kTriggerCycle);
    B().triggers[0].SetU8(0x22, 5);
    app.Document()->TakeSnapshot(kSnapshotSaved);

    test::DialogScript script;
    wxString rowName;
    script.Then([&](wxDialog* dialog) {
        auto* list = dynamic_cast<CTrigselDlg*>(dialog);
        EXPECT_NE(list, nullptr);
        dialog->CallAfter([&, list] {
            DoubleClickRow(list->List, 0);
            // The editor runs from the double click and refills the rows when it closes.
            test::PumpUntil([&] { return list->List->GetItemText(0, 2) == "Pump start"; });
            rowName = list->List->GetItemText(0, 2);
            Click(list, wxID_OK);
        });
        return wxID_NONE;
    });
    script.Then([&](wxDialog* dialog) {
        auto* edit = dynamic_cast<CTrigSetDlg*>(dialog);
        EXPECT_NE(edit, nullptr);
        dialog->CallAfter([&, edit] {
            EXPECT_EQ(edit->NumberEdit->GetValue(), "1");
            EXPECT_EQ(edit->KindBox->GetSelection(), kTriggerCycle);
            edit->NameEdit->SetValue("  Pump start ");
            edit->KindBox->SetSelection(kTriggerNone);
            wxCommandEvent e(wxEVT_CHOICE, edit->KindBox->GetId());
            e.SetEventObject(edit->KindBox);
            e.SetInt(kTriggerNone);
            edit->KindBox->GetEventHandler()->ProcessEvent(e);
            EXPECT_FALSE(edit->FlagBox->IsEnabled());
            EXPECT_EQ(edit->Page, nullptr);
            Click(edit, wxID_OK);
        });
        return wxID_NONE;
    });
    ASSERT_TRUE(app.MainFrame()->StateOf(cmd::kTriggerSelect).enabled);
    app.MainFrame()->RunCommand(cmd::kTriggerSelect);

    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(rowName, "Pump start");
    const TriggerRecord& r = B().triggers[0];
    EXPECT_EQ(NameOf(r), "Pump start");
    for (size_t i = 32; i < TriggerRecord::kSize; ++i)
        EXPECT_EQ(r.U8(i), 0) << "byte " << i;
    EXPECT_FALSE(app.Document()->IsUnmodified());
    app.Document()->TakeSnapshot(kSnapshotSaved);
}

// Deleting asks first; Cancel keeps the trigger, OK empties it in the
// document at once, even when the list then closes with Cancel.
TEST_F(TriggerWindowsTest, DeletingTheCheckedTriggerAsksThenClearsTheRecord) {
    B().triggers[2].SetU8(trig::kKind, kTriggerDate);
    B().triggers[2].SetU8(trig::kName, 'T');
    const TriggerRecord kept = B().triggers[2];

    test::DialogScript script;
    bool keptAfterCancel = false;
    script.Then([&](wxDialog* dialog) {
        auto* list = dynamic_cast<CTrigselDlg*>(dialog);
        dialog->CallAfter([&, list] {
            list->List->UncheckAll();
            list->List->CheckItem(2, true);
            Click(list, wxID_DELETE); // answered Cancel
            keptAfterCancel = std::memcmp(B().triggers[2].data(), kept.data(), 80) == 0 &&
                              list->List->IsItemChecked(2);
            Click(list, wxID_DELETE); // answered OK
            EXPECT_FALSE(list->List->IsItemChecked(2));
            EXPECT_EQ(list->List->GetItemText(2, 3), "");
            Click(list, wxID_CANCEL);
        });
        return wxID_NONE;
    });
    script.ThenEnd(wxID_CANCEL);
    script.ThenEnd(wxID_OK);
    app.MainFrame()->RunCommand(cmd::kTriggerSelect);

    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(script.messages.size(), 2u);
    EXPECT_EQ(wxString::FromUTF8(script.messages[0]), Res(kMsgDeleteTriggers));
    EXPECT_TRUE(keptAfterCancel);
    ASSERT_EQ(script.defaults.size(), 3u);
    EXPECT_EQ(script.defaults[1], wxID_CANCEL) << "the list stores each delete at once";
    for (size_t i = 0; i < TriggerRecord::kSize; ++i)
        EXPECT_EQ(B().triggers[2].U8(i), 0) << "byte " << i;
    app.Document()->TakeSnapshot(kSnapshotSaved);
}

// The chooser refuses OK with nothing checked and stays open; with one
// trigger checked it returns its number.
TEST_F(TriggerWindowsTest, ChooserRefusesNothingCheckedThenReturnsTheNumber) {
    test::DialogScript script;
    bool stayed = false;
    wxWindow* focus = nullptr;
    CQVListCtrl* shownList = nullptr;
    script.Then([&](wxDialog* dialog) {
        auto* list = dynamic_cast<CTrigselDlg*>(dialog);
        dialog->CallAfter([&, list] {
            shownList = list->List;
            EXPECT_TRUE(list->List->IsItemChecked(4)); // the opener's row
            list->List->UncheckAll();
            Click(list, wxID_OK);
            stayed = list->IsModal();
            test::PumpUntil([&] { return wxWindow::FindFocus() == list->List; }, 1000);
            focus = wxWindow::FindFocus();
            list->List->CheckItem(6, true);
            Click(list, wxID_OK);
        });
        return wxID_NONE;
    });
    script.ThenEnd(wxID_OK);
    bool changed = true;
    EXPECT_EQ(RunTriggerChooser(app.MainFrame(), *app.Document(), 4, &changed), 7);
    EXPECT_FALSE(changed);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(wxString::FromUTF8(script.messages[0]), Res(kMsgChooseNone));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(focus, shownList);
}

// A name of 17 double-byte characters is 34 bytes: refused with the focus on
// the name, and nothing stored; one character less goes in.
TEST_F(TriggerWindowsTest, EditorRefusesANameLongerThanItsBytes) {
    test::DialogScript script;
    bool stayed = false;
    wxWindow* focus = nullptr;
    wxWindow* nameEdit = nullptr;
    script.Then([&](wxDialog* dialog) {
        auto* shown = dynamic_cast<CTrigSetDlg*>(dialog);
        nameEdit = shown->NameEdit;
        dialog->CallAfter([&, shown] {
            shown->NameEdit->SetValue(wxString(wxUniChar(0x3042), 17));
            Click(shown, wxID_OK);
            stayed = shown->IsModal();
            test::PumpUntil([&] { return wxWindow::FindFocus() == shown->NameEdit; }, 1000);
            focus = wxWindow::FindFocus();
            shown->NameEdit->SetValue(wxString(wxUniChar(0x3042), 16));
            Click(shown, wxID_OK);
        });
        return wxID_NONE;
    });
    script.ThenEnd(wxID_OK);
    CTrigselDlg list(app.MainFrame(), *app.Document(), 0);
    ASSERT_TRUE(list.EditRow(5));
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(wxString::FromUTF8(script.messages[0]),
              RefusalText(Refuse(kMsgTextTooLong, kTrigEdName, {16, 32})));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(focus, nameEdit);
    EXPECT_EQ(NameOf(B().triggers[5]).size(), 32u);
    EXPECT_EQ(list.Triggers[5].U8(0), B().triggers[5].U8(0));
    app.Document()->TakeSnapshot(kSnapshotSaved);
}

// By keyboard alone, from the ribbon: the arrow keys to a row and Enter open
// its editor, where Enter in the name is OK and stores; Escape there is
// Cancel and stores nothing; Enter on the list's OK button closes the list.
TEST_F(TriggerWindowsTest, EnterOnARowOpensItsEditorAndIsOkElsewhere) {
    constexpr long kRow = 2;
    const TriggerTable before = B().triggers;
    test::DialogScript script;
    int editorsDone = 0;
    wxString rowAfterEdit;
    bool listClosed = false;
    script.Then([&](wxDialog* dialog) {
        auto* list = dynamic_cast<CTrigselDlg*>(dialog);
        EXPECT_NE(list, nullptr);
        dialog->CallAfter([&, list] {
            test::DisplayInput sim;
            auto enterOpensEditor = [&](int editors) {
                if (!test::FocusControl(list->List) || !list->IsModal())
                    return false;
                sim.Char(WXK_RETURN);
                return test::AwaitInLoop([&] { return editorsDone == editors; });
            };
            if (test::FocusControl(list->List) && test::ArrowToRow(list->List, kRow) &&
                enterOpensEditor(1)) {
                rowAfterEdit = list->List->GetItemText(kRow, 2);
                // Enter again on the same row; this editor is left by Escape.
                EXPECT_TRUE(enterOpensEditor(2)) << "Enter opened no editor the second time";
            } else {
                ADD_FAILURE() << "Enter on the row opened no editor";
            }
            test::CloseByOk(list, test::Road::Keyboard);
            listClosed = !list->IsModal();
        });
        return wxID_NONE;
    });
    auto typeAndPress = [&](const char* name, int key) {
        return [&, name, key](wxDialog* dialog) {
            auto* edit = dynamic_cast<CTrigSetDlg*>(dialog);
            EXPECT_NE(edit, nullptr);
            dialog->CallAfter([&, edit, name, key] {
                EXPECT_EQ(edit->NumberEdit->GetValue(), "3");
                if (test::ActivateWindow(edit) && test::PumpUntil([edit] {
                        return test::FocusedControl(edit) == edit->NameEdit;
                    }) &&
                    test::TypeOver(edit->NameEdit, name))
                    test::DisplayInput().Char(key);
                if (!test::AwaitClosed(edit)) {
                    ADD_FAILURE() << "the editor stayed open after key " << key;
                    edit->EndModal(wxID_CANCEL);
                }
                ++editorsDone;
            });
            return wxID_NONE;
        };
    };
    script.Then(typeAndPress("Pump", WXK_RETURN));
    script.Then(typeAndPress("gone", WXK_ESCAPE));
    app.MainFrame()->RunCommand(cmd::kTriggerSelect);

    EXPECT_TRUE(listClosed);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(rowAfterEdit, "Pump") << "the list shows the stored name";
    TriggerTable expected = before;
    expected[kRow].SetAscii(trig::kName, 32, "Pump");
    EXPECT_EQ(B().triggers[kRow], expected[kRow]);
    EXPECT_TRUE(B().triggers == expected) << "another record changed";
    app.Document()->TakeSnapshot(kSnapshotSaved);
}

// Enter on the chooser's list with no row checked opens the row the keys
// arrived on, as on every list whose rows have an editor, and never closes
// the chooser.
TEST_F(TriggerWindowsTest, EnterOnAChooserWithNoRowOpensTheKeysRow) {
    test::DialogScript script;
    bool stayed = false;
    wxString opened;
    script.Then([&](wxDialog* dialog) {
        auto* list = dynamic_cast<CTrigselDlg*>(dialog);
        dialog->CallAfter([&, list] {
            ASSERT_TRUE(test::FocusControl(list->List));
            test::DisplayInput().Char(WXK_RETURN);
            EXPECT_TRUE(test::AwaitInLoop([&] { return !opened.empty(); }))
                << "Enter opened no editor";
            test::AwaitInputHandled();
            stayed = list->IsModal();
            list->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    });
    script.Then([&](wxDialog* dialog) {
        auto* edit = dynamic_cast<CTrigSetDlg*>(dialog);
        opened = edit ? edit->NumberEdit->GetValue() : wxString("?");
        return static_cast<int>(wxID_CANCEL);
    });
    EXPECT_EQ(RunTriggerChooser(app.MainFrame(), *app.Document(), -1), -1);
    EXPECT_TRUE(script.messages.empty()) << "Enter pressed the chooser's OK";
    EXPECT_EQ(opened, "1") << "Enter opened another row than the first";
    EXPECT_TRUE(stayed) << "Enter closed the chooser";
}

} // namespace
} // namespace qv
