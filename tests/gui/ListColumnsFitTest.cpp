// The settings view's lists at their first size (no widths stored yet), in
// every language: each column shows its heading and what settings as a user
// makes them put in it, uncut; a width stored in the profile is kept.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/SettingsTree.h"
#include "app/core/WindowPlacement.h"
#include "document/QuorvelDoc.h"
#include "editors/config/ConfigCopies.h"
#include "editors/config/ConfigErrDlg.h"
#include "editors/datasets/DataSetPage.h"
#include "editors/files/FileEditorModel.h"
#include "editors/files/FileListPage.h"
#include "editors/files/FileSetDlg.h"
#include "editors/mail/MailSendDlg.h"
#include "editors/mail/MailSendPage.h"
#include "online/UnitSearchDlg.h"
#include "online/UnitSearchModel.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "ui/PageBase.h"
#include "ui/QVListCtrl.h"
#include "view/QuorvelView.h"

namespace qv {
namespace {

// Settings as a user makes them: named triggers of three kinds, data sets
// writing registers and contacts, log files counting or switching on a
// trigger, and mails to named recipients.
void TypicalSettings(ImageBlocks& b) {
    auto trigger = [&](size_t i, const char* name, TriggerKind kind) -> TriggerRecord& {
        b.triggers[i].SetAscii(trig::kName, 32, name);
        b.triggers[i].SetU8(trig::kKind, kind);
        return b.triggers[i];
    };
    trigger(0, "Every minute", kTriggerCycle).SetU8(trig::kCycleMinutes, 1);
    trigger(1, "Morning shift", kTriggerDate).SetU8(trig::kDateHour, 6);
    TriggerRecord& door = trigger(2, "Door open", kTriggerContact);
    door.SetU8(trig::kPort, kPortSerial1);
    door.SetU8(trig::kStation, 3);

    DataSetRecord& pump = b.dataSets[0];
    pump.SetAscii(dset::kName, 32, "Pump speed");
    pump.SetU8(dset::kTrigger, 1);
    pump.SetU8(dset::kPort, kPortSerial1);
    pump.SetU8(dset::kStation, 12);
    pump.SetU8(dset::kTargetKind, 1);
    pump.SetU8(dset::kDataType, kTypeU32);
    pump.SetU8(dset::kArea, 15);
    pump.SetU32(dset::kAddress, 12345);
    pump.SetU32(dset::kValue32, 1500000);
    DataSetRecord& reset = b.dataSets[1];
    reset.SetAscii(dset::kName, 32, "Counter reset");
    reset.SetU8(dset::kTrigger, 2);
    reset.SetU8(dset::kTrigger2, 3);
    reset.SetU8(dset::kFlag, 1);
    reset.SetU8(dset::kArea, 2);
    reset.SetU32(dset::kAddress, 0x10A);
    reset.SetU32(dset::kValue32, 1);

    FileRecord& line = b.files[0];
    line.SetAscii(file::kName, 32, "Line 1 flow");
    line.SetU16(file::kTrigger, 1);
    line.SetU32(file::kNumber, 10000);
    FileRecord& shift = b.files[1];
    shift.SetAscii(file::kName, 32, "Shift report");
    shift.SetU16(file::kTrigger, 3);
    shift.SetU8(file::kSelector, 1);
    shift.SetU8(file::kTrigger2, 2);

    b.users[0].SetAscii(user::kName, 16, "Operator");
    b.users[1].SetAscii(user::kName, 16, "Maintenance");
    MailSendRecord& mail = b.mailSends[0];
    mail.SetAscii(msend::kText, 16, "Pump stopped");
    mail.SetU8(msend::kTrigger, 3);
    mail.SetU16(msend::kRecipients, 0x3);
}

class ListColumnsFitTest : public test::StartedProgramTest,
                           public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        test::StartedProgramTest::SetUp();
        TypicalSettings(app.Document()->Blocks());
        app.Document()->TakeSnapshot(kSnapshotSaved);
    }
    // The page of the mode, built in the language of the test.
    CQVListCtrl* ShowList(int mode) {
        CQVTreeCtrl& tree = *app.MainFrame()->TreePane().Tree();
        tree.SelectItem(tree.FindItemByMode(kPageUnitName));
        tree.SelectItem(tree.FindItemByMode(mode));
        test::RunPendingEvents();
        auto* page = dynamic_cast<CPageBase*>(app.MainFrame()->View().ShownPage());
        EXPECT_NE(page, nullptr) << "mode " << mode;
        return page ? page->List : nullptr;
    }
};

const struct {
    int mode;
    int slot; // of its widths in the profile
    const char* name;
} kPages[] = {{kPageLogFiles, kFileListSlot, "log files"},
              {kPageSystemHistory, kSystemHistorySlot, "system history file"},
              {kPageTriggerHistory, kTriggerHistorySlot, "trigger history file"},
              {kPageDataSets, kDataSetListSlot, "data sets"},
              {kPageMailSend, kMailSendListSlot, "mail sending"}};

TEST_P(ListColumnsFitTest, EveryColumnShowsItsHeadingAndTypicalTexts) {
    const int language = GetParam();
    test::ScopedGuiLanguage scoped(language);
    ASSERT_TRUE(test::AwaitShown(app.MainFrame()));
    for (const auto& p : kPages) {
        CQVListCtrl* list = ShowList(p.mode);
        if (list)
            test::ExpectColumnsShowTheirTexts(list, std::string(p.name) + ", language " +
                                                        std::to_string(language));
    }
}

// A width the user left (stored in the profile) is the width the column
// opens with, unless it would cut the column's heading or texts (a width
// left under another language or a smaller text scale).
TEST_P(ListColumnsFitTest, AStoredWidthIsKeptWhereItCutsNothing) {
    const int language = GetParam();
    test::ScopedGuiLanguage scoped(language);
    for (const int stored : {500, 30}) {
        for (const auto& p : kPages) {
            ColumnWidthTable widths = app.columnWidths;
            widths[p.slot][2] = stored;
            SaveListState(app.Profile(), widths, p.slot);
            CQVListCtrl* list = ShowList(p.mode);
            ASSERT_NE(list, nullptr);
            const std::string where = std::string(p.name) + ", language " +
                                      std::to_string(language) + ", stored " +
                                      std::to_string(stored);
            if (stored == 500) {
                EXPECT_EQ(list->GetColumnWidth(2), stored) << where;
            }
            test::ExpectColumnsShowTheirTexts(list, where);
        }
    }
}

// The recipient lists (their first column holds the check box under its
// heading) and the unit search list, with widths stored too narrow.
TEST_P(ListColumnsFitTest, RecipientAndUnitSearchListsShowTheirTexts) {
    const int language = GetParam();
    test::ScopedGuiLanguage scoped(language);
    const std::string where = ", language " + std::to_string(language);
    for (int slot : {kFileRecipientSlot, kMailRecipientSlot, kErrRecipientSlot, kUnitSearchList}) {
        for (int& width : app.columnWidths[slot])
            width = 10;
        SaveListState(app.Profile(), app.columnWidths, slot);
    }
    CQuorvelDoc& doc = *app.Document();
    doc.Blocks().groups[0].SetAscii(0, 32, "Night shift");
    doc.Blocks().groups[0].SetU16(34, 0x3);
    doc.TakeSnapshot(kSnapshotSaved);
    {
        doc.currentItem = 1;
        CFileSetDlg editor(app.MainFrame(), doc, false);
        editor.ToggleDetails();
        editor.Show();
        ASSERT_TRUE(test::AwaitShown(&editor));
        test::ExpectColumnsShowTheirTexts(editor.RecipientList, "file recipients" + where);
        editor.GroupsCheck->SetValue(true);
        editor.SwitchRecipients();
        test::ExpectColumnsShowTheirTexts(editor.RecipientList, "file send groups" + where);
    }
    {
        CMailSendDlg editor(0, doc, app.MainFrame());
        editor.Show();
        ASSERT_TRUE(test::AwaitShown(&editor));
        test::ExpectColumnsShowTheirTexts(editor.RecipientList, "mail recipients" + where);
    }
    {
        wxDialog host(app.MainFrame(), wxID_ANY, "host");
        ConfigCopies copies;
        copies.users = doc.Blocks().users;
        auto* pane = new CConfigErrDlg(&host, doc, copies);
        host.Show();
        ASSERT_TRUE(test::AwaitShown(&host));
        test::ExpectColumnsShowTheirTexts(pane->RecipientList, "error recipients" + where);
    }
    {
        CIPSearchDlg search(app.MainFrame());
        // Before any unit answered, and with one.
        test::ExpectColumnsShowTheirTexts(search.UnitList, "empty unit search" + where);
        UnitData unit;
        std::strcpy(unit.Name, "Line 2 logger");
        std::strcpy(unit.IPAddress, "192.168.100.200");
        std::strcpy(unit.MacAddress, "02:00:00:AB:CD:EF");
        unit.OnOffFlag = 0; // OFF
        unit.RunFlag = 0;   // STOP
        search.Fill({unit}, 1);
        search.Show();
        ASSERT_TRUE(test::AwaitShown(&search));
        test::ExpectColumnsShowTheirTexts(search.UnitList, "unit search" + where);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ListColumnsFitTest, ::testing::ValuesIn(test::kGuiLanguages),
                         test::GuiLanguageName);

} // namespace
} // namespace qv
