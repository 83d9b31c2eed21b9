// The data-set list page in the running program: its rows from the settings
// tree, the editor on Enter storing into the document's current table, and
// delete.
#include <gtest/gtest.h>

#include "tests/gui/AccessKeys.h"
#include "tests/gui/DisplayInput.h"
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/SettingsTree.h"
#include "document/QuorvelDoc.h"
#include "editors/datasets/DataSetDlg.h"
#include "editors/datasets/DataSetPage.h"
#include "tests/gui/DeviceEditorFixture.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/UserInput.h"
#include "ui/QVListCtrl.h"
#include "view/QuorvelView.h"

namespace qv {
namespace {

// Fixture on the running program. SetUp rewrites the document's data-set table before each test,
// and TearDown takes the saved snapshot before the base teardown runs.
class DataSetPageTest : public test::StartedProgramTest {
protected:
    CQuorvelDoc& Doc() { return *app.Document(); }
    CMainFrame& Frame() { return *app.MainFrame(); }
    void SetUp() override {
        test::StartedProgramTest::SetUp();
        DataSetTable& t = Doc().Blocks().dataSets;
        // Clearing first leaves every row not set below empty; row 2, for example, is expected to
        // show an empty name.
        t.Clear();
        t[0].SetAscii(dset::kName, 32, "valve");
        t[0].SetU8(dset::kTargetKind, 1);
        t[0].SetU8(dset::kArea, 15);
        t[0].SetU32(dset::kAddress, 7);
        // Row 0 is the row the Enter test edits. Its value 5 is expected to appear in column 4 as
        // "DT7=5".
        t[0].SetU32(dset::kValue32, 5);
        // Bytes the boxes have no entry for, and one no editor writes.
        t[1].SetAscii(dset::kName, 32, "odd");
        // Row 1 is compared byte for byte after an unchanged OK, so each of these values, and the
        // raw byte set below, must survive the editor's store.
        t[1].SetU8(dset::kTrigger, 200);
        t[1].SetU8(dset::kFlag, 5);
        t[1].SetU8(dset::kTargetKind, 1);
        t[1].SetU8(dset::kDataType, 12);
        t[1].SetU8(dset::kArea, 15);
        t[1].SetU32(dset::kValue32, 0xDEADBEEF);
        t[1].SetU8(0x34, 0x5A);
        // The trigger byte of data set 5 gives the editor callback something to clear while the
        // editor is open.
        t[5].SetU8(dset::kTrigger, 2);
    }
    void TearDown() override {
        Doc().TakeSnapshot(kSnapshotSaved);
        test::StartedProgramTest::TearDown();
    }
    // Selecting the tree item for `mode` and pumping pending events lets the view swap to that
    // page before it is read. EXPECT rather than ASSERT is used because gtest's ASSERT macros need
    // a void function.
    CDataSetPage& Show(int mode) {
        CQVTreeCtrl& tree = *Frame().TreePane().Tree();
        tree.SelectItem(tree.FindItemByMode(mode));
        test::RunPendingEvents();
        auto* page = dynamic_cast<CDataSetPage*>(Frame().View().ShownPage());
        EXPECT_NE(page, nullptr);
        return *page;
    }
    // Opens the editor on `row` with the arrow keys and Enter; `act` runs
    // in it before OK.
    void EditWithEnter(CDataSetPage& page, long row, std::function<void(CDataSetDlg&)> act) {
        // The script's step runs when the editor opens. It returns wxID_NONE and posts `act` and
        // the OK click with CallAfter, so they run inside the editor's own loop once it is shown.
        // `done` tells PumpUntil that the click happened.
        test::DialogScript script;
        bool done = false;
        script.Then([&](wxDialog* d) {
            d->CallAfter([&, d] {
                auto* editor = dynamic_cast<CDataSetDlg*>(d);
                EXPECT_NE(editor, nullptr);
                if (editor)
                    act(*editor);
                test::Click(d, wxID_OK);
                done = true;
            });
            return wxID_NONE;
        });
        // Focus, arrow keys and Enter are used, not a direct call, so the test covers the list's
        // keyboard path to the editor.
        ASSERT_TRUE(test::FocusControl(page.List));
        ASSERT_TRUE(test::ArrowToRow(page.List, row));
        test::DisplayInput().Char(WXK_RETURN);
        EXPECT_TRUE(test::PumpUntil([&] { return done; })) << "Enter opened no editor on " << row;
        // Zero pending steps means exactly the one scripted dialog was consumed.
        EXPECT_EQ(script.Pending(), 0u);
    }
};

TEST_F(DataSetPageTest, RowsEditorAndDeleteWorkOnTheDocument) {
    // The page under test is reached by switching from the other data-set page, not from whatever
    // page was shown at start.
    Show(kPageDataSets2);
    CDataSetPage& page = Show(kPageDataSets);
    CQVListCtrl& list = *page.List;
    ASSERT_EQ(list.GetItemCount(), 128);
    EXPECT_EQ(list.GetItemText(0, 2), "valve");
    EXPECT_NE(list.GetItemText(0, 4).Find("DT7=5"), wxNOT_FOUND);
    EXPECT_EQ(list.GetItemText(2, 1), "3");
    EXPECT_EQ(list.GetItemText(2, 2), "");

    // The editor stores into the table as the document holds it when OK is
    // pressed: a clean-up made meanwhile (the trigger editor's) stays.
    EditWithEnter(page, 0, [&](CDataSetDlg& editor) {
        // With type 0 the typed 40000 is expected to be stored as 32767, as checked below.
        editor.ValueEdit->SetValue("40000"); // type 0: limited to 32767
        // This write to the document while the editor is open stands for another editor's
        // clean-up. The next checks show that OK stores the edited row into the table as it is
        // then, and keeps data set 5's change.
        Doc().Blocks().dataSets[5].SetU8(dset::kTrigger, 0);
    });
    EXPECT_EQ(Doc().Blocks().dataSets[0].U32(dset::kValue32), 32767u);
    EXPECT_EQ(Doc().Blocks().dataSets[5].U8(dset::kTrigger), 0);
    EXPECT_NE(list.GetItemText(0, 4).Find("=32767"), wxNOT_FOUND);
    EXPECT_TRUE(list.IsItemChecked(0)) << "the edited row is checked";

    // Unchanged OK keeps what the boxes could not show.
    const DataSetRecord odd = Doc().Blocks().dataSets[1];
    EditWithEnter(page, 1, [](CDataSetDlg&) {});
    EXPECT_EQ(Doc().Blocks().dataSets[1], odd);

    // Delete the first and the third row: the second stays where it is.
    list.UncheckAll();
    list.CheckItem(0, true);
    list.CheckItem(2, true);
    {
        test::DialogScript script;
        script.ThenEnd(wxID_OK);
        // The action button asks first; the script answers OK.
        test::Click(&page, CPageBase::kIdAction);
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_TRUE(IsUnusedDataSet(Doc().Blocks().dataSets[0]));
    // Row 1 keeps both its record and its place, so deleting rows around it renumbers nothing.
    EXPECT_EQ(Doc().Blocks().dataSets[1], odd);
    EXPECT_EQ(list.GetItemText(0, 2), "");
    EXPECT_EQ(list.GetItemText(1, 2), "odd");

    // The Delete key on the list clears the row reached.
    {
        test::DialogScript script;
        script.ThenEnd(wxID_OK);
        ASSERT_TRUE(test::FocusControl(&list));
        ASSERT_TRUE(test::ArrowToRow(&list, 1));
        test::DisplayInput().Char(WXK_DELETE);
        EXPECT_TRUE(test::PumpUntil([&] { return script.Pending() == 0; }));
    }
    // The deletion can finish after the dialog closes, so the test pumps until the record reads as
    // unused.
    EXPECT_TRUE(test::PumpUntil([&] { return IsUnusedDataSet(Doc().Blocks().dataSets[1]); }));
    EXPECT_EQ(list.GetItemText(1, 2), "");
}

TEST_F(DataSetPageTest, AnExcludedTriggerIsRefusedAndTheLastChoiceComesBack) {
    // Trigger 2 becomes an excluded register trigger; the test then expects choice 3 to be refused
    // while choice 2 is accepted.
    TriggerRecord& excluded = Doc().Blocks().triggers[2];
    excluded.SetU8(trig::kKind, kTriggerRegister);
    excluded.SetU8(trig::kRegExcluded, 1);
    CDataSetDlg editor(0, Doc(), app.MainFrame());
    editor.Show();
    test::Choose(editor.TriggerBox, 2);
    {
        test::DialogScript script;
        script.ThenEnd(wxID_OK);
        test::Choose(editor.TriggerBox, 3);
        // One consumed step shows that a refusal message was shown and answered.
        EXPECT_EQ(script.Pending(), 0u) << "the refusal was shown";
    }
    // After the refusal the box goes back to the last accepted choice.
    EXPECT_EQ(editor.TriggerBox->GetSelection(), 2);
    editor.Hide();
}

class DataSetLanguageTest : public DataSetPageTest, public ::testing::WithParamInterface<int> {};

TEST_P(DataSetLanguageTest, LabelsFitAndButtonsAreInTheLanguage) {
    const int language = GetParam();
    test::ScopedGuiLanguage scoped(language);
    const std::string lang = ", language " + std::to_string(language);
    // A fresh page in its own 800 by 500 frame gives a fixed size, so the label checks do not
    // depend on the main window's layout.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "data sets");
    auto* page = new CDataSetPage(frame, Doc());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(page, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->SetSize(800, 500);
    frame->Show();
    EXPECT_TRUE(test::AwaitShown(frame));
    test::ExpectLabelsFit(frame, "data-set list" + lang);
    test::ExpectButtonsInLanguage(frame, language, "data-set list" + lang);
    test::ExpectAccessKeys(frame, language, "data-set list" + lang);
    {
        // The editor lives in this block, so it is destroyed before its parent frame.
        CDataSetDlg editor(0, Doc(), frame);
        editor.Show();
        EXPECT_TRUE(test::AwaitShown(&editor));
        test::ExpectLabelsFit(&editor, "data-set editor" + lang);
        test::ExpectButtonsInLanguage(&editor, language, "data-set editor" + lang);
        test::ExpectAccessKeys(&editor, language, "data-set editor" + lang);
        // Each write type has a key of its own, not only the group.
        for (wxRadioButton* type : {editor.FlagFirst, editor.FlagSecond})
            EXPECT_GE(wxControl::FindAccelIndex(type->GetLabel()), 0)
                << "\"" << type->GetLabel().utf8_string() << "\" has no access key" << lang;
        editor.Hide();
    }
    // Destroy is deferred, so pending events are run to finish it before the next language's
    // instance starts.
    frame->Destroy();
    test::RunPendingEvents();
}

// One instance per entry of kGuiLanguages, named by GuiLanguageName.
INSTANTIATE_TEST_SUITE_P(Languages, DataSetLanguageTest, ::testing::ValuesIn(test::kGuiLanguages),
                         test::GuiLanguageName);

} // namespace
} // namespace qv
