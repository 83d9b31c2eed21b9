// Enter on the recipient lists, by keys through the display: on a row it
// opens that recipient's editor, as a double click does; with no row
// reached it does nothing. Neither ever closes the dialog around the list,
// which would store what was changed elsewhere in it. Space on a row
// toggles its box, and OK stores the recipient so chosen.
#include <gtest/gtest.h>

#include "tests/gui/DisplayInput.h"
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/listbox.h>

#include "app/MainFrame.h"
#include "editors/config/ConfigErrDlg.h"
#include "editors/config/ConfigErrModel.h"
#include "editors/config/ConfigSetDlg.h"
#include "editors/config/ConfigSetModel.h"
#include "editors/config/ConfigUserDlg.h"
#include "editors/files/FileEditorModel.h"
#include "editors/files/FileSetDlg.h"
#include "editors/mail/MailSendDlg.h"
#include "editors/mail/MailSendModel.h"
#include "editors/recipients/RecipientDlgs.h"
#include "editors/recipients/RecipientEditors.h"
#include "editors/recipients/RecipientModel.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/UserInput.h"
#include "ui/QVListCtrl.h"
#include "ui/ReportList.h"

namespace qv {
namespace {

// The row that each case moves the keys to and checks.
constexpr long kRow = 2;

// The focused item, which is the row the keys act on; -1 when no row has the focus.
long CurrentRow(const ReportList* list) {
    return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
}

// Moves a plain list's current row to `row` with the arrow keys.
bool ArrowToCurrentRow(ReportList* list, long row) {
    // Presses one arrow toward `row` per round. It waits for the press to be handled and for the
    // focused row to move, up to 2 s. After 40 presses the loop stops. With no focused row (-1) it
    // presses Down.
    test::DisplayInput sim;
    for (int guard = 0; guard < 40 && CurrentRow(list) != row; ++guard) {
        const long from = CurrentRow(list);
        sim.Char(from < row ? WXK_DOWN : WXK_UP);
        test::AwaitInputHandled();
        test::PumpUntil([&] { return CurrentRow(list) != from; }, 2000);
    }
    return CurrentRow(list) == row;
}

bool ReachRow(ReportList* list, long row) {
    // Check-box lists go through test::ArrowToRow; other report lists go through the focused-row
    // walk above.
    if (auto* checks = dynamic_cast<CQVListCtrl*>(list))
        return test::ArrowToRow(checks, row);
    return ArrowToCurrentRow(list, row);
}

// The System settings' category, chosen with the arrow keys in its list.
ReportList* SettingsPaneList(wxDialog* dialog, int category) {
    // Tabs to the category list and arrows to the category. The result is the users pane's list or
    // the error pane's recipient list. It is null if any step fails or the pane is neither.
    auto* dlg = dynamic_cast<CConfigSetDlg*>(dialog);
    if (!dlg || !test::TabTo(dlg, {dlg->CategoryList}) ||
        !test::ArrowTo(dlg->CategoryList, category))
        return nullptr;
    if (auto* users = dynamic_cast<CConfigUserDlg*>(dlg->Pane))
        return users->UserList;
    if (auto* err = dynamic_cast<CConfigErrDlg*>(dlg->Pane))
        return err->RecipientList;
    return nullptr;
}

class RecipientListKeysTest : public test::StartedProgramTest {
protected:
    void TearDown() override {
        if (app.Document())
            app.Document()->TakeSnapshot(kSnapshotSaved); // leave without the save question
        test::StartedProgramTest::TearDown();
    }
};

TEST_F(RecipientListKeysTest, EnterOpensTheRowsEditorAndNeverClosesTheDialog) {
    CQuorvelDoc& doc = *app.Document();
    wxWindow* frame = app.MainFrame();
    struct Case {
        const char* what;
        std::function<int()> run; // shows the dialog modally
        // Walks by keys to the list in the shown dialog and returns it.
        std::function<ReportList*(wxDialog*)> list;
    };
    // Each case pairs a modal run, which returns 1 when the dialog ended by OK, with the walk by
    // keys to its recipient list.
    const Case cases[] = {
        {"system settings, recipients", [&] { return RunConfigSettingsDialog(frame, doc) ? 1 : 0; },
         [](wxDialog* d) { return SettingsPaneList(d, kCategoryUser); }},
        {"system settings, error notification",
         [&] { return RunConfigSettingsDialog(frame, doc) ? 1 : 0; },
         [](wxDialog* d) { return SettingsPaneList(d, kCategoryErr); }},
        {"log file editor",
         [&] {
             // The editor is made with currentItem 1. The Space test reads its stored mask from
             // FileRecordIndex(1).
             doc.currentItem = 1;
             return CFileSetDlg(frame, doc, false).ShowModal() == wxID_OK ? 1 : 0;
         },
         [](wxDialog* d) -> ReportList* {
             auto* editor = dynamic_cast<CFileSetDlg*>(d);
             if (!editor)
                 return nullptr;
             // The recipient list is only reached after Details is pressed, so the walk waits
             // until the list is on screen.
             test::Hand(test::Road::Keyboard, editor).Press(editor->DetailsButton);
             if (!test::PumpUntil([editor] { return editor->RecipientList->IsShownOnScreen(); }))
                 return nullptr;
             return editor->RecipientList;
         }},
        {"mail editor", [&] { return CMailSendDlg(0, doc, frame).ShowModal() == wxID_OK ? 1 : 0; },
         [](wxDialog* d) -> ReportList* {
             auto* editor = dynamic_cast<CMailSendDlg*>(d);
             return editor ? editor->RecipientList : nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A full copy of the blocks, compared byte for byte at the end.
        auto before = std::make_unique<ImageBlocks>(doc.Blocks());
        test::DialogScript script;
        std::vector<long> opened, expected;
        bool stayed = true, focusBack = false, rowBack = false;
        // The first step handles the outer dialog and the next two handle the recipient editors
        // that Enter opens. Keys are sent from CallAfter so they arrive inside the outer dialog's
        // modal loop.
        script.Then([&](wxDialog* outer) {
            outer->CallAfter([&, outer] {
                ReportList* list = c.list(outer);
                EXPECT_NE(list, nullptr) << "the list was not reached";
                // When the list or its parts cannot be reached, the dialog is cancelled so the run
                // returns. `expected` is then empty, and the ASSERT below fails the case.
                if (!list || !test::TabTo(outer, test::ListParts(list))) {
                    outer->EndModal(wxID_CANCEL);
                    return;
                }
                const std::vector<wxWindow*> parts = test::ListParts(list);
                // Presses Enter and waits until the editors' steps have recorded as many rows as
                // are expected. It then notes whether the outer dialog is still modal.
                auto enter = [&] {
                    test::DisplayInput().Char(WXK_RETURN);
                    test::AwaitInLoop([&] { return opened.size() == expected.size(); });
                    test::AwaitInputHandled();
                    stayed = stayed && outer->IsModal();
                };
                // Enter before any arrow key opens the row the Tab key
                // brought the keys to.
                EXPECT_GE(CurrentRow(list), 0) << "Tab brought the keys to no row";
                // The first row expected is the one that Tab left focused.
                if (CurrentRow(list) >= 0)
                    expected.push_back(CurrentRow(list));
                enter();
                // A second Enter is tried only if the first one did not close the dialog and the
                // arrows reached kRow.
                if (stayed && ReachRow(list, kRow)) {
                    expected.push_back(kRow);
                    enter();
                    // After Escape closes the editor, the focus must return to one of the list's
                    // parts.
                    focusBack = test::PumpUntil([&] {
                        return std::find(parts.begin(), parts.end(), wxWindow::FindFocus()) !=
                               parts.end();
                    });
                    // The keys go on from the row edited.
                    rowBack = test::PumpUntil([&] { return CurrentRow(list) == kRow; });
                }
                // Ends by Cancel so nothing is stored, which the memcmp below depends on.
                if (outer->IsModal())
                    outer->EndModal(wxID_CANCEL);
            });
            return wxID_NONE;
        });
        // Each recipient editor records its row and is left by Escape.
        for (int i = 0; i < 2; ++i)
            script.Then([&](wxDialog* editor) {
                auto* recipient = dynamic_cast<CSendUserSetDlg*>(editor);
                // A dialog that is not a recipient editor records -2, so it shows up as a mismatch
                // in `opened`.
                opened.push_back(recipient ? recipient->UserIndex : -2);
                editor->CallAfter([editor] {
                    // Escape is sent only after the editor is activated. If the editor does not
                    // close, it is ended with Cancel so the outer step can go on.
                    if (test::ActivateWindow(editor))
                        test::DisplayInput().Char(WXK_ESCAPE);
                    if (!test::AwaitClosed(editor)) {
                        ADD_FAILURE() << "Escape did not close the recipient editor";
                        editor->EndModal(wxID_CANCEL);
                    }
                });
                return static_cast<int>(wxID_NONE);
            });
        // 0 means the outer dialog did not end by OK.
        EXPECT_EQ(c.run(), 0) << "the dialog ended as OK";
        EXPECT_TRUE(stayed) << "Enter on the list closed the dialog";
        ASSERT_FALSE(expected.empty()) << "the row was not reached";
        EXPECT_EQ(expected.back(), kRow);
        EXPECT_EQ(opened, expected) << "the recipient editors Enter opened";
        EXPECT_TRUE(focusBack) << "the keys did not come back to the list";
        EXPECT_TRUE(rowBack) << "the keys did not come back to the row edited";
        // Everything was cancelled, so the blocks must match byte for byte.
        EXPECT_EQ(std::memcmp(before.get(), &doc.Blocks(), sizeof(ImageBlocks)), 0)
            << "the document changed";
    }
}

TEST_F(RecipientListKeysTest, SpaceTogglesTheRowsBoxAndOkStoresTheRecipient) {
    CQuorvelDoc& doc = *app.Document();
    wxWindow* frame = app.MainFrame();
    const uint32_t codePage = 932;
    // The send group editor edits this copy, and `stored` reads from it, not from the document.
    GroupTable groups = doc.Blocks().groups;
    struct Case {
        const char* what;
        std::function<void()> run; // shows the dialog modally
        std::function<ReportList*(wxDialog*)> list;
        std::function<uint16_t()> stored; // the recipients in the document
    };
    const Case cases[] = {
        {"system settings, error notification", [&] { RunConfigSettingsDialog(frame, doc); },
         [](wxDialog* d) { return SettingsPaneList(d, kCategoryErr); },
         [&] { return LoadConfigErr(doc.Blocks().errorNotify).recipients; }},
        {"log file editor",
         [&] {
             doc.currentItem = 1;
             CFileSetDlg(frame, doc, false).ShowModal();
         },
         [](wxDialog* d) -> ReportList* {
             auto* editor = dynamic_cast<CFileSetDlg*>(d);
             test::Hand keys(test::Road::Keyboard, editor);
             // A file is stored only with a name.
             if (!editor || !keys.Type(editor->NameEdit, "LOG1"))
                 return nullptr;
             keys.Press(editor->DetailsButton);
             if (!test::PumpUntil([editor] { return editor->RecipientList->IsShownOnScreen(); }))
                 return nullptr;
             return editor->RecipientList;
         },
         [&] { return LoadFileEditor(doc.Blocks().files, FileRecordIndex(1), codePage).userMask; }},
        {"mail editor", [&] { CMailSendDlg(0, doc, frame).ShowModal(); },
         [](wxDialog* d) -> ReportList* {
             auto* editor = dynamic_cast<CMailSendDlg*>(d);
             return editor ? editor->RecipientList : nullptr;
         },
         [&] { return LoadMailSendForm(doc.Blocks().mailSends[0], codePage).userMask; }},
        {"send group editor",
         [&] { RunSendGroupEditor(frame, doc, groups, doc.Blocks().users, 0); },
         [](wxDialog* d) -> ReportList* {
             auto* editor = dynamic_cast<CSendGroupSetDlg*>(d);
             test::Hand keys(test::Road::Keyboard, editor);
             // A group is stored only with a name.
             if (!editor || !keys.Type(editor->NameEdit, "G1"))
                 return nullptr;
             return editor->MemberList;
         },
         [&] { return SendGroupModel(codePage).Load(groups, 0).members; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The box at kRow starts as bit kRow of the stored mask: 0x0004 gives (0x0004 >> 2) & 1 =
        // 1, a checked row.
        const uint16_t before = c.stored();
        const bool was = (before >> kRow) & 1;
        test::DialogScript script;
        bool toggled = false;
        script.Then([&](wxDialog* outer) {
            outer->CallAfter([&, outer] {
                ReportList* list = c.list(outer);
                EXPECT_NE(list, nullptr) << "the list was not reached";
                // Any failed step cancels the dialog, so `toggled` stays false and the stored mask
                // is not checked.
                if (!list || !test::TabTo(outer, test::ListParts(list)) || !ReachRow(list, kRow)) {
                    ADD_FAILURE() << "the row was not reached";
                    outer->EndModal(wxID_CANCEL);
                    return;
                }
                ASSERT_EQ(list->IsItemChecked(kRow), was);
                test::DisplayInput().Char(WXK_SPACE);
                test::AwaitInputHandled();
                // An editor the key opened instead would fail the script.
                toggled = test::AwaitInLoop([&] { return list->IsItemChecked(kRow) != was; });
                EXPECT_TRUE(toggled) << "Space left the row's box as it was";
                // OK by the keyboard, so the dialog stores the toggled mask.
                test::CloseByOk(outer, test::Road::Keyboard);
            });
            return wxID_NONE;
        });
        c.run();
        // No steps left means only the outer dialog was shown; Space opened no editor.
        EXPECT_EQ(script.Pending(), 0u);
        if (toggled) {
            // The stored bit must be the flipped one: a row that was checked stores 0.
            EXPECT_EQ((c.stored() >> kRow) & 1, was ? 0 : 1)
                << "OK stored the recipients as " << c.stored();
        }
    }
}

// A list without an editor of its rows: Enter on it presses the window's
// default button (the send group editor's OK) and toggles no box.
TEST_F(RecipientListKeysTest, EnterOnTheSendGroupMembersPressesOk) {
    CQuorvelDoc& doc = *app.Document();
    GroupTable groups = doc.Blocks().groups;
    // The members before the run; Enter must leave them unchanged.
    const uint16_t before = SendGroupModel(932).Load(groups, 0).members;
    test::DialogScript script;
    std::string boxesBefore, boxesAfter;
    script.Then([&](wxDialog* outer) {
        outer->CallAfter([&, outer] {
            auto* editor = dynamic_cast<CSendGroupSetDlg*>(outer);
            test::Hand keys(test::Road::Keyboard, editor);
            if (!editor || !keys.Type(editor->NameEdit, "G1") ||
                !test::TabTo(outer, test::ListParts(editor->MemberList)) ||
                !ReachRow(editor->MemberList, kRow)) {
                ADD_FAILURE() << "the member list was not reached";
                outer->EndModal(wxID_CANCEL);
                return;
            }
            ReportList* list = editor->MemberList;
            // The boxes as a row of X and dot, for example "..X", kept only for the failure
            // message.
            for (long r = 0; r < list->GetItemCount(); ++r)
                boxesBefore += list->IsItemChecked(r) ? 'X' : '.';
            test::DisplayInput().Char(WXK_RETURN);
            // Enter should close the editor by pressing OK. If it does not, the boxes before and
            // after are reported, and the dialog is cancelled so the run returns.
            if (!test::AwaitClosed(outer)) {
                for (long r = 0; r < list->GetItemCount(); ++r)
                    boxesAfter += list->IsItemChecked(r) ? 'X' : '.';
                ADD_FAILURE() << "Enter did not press OK; the boxes went from " << boxesBefore
                              << " to " << boxesAfter;
                outer->EndModal(wxID_CANCEL);
            }
        });
        return wxID_NONE;
    });
    // RunSendGroupEditor returns true only when the editor ended by OK.
    EXPECT_TRUE(RunSendGroupEditor(app.MainFrame(), doc, groups, doc.Blocks().users, 0))
        << "the editor did not end by OK";
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(SendGroupModel(932).Load(groups, 0).members, before) << "Enter toggled a member";
}

} // namespace
} // namespace qv
