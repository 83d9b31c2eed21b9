// Every list with a Delete button takes the Delete key as the button: pressed
// on the display with a row checked, it asks the button's question, Cancel
// keeps the row and OK deletes it from what is stored. (The device list and
// the unit's files walk the same road in their own tests, against the
// renumbering and the FTP server they need.)
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listbox.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "document/QuorvelDoc.h"
#include "editors/config/ConfigSetDlg.h"
#include "editors/config/ConfigUserDlg.h"
#include "editors/datasets/DataSetListModel.h"
#include "editors/datasets/DataSetPage.h"
#include "editors/mail/MailSendPage.h"
#include "editors/triggers/TriggerListDlg.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/UserInput.h"
#include "ui/QVListCtrl.h"

namespace qv {
namespace {

constexpr long kRow = 2;

// A list as a user finds it: its window, the list and its Delete button, and
// whether the checked row is still stored. `close` puts the window away.
struct Opened {
    wxTopLevelWindow* top = nullptr;
    CQVListCtrl* list = nullptr;
    wxButton* button = nullptr;
    std::function<bool()> rowStored;
    std::function<void()> close;
};

struct Case {
    const char* what;
    std::function<Opened(CQuorvelApp&)> open;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

// A page of the settings view, on a frame of its own.
template <class Page> Opened OnFrame(CQuorvelApp& app, std::function<bool()> stored) {
    auto* frame =
        new wxFrame(app.MainFrame(), wxID_ANY, "page", wxDefaultPosition, wxSize(700, 480));
    auto* page = new Page(frame, *app.Document());
    frame->Show();
    return {frame, page->List, page->ActionButton, std::move(stored),
            [frame] { frame->Destroy(); }};
}

const Case kCases[] = {
    {"the ribbon's trigger list",
     [](CQuorvelApp& app) {
         TriggerRecord& t = app.Document()->Blocks().triggers[kRow];
         t.SetU8(trig::kKind, kTriggerCycle);
         t.SetAscii(trig::kName, 8, "spare");
         auto* dlg = new CTrigselDlg(app.MainFrame(), *app.Document(), 0);
         dlg->Show();
         return Opened{
             dlg, dlg->List, dlg->DeleteButton,
             [&app] { return app.Document()->Blocks().triggers[kRow].U8(trig::kKind) != 0; },
             [dlg] { dlg->Destroy(); }};
     }},
    {"the data sets",
     [](CQuorvelApp& app) {
         DataSetRecord& d = app.Document()->Blocks().dataSets[kRow];
         d.SetAscii(dset::kName, 32, "valve");
         d.SetU8(dset::kTargetKind, 1);
         return OnFrame<CDataSetPage>(
             app, [&app] { return !IsUnusedDataSet(app.Document()->Blocks().dataSets[kRow]); });
     }},
    {"the mail sends",
     [](CQuorvelApp& app) {
         app.Document()->Blocks().mailSends[kRow].SetU8(msend::kTrigger, 3);
         return OnFrame<CMailSendPage>(app, [&app] {
             return !(app.Document()->Blocks().mailSends[kRow] == MailSendRecord{});
         });
     }},
    {"the recipients, whose Clear deletes",
     [](CQuorvelApp& app) {
         app.Document()->Blocks().users[kRow].SetAscii(user::kName, 8, "Kim");
         auto* dlg = new CConfigSetDlg(app.MainFrame(), *app.Document());
         dlg->Show();
         EXPECT_TRUE(test::FocusControl(dlg->CategoryList));
         EXPECT_TRUE(test::ArrowTo(dlg->CategoryList, kCategoryUser));
         EXPECT_TRUE(test::PumpUntil([dlg] { return dlg->CurrentCategory == kCategoryUser; }));
         auto* pane = dynamic_cast<CConfigUserDlg*>(dlg->Pane);
         if (!pane)
             return Opened{dlg, nullptr, nullptr, {}, [dlg] { dlg->Destroy(); }};
         return Opened{dlg, pane->UserList, pane->ClearButton,
                       [pane] { return !(pane->UserCopy[kRow] == UserRecord()); },
                       [dlg] { dlg->Destroy(); }};
     }},
};

class ListDeleteKeyTest : public test::StartedProgramTest,
                          public ::testing::WithParamInterface<Case> {
protected:
    void TearDown() override {
        app.Document()->TakeSnapshot(kSnapshotSaved);
        StartedProgramTest::TearDown();
    }
};

TEST_P(ListDeleteKeyTest, DeleteInTheListAsksAsItsButtonDoes) {
    const Opened opened = GetParam().open(app);
    ASSERT_NE(opened.list, nullptr);
    ASSERT_TRUE(test::ActivateWindow(opened.top));
    ASSERT_TRUE(opened.rowStored());
    test::DisplayInput input;
    // The row checked by the keys, alone.
    ASSERT_TRUE(test::FocusControl(opened.list));
    ASSERT_TRUE(test::ArrowToRow(opened.list, kRow));
    ASSERT_EQ(opened.list->CheckedRows(), std::vector<int>{kRow});

    // The button's question, by a click, answered Cancel.
    std::string asked;
    {
        test::DialogScript script;
        script.ThenEnd(wxID_CANCEL);
        const wxRect button = opened.button->GetScreenRect();
        input.MouseMove(button.GetPosition() + button.GetSize() / 2);
        input.MouseClick();
        ASSERT_TRUE(test::PumpUntil([&] { return script.Pending() == 0; }))
            << "the button asked nothing";
        ASSERT_EQ(script.messages.size(), 1u);
        asked = script.messages[0];
    }
    // Delete in the list asks the same; Cancel keeps the row.
    {
        test::DialogScript script;
        script.ThenEnd(wxID_CANCEL);
        ASSERT_TRUE(test::FocusControl(opened.list));
        input.Char(WXK_DELETE);
        test::AwaitInputHandled();
        EXPECT_TRUE(test::AwaitAfterInput([&] { return script.Pending() == 0; }))
            << "Delete in the list asked nothing";
        EXPECT_EQ(script.messages, std::vector<std::string>{asked});
        EXPECT_TRUE(opened.rowStored()) << "Cancel deleted the row";
    }
    // OK deletes it.
    {
        test::DialogScript script;
        script.ThenEnd(wxID_OK);
        ASSERT_TRUE(test::FocusControl(opened.list));
        input.Char(WXK_DELETE);
        test::AwaitInputHandled();
        EXPECT_TRUE(test::AwaitAfterInput([&] { return script.Pending() == 0; }))
            << "Delete in the list asked nothing";
        EXPECT_FALSE(opened.rowStored()) << "OK kept the row";
    }
    opened.close();
    test::RunPendingEvents();
}

INSTANTIATE_TEST_SUITE_P(EveryList, ListDeleteKeyTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

} // namespace
} // namespace qv
