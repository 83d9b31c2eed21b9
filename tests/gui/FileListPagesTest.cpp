// The file list pages in the running program: rows from the settings tree,
// the reset, the history pages, and the file record editor opened from them.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include "tests/gui/AccessKeys.h"
#include "tests/gui/DisplayInput.h"
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/SettingsTree.h"
#include "document/CodePageText.h"
#include "document/CommandIds.h"
#include "document/QuorvelDoc.h"
#include "editors/files/FileListPage.h"
#include "editors/files/FileSetDlg.h"
#include "editors/triggers/CycleTriggerPage.h"
#include "editors/triggers/TriggerEditDlg.h"
#include "editors/triggers/TriggerListDlg.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/UserInput.h"
#include "ui/Messages.h"
#include "ui/QVListCtrl.h"
#include "ui/ReadableColours.h"
#include "view/QuorvelView.h"

namespace qv {
namespace {

// Each test works on the running program's document and main frame; the helpers reach a page
// through the settings tree and drive the file record editor through a scripted dialog.
class FileListPagesTest : public test::StartedProgramTest {
protected:
    CQuorvelDoc& Doc() { return *app.Document(); }
    CMainFrame& Frame() { return *app.MainFrame(); }
    void TearDown() override {
        // Marks what the test changed as saved, so closing the program in the base TearDown does
        // not stop on the save question.
        Doc().TakeSnapshot(kSnapshotSaved);
        test::StartedProgramTest::TearDown();
    }
    // Selects the tree item for `mode`, then reads the page the view now shows as `Page`; the
    // expectation names the mode when another kind of page is shown.
    template <typename Page> Page& Show(int mode) {
        CQVTreeCtrl& tree = *Frame().TreePane().Tree();
        tree.SelectItem(tree.FindItemByMode(mode));
        // The page is read only after the selection's queued events have run; before that the view
        // can still show the previous page.
        test::RunPendingEvents();
        auto* page = dynamic_cast<Page*>(Frame().View().ShownPage());
        EXPECT_NE(page, nullptr) << mode;
        return *page;
    }
    // Opens the editor through `open` and lets `act` work in it before it ends with `end`.
    void InEditor(const std::function<void()>& open, const std::function<void(CFileSetDlg&)>& act,
                  int end = wxID_OK) {
        // The script answers the next dialog that opens; it has to be in place before `open` runs,
        // since the editor is modal and opens inside that call.
        test::DialogScript script;
        script.Then([&](wxDialog* dialog) {
            auto* editor = dynamic_cast<CFileSetDlg*>(dialog);
            EXPECT_NE(editor, nullptr);
            if (editor)
                act(*editor);
            // The returned id ends the editor: wxID_OK stores by default, wxID_CANCEL leaves the
            // record as the test made it.
            return end;
        });
        open();
        // None pending means the scripted editor really opened.
        EXPECT_EQ(script.Pending(), 0u);
    }
};

TEST_F(FileListPagesTest, RowsAndHistoryPagesShowTheirRecords) {
    // Offset 0, 32 bytes holds the file's name, which row 1 shows in column 2.
    Doc().Blocks().files[1].SetAscii(0, 32, "Line2");
    CFileSetPage& page = Show<CFileSetPage>(kPageLogFiles);
    ASSERT_EQ(page.List->GetItemCount(), 16);
    // Column 1 shows the record index plus one, so row 0 reads "1".
    EXPECT_EQ(page.List->GetItemText(0, 1), "1");
    EXPECT_EQ(page.List->GetItemText(0, 2), "") << "untouched file";
    EXPECT_EQ(page.List->GetItemText(1, 2), "Line2");
    EXPECT_EQ(page.List->GetItemText(1, 4), "60");

    auto& system = Show<CHistoryFileSetPage>(kPageSystemHistory);
    // The history pages stand on records 64 and 32; the editor opened from them reports the record
    // index plus one (65 and 33 below).
    EXPECT_EQ(system.RecordIndex, 64);
    EXPECT_EQ(system.List->GetItemText(0, 1), "System");
    EXPECT_FALSE(system.ActionButton->IsShown());
    auto& trigger = Show<CHistoryFileSetPage>(kPageTriggerHistory);
    EXPECT_EQ(trigger.RecordIndex, 32);
    EXPECT_EQ(trigger.List->GetItemText(0, 1), "Trigger");
    EXPECT_EQ(trigger.List->ColumnHeading(1), Res(4086));
    trigger.OnSelectAll(); // no check boxes: only the focus moves
}

TEST_F(FileListPagesTest, ResetActsOnTheDocumentsTableAsItIsNow) {
    CFileSetPage& page = Show<CFileSetPage>(kPageLogFiles);
    FileTable& files = Doc().Blocks().files;
    // Record 4 is still untouched here, so its copy is what a reset must bring back.
    const FileRecord defaults = files[4];
    files[1].SetAscii(0, 32, "Two");
    files[4].SetAscii(0, 32, "Five");
    // The rows are drawn with "Two" and "Five"; record 7 is changed only afterwards and its row
    // stays unchecked.
    page.RefreshList();
    // Stored after the rows were drawn, as the trigger editor's clean-up does.
    files[7].SetAscii(0, 32, "Eight");
    page.List->CheckItem(1, true);
    page.List->CheckItem(4, true);
    {
        test::DialogScript script;
        // Answered No, the reset must change nothing: record 1 still starts with 'T', and exactly
        // one question, recorded as wxID_NO, was shown.
        script.ThenEnd(wxID_NO);
        page.ResetChecked();
        EXPECT_EQ(files[1].U8(0), 'T');
        EXPECT_EQ(script.defaults, std::vector<int>{wxID_NO}) << "a reset stored at once";
    }
    test::DialogScript script;
    // Answered Yes, only the checked rows 1 and 4 go back to the untouched record, and row 1 is
    // redrawn empty and unchecked.
    script.ThenEnd(wxID_YES);
    page.ResetChecked();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(files[1], defaults);
    EXPECT_EQ(files[4], defaults);
    EXPECT_EQ(files[7].U8(0), 'E') << "a change made after the rows were drawn is kept";
    EXPECT_EQ(page.List->GetItemText(1, 2), "");
    EXPECT_FALSE(page.List->IsItemChecked(1));
}

TEST_F(FileListPagesTest, EditorStoresAndASaveKeepsTheBytes) {
    FileTable& files = Doc().Blocks().files;
    // Values no box can show are kept as they are.
    files[2].SetU16(0x24, 300);
    files[2].SetU8(0x26, 200);
    files[2].SetU8(0x36, 0x77);
    CFileSetPage& page = Show<CFileSetPage>(kPageLogFiles);
    // Row 2 opens the editor on item 3: the current item is the row plus one.
    InEditor([&] { page.EditRow(2); },
             [&](CFileSetDlg& editor) {
                 EXPECT_EQ(Doc().currentItem, 3u);
                 EXPECT_EQ(editor.NumberText->GetLabel(), "3");
                 EXPECT_TRUE(editor.Mode64Check->IsShown());
                 editor.NameEdit->ChangeValue("Third");
                 // The count is stored as a 32-bit value at offset 0x20, read back below as 250.
                 editor.CountEdit->ChangeValue("250");
                 // Storing inside the act means the checks after the editor closes see what it
                 // stored, not only what OK stored.
                 EXPECT_TRUE(editor.StoreRecord());
             });
    EXPECT_TRUE(page.List->IsItemChecked(2));
    EXPECT_EQ(page.List->GetItemText(2, 2), "Third");
    EXPECT_EQ(files[2].U32(0x20), 250u);
    // The bytes at 0x24 and 0x26 keep 300 and 200 even though the editor stored the record.
    EXPECT_EQ(files[2].U16(0x24), 300);
    EXPECT_EQ(files[2].U8(0x26), 200);

    // A name another file has, in other letters' case, is refused.
    InEditor([&] { page.EditRow(3); },
             [&](CFileSetDlg& editor) {
                 // "THIRD" matches record 2's "Third" without regard to case, so storing shows a
                 // message (answered OK by the inner script) and returns false.
                 editor.NameEdit->ChangeValue("THIRD");
                 test::DialogScript message;
                 message.ThenEnd(wxID_OK);
                 EXPECT_FALSE(editor.StoreRecord());
             },
             wxID_CANCEL);
    // Record 3's name stays empty because the refused store wrote nothing and the editor ended by
    // Cancel.
    EXPECT_EQ(files[3].U8(0), 0);

    auto& system = Show<CHistoryFileSetPage>(kPageSystemHistory);
    InEditor([&] { system.EditRecord(); },
             [&](CFileSetDlg& editor) {
                 EXPECT_EQ(Doc().currentItem, 65u);
                 EXPECT_EQ(editor.GetTitle(), Res(3002));
                 EXPECT_EQ(editor.NumberText->GetLabel(), "1");
                 EXPECT_FALSE(editor.Mode64Check->IsShown());
                 // From the system history page the editor numbers the record 1, hides the 64 mode
                 // box and keeps the trigger box disabled.
                 EXPECT_FALSE(editor.TriggerBox->IsEnabled());
             },
             wxID_CANCEL);
    auto& trigger = Show<CHistoryFileSetPage>(kPageTriggerHistory);
    // A double click below the single row opens the editor as well.
    InEditor(
        [&] {
            wxMouseEvent click(wxEVT_LEFT_DCLICK);
            // Five pixels above the bottom of the list's client area, below its single row.
            click.SetPosition(wxPoint(10, trigger.List->GetClientSize().y - 5));
            click.SetEventObject(trigger.List);
            // The event is handed straight to the list's handler, not sent through the display.
            trigger.List->GetEventHandler()->ProcessEvent(click);
            test::RunPendingEvents();
        },
        [&](CFileSetDlg& editor) {
            EXPECT_EQ(Doc().currentItem, 33u);
            EXPECT_EQ(editor.GetTitle(), Res(3003));
        },
        wxID_CANCEL);

    // The saved file is loaded into a second document; equal file tables prove every byte, the
    // ones no box shows included, survived the save.
    Frame().RunCommand(cmd::kFileSave);
    test::RunPendingEvents();
    CQuorvelDoc reopened(932);
    ASSERT_EQ(reopened.LoadSettingsFile(Doc().PathName()), 0);
    EXPECT_EQ(reopened.Blocks().files, files);
}

class FileEditorLanguageTest : public FileListPagesTest,
                               public ::testing::WithParamInterface<int> {};

TEST_P(FileEditorLanguageTest, LabelsFitAndButtonsAreInTheLanguage) {
    const int language = GetParam();
    test::ScopedGuiLanguage scoped(language);
    const std::string where = "file editor, language " + std::to_string(language);
    // The editor works on item 1, the first log file.
    Doc().currentItem = 1;
    // A send group of one member.
    Doc().Blocks().users[5].SetAscii(user::kName, 16, "Operator");
    Doc().Blocks().groups[0].SetAscii(0, 32, "Night shift");
    // Bit 5 of the group's member word (1 << 5 = 32) makes user 5, "Operator", its one member.
    Doc().Blocks().groups[0].SetU16(34, 1u << 5);
    Doc().TakeSnapshot(kSnapshotSaved);
    // Shown without a modal loop so its layout can be measured while the test goes on.
    CFileSetDlg editor(app.MainFrame(), Doc(), false);
    // Expanded first, so the label, size and access key checks cover the detail controls too.
    editor.ToggleDetails();
    editor.Show();
    EXPECT_TRUE(test::AwaitShown(&editor));
    test::ExpectLabelsFit(&editor, where);
    test::ExpectButtonsInLanguage(&editor, language, where);
    test::ExpectAccessKeys(&editor, language, where);
    EXPECT_TRUE(editor.MailServerButton->IsEnabled());
    EXPECT_TRUE(editor.FtpButton->IsEnabled());
    // Expanded, with its title bar, it fits a screen 768 pixels high above a
    // task bar.
    EXPECT_LE(editor.GetSize().y, 700) << where;
    // The group's members without a comma after the last.
    editor.GroupsCheck->SetValue(true);
    // With groups chosen the recipient list lists the group; column 3 holds its members.
    editor.SwitchRecipients();
    EXPECT_EQ(editor.RecipientList->GetItemText(0, 3), "Operator") << where;
    editor.Hide();
    CFileSetPage& page = Show<CFileSetPage>(kPageLogFiles);
    page.ActionButton->SetLabel(Res(kStrResetFiles));
    // A best size wider than the button would clip the reset label in this language.
    EXPECT_GE(page.ActionButton->GetSize().x, page.ActionButton->GetBestSize().x) << where;
}

TEST_F(FileListPagesTest, NameFieldSwallowsKeysWhileItHoldsARefusedCharacter) {
    Doc().currentItem = 1;
    CFileSetDlg editor(app.MainFrame(), Doc(), false);
    editor.Show();
    ASSERT_TRUE(test::FocusControl(editor.NameEdit));
    // Each key typed at the end of the field; the last one always changes
    // what it shows, so the field is read once every key has come.
    const struct {
        const char* before;
        std::vector<int> keys;
        const char* after;
    } cases[] = {
        {"ab", {'c'}, "abc"},
        {"ab", {'/', 'x'}, "abx"},          // the refused character is swallowed
        {"a:b", {'c', WXK_BACK}, "a:"},     // pasted: only editing keys pass
        {"a:b", {WXK_BACK, WXK_BACK}, "a"}, // and then typing goes on
    };
    // Keys go through the display, so they pass the name field's own key handling as typed keys
    // do.
    test::DisplayInput sim;
    for (const auto& c : cases) {
        // Set without typing, as a paste is, which is how "a:b" gets a refused ':' into the field
        // at all.
        editor.NameEdit->ChangeValue(c.before);
        editor.NameEdit->SetInsertionPointEnd();
        for (int key : c.keys)
            sim.Char(key);
        // Keys arrive asynchronously, so the field is polled; "a:b" then 'c' and Backspace gives
        // "a:": 'c' is swallowed, Backspace removes 'b'.
        EXPECT_TRUE(test::PumpUntil([&] { return editor.NameEdit->GetValue() == c.after; }))
            << c.before << " then " << c.keys.size() << " keys: \"" << editor.NameEdit->GetValue()
            << "\", not \"" << c.after << "\"";
    }
    editor.Hide();
}

// By keyboard alone: the arrow keys to the third log file and Enter open
// its editor; there the name is typed, the trigger button opens the trigger
// list, where the arrow keys and Enter define trigger 5 (name, kind cycle,
// its period), OK chooses it, and Enter in the name field is the file
// editor's OK. The document holds the file's name, its trigger and the new
// trigger.
TEST_F(FileListPagesTest, KeyboardEditsALogFileAndDefinesItsTrigger) {
    // Row 2 is the third log file; row 4 is trigger 5, which the file record stores as 5 (row plus
    // one).
    constexpr long kFileRow = 2, kTriggerRow = 4;
    CFileSetPage& page = Show<CFileSetPage>(kPageLogFiles);
    const FileTable filesBefore = Doc().Blocks().files;
    const TriggerTable triggersBefore = Doc().Blocks().triggers;
    test::DisplayInput sim;
    // Each stage sets its flag when done, so the stage that opened it can wait for it inside its
    // own modal loop.
    bool triggerDefined = false, triggerChosen = false, fileDone = false;
    test::DialogScript script;
    // The scripted dialogs come in the order they open: the file editor, the trigger list it
    // opens, the trigger editor that list opens.
    script.Then([&](wxDialog* dialog) {
        auto* editor = dynamic_cast<CFileSetDlg*>(dialog);
        EXPECT_NE(editor, nullptr);
        // Deferred so the walk runs inside the editor's modal loop; returning wxID_NONE leaves
        // ending the editor to the keys.
        dialog->CallAfter([&, editor] {
            test::Hand keys(test::Road::Keyboard, editor);
            EXPECT_TRUE(test::ActivateWindow(editor));
            EXPECT_TRUE(test::PumpUntil([editor] {
                return test::FocusedControl(editor) == editor->NameEdit;
            })) << "the editor opens with the focus on the name";
            EXPECT_TRUE(test::TypeOver(editor->NameEdit, "Line3"));
            keys.Press(editor->TriggerButton);
            EXPECT_TRUE(test::AwaitInLoop([&] { return triggerChosen; }))
                << "the trigger list did not end";
            EXPECT_NE(editor->TriggerBox->GetStringSelection().Find("Shift start"), wxNOT_FOUND)
                << editor->TriggerBox->GetStringSelection();
            if (test::TabTo(editor, {editor->NameEdit}))
                sim.Char(WXK_RETURN);
            // Ends the editor by Cancel when Enter failed, so the outer wait does not hang.
            if (!test::AwaitClosed(editor)) {
                ADD_FAILURE() << "Enter in the name did not end the file editor";
                editor->EndModal(wxID_CANCEL);
            }
            fileDone = true;
        });
        return wxID_NONE;
    });
    script.Then([&](wxDialog* dialog) {
        auto* list = dynamic_cast<CTrigselDlg*>(dialog);
        EXPECT_NE(list, nullptr);
        dialog->CallAfter([&, list] {
            // Enter on row 4 opens the trigger editor, whose stage sets triggerDefined.
            if (test::Hand(test::Road::Keyboard, list).OpenRow(list->List, kTriggerRow)) {
                EXPECT_TRUE(test::AwaitInLoop([&] { return triggerDefined; }))
                    << "Enter on the row opened no editor";
            }
            EXPECT_TRUE(list->List->IsItemChecked(kTriggerRow));
            test::CloseByOk(list, test::Road::Keyboard);
            triggerChosen = true;
        });
        return wxID_NONE;
    });
    script.Then([&](wxDialog* dialog) {
        auto* edit = dynamic_cast<CTrigSetDlg*>(dialog);
        EXPECT_NE(edit, nullptr);
        dialog->CallAfter([&, edit] {
            test::Hand keys(test::Road::Keyboard, edit);
            EXPECT_TRUE(test::ActivateWindow(edit));
            EXPECT_TRUE(test::TypeOver(edit->NameEdit, "Shift start"));
            // Choosing the cycle kind swaps in the cycle page, which holds the period field.
            EXPECT_TRUE(keys.Pick(edit->KindBox, kTriggerCycle));
            if (auto* cycle = dynamic_cast<CTrigCycleDlg*>(edit->Page))
                EXPECT_TRUE(keys.Type(cycle->PeriodEdit, "10"));
            else
                ADD_FAILURE() << "no cycle page";
            test::CloseByOk(edit, test::Road::Keyboard);
            triggerDefined = true;
        });
        return wxID_NONE;
    });
    ASSERT_TRUE(test::FocusControl(page.List));
    ASSERT_TRUE(test::ArrowToRow(page.List, kFileRow));
    // Enter on row 2 opens the file editor, where the first scripted stage takes over.
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(test::PumpUntil([&] { return fileDone; })) << "Enter on the row opened no editor";
    EXPECT_EQ(script.Pending(), 0u);
    // A walk done by keys alone should show no message box.
    for (const std::string& m : script.messages)
        ADD_FAILURE() << "message: " << m;

    const FileTable& files = Doc().Blocks().files;
    EXPECT_EQ(files[kFileRow].U16(file::kTrigger), kTriggerRow + 1);
    EXPECT_EQ(ReadTextField(files[kFileRow].data(), 32, 932), L"Line3");
    EXPECT_EQ(page.List->GetItemText(kFileRow, 2), "Line3");
    // Only row 2's record may differ; the trigger table is checked the same way below.
    for (size_t i = 0; i < FileTable::kCount; ++i) {
        if (i != static_cast<size_t>(kFileRow)) {
            EXPECT_EQ(files[i], filesBefore[i]) << "file record " << i;
        }
    }
    const TriggerTable& triggers = Doc().Blocks().triggers;
    EXPECT_EQ(ReadTextField(triggers[kTriggerRow].data() + trig::kName, 32, 932), L"Shift start");
    EXPECT_EQ(triggers[kTriggerRow].U8(trig::kKind), kTriggerCycle);
    for (size_t i = 0; i < TriggerTable::kCount; ++i) {
        if (i != static_cast<size_t>(kTriggerRow)) {
            EXPECT_EQ(triggers[i], triggersBefore[i]) << "trigger " << i;
        }
    }
}

// The colour the list shows at the far end of the row (past its text), read
// from the screen where the native list draws its rows.
wxColour RowBackground(ReportList& list, long row) {
    // Reads the colour from the rows' own window, where the native list draws them.
    GtkTreeView* tree = GTK_TREE_VIEW(list.GtkGetTreeView());
    GdkWindow* bin = gtk_tree_view_get_bin_window(tree);
    GtkTreeViewColumn* last = gtk_tree_view_get_column(tree, gtk_tree_view_get_n_columns(tree) - 1);
    // Without that window or a last column there is nothing to read; the invalid colour returned
    // never counts as near.
    if (!bin || !last)
        return wxColour();
    GtkTreePath* path = gtk_tree_path_new_from_indices(static_cast<int>(row), -1);
    GdkRectangle cell{};
    gtk_tree_view_get_background_area(tree, path, last, &cell);
    gtk_tree_path_free(path);
    GdkPixbuf* shot =
        gdk_pixbuf_get_from_window(bin, cell.x + cell.width - 6, cell.y + cell.height / 2, 1, 1);
    if (!shot)
        return wxColour();
    const guchar* p = gdk_pixbuf_get_pixels(shot);
    // The first three bytes of the captured pixel are its red, green and blue.
    const wxColour colour(p[0], p[1], p[2]);
    g_object_unref(shot);
    return colour;
}

// Near when the channel differences add up to under 30: (200,210,220) against (210,205,220) gives
// 10 + 5 + 0 = 15, near.
bool Near(const wxColour& a, const wxColour& b) {
    return a.IsOk() && std::abs(a.Red() - b.Red()) + std::abs(a.Green() - b.Green()) +
                               std::abs(a.Blue() - b.Blue()) <
                           30;
}

// The single row of either history page is drawn selected, from the
// screen's pixels, once the keys reach it by Tab and once a click does; Enter
// opens its record's editor.
TEST_F(FileListPagesTest, AHistoryPagesRowIsDrawnSelectedAndEnterOpensIt) {
    // The background the list draws for a selected row.
    const wxColour selected = CheckedRowColours().back;
    for (const int mode : {kPageSystemHistory, kPageTriggerHistory}) {
        auto& page = Show<CHistoryFileSetPage>(mode);
        ASSERT_TRUE(test::AwaitShown(page.List)) << mode;
        ReportList& list = *page.List;
        auto drawnSelected = [&] { return Near(RowBackground(list, 0), selected); };
        // Unselected first, so only the Tab can make the row selected.
        list.UnselectAll();
        ASSERT_TRUE(test::TabTo(&Frame(), test::ListParts(page.List))) << mode;
        EXPECT_TRUE(test::PumpUntil(drawnSelected, 3000))
            << mode << ": Tab left the row drawn in "
            << RowBackground(list, 0).GetAsString(wxC2S_HTML_SYNTAX) << ", not selected";
        list.UnselectAll();
        // Waits until the row is drawn unselected, so the click's effect cannot be the Tab's left
        // over.
        ASSERT_TRUE(test::PumpUntil([&] { return !drawnSelected(); }, 3000)) << mode;
        // A click on the row's first cell, its number.
        wxRect cell;
        ASSERT_TRUE(list.GetSubItemRect(0, 0, cell)) << mode;
        test::DisplayInput click;
        // A real pointer move to the middle of row 0's first cell, in screen coordinates.
        click.MouseMove(list.ClientToScreen(cell.GetPosition() + cell.GetSize() / 2));
        click.MouseClick();
        EXPECT_TRUE(test::PumpUntil(drawnSelected, 3000))
            << mode << ": a click left the row drawn in "
            << RowBackground(list, 0).GetAsString(wxC2S_HTML_SYNTAX) << ", not selected";

        uint32_t opened = 0;
        test::DialogScript script;
        script.Then([&](wxDialog*) {
            // The script records which item the editor opened on and cancels it.
            opened = Doc().currentItem;
            return wxID_CANCEL;
        });
        ASSERT_TRUE(test::FocusControl(page.List)) << mode;
        test::DisplayInput().Char(WXK_RETURN);
        EXPECT_TRUE(test::PumpUntil([&] { return opened != 0; })) << mode;
        // The page's record index plus one: 65 for the system history, 33 for the trigger history.
        EXPECT_EQ(opened, static_cast<uint32_t>(page.RecordIndex) + 1) << mode;
    }
}

// The editor test runs once for each interface language, named by the language.
INSTANTIATE_TEST_SUITE_P(Languages, FileEditorLanguageTest,
                         ::testing::ValuesIn(test::kGuiLanguages), test::GuiLanguageName);

} // namespace
} // namespace qv
