// The shared trigger choice lists and recipient list in real controls.
#include <gtest/gtest.h>

#include <memory>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/evtloop.h>
#include <wx/frame.h>

#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "ui/ListFillers.h"
#include "ui/QVListCtrl.h"

namespace qv {
namespace {

// Fixture for both tests: a GUI event loop is made active for the whole test, the GUI language is
// set for its duration, and a 600x500 frame is shown to parent the controls; the application's
// global column-width table is snapshotted here and put back in TearDown because the
// recipient-list test writes into it.
class ListFillersTest : public ::testing::Test {
protected:
    wxGUIEventLoop loop;
    // Members are built in declaration order, so the loop exists before the activator takes its
    // address.
    wxEventLoopActivator active{&loop};
    test::ScopedGuiLanguage language;
    wxFrame* frame = nullptr;
    ColumnWidthTable savedWidths = wxGetApp().columnWidths;

    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "lists", wxPoint(0, 0), wxSize(600, 500));
        ASSERT_TRUE(test::AwaitShown(frame));
    }
    void TearDown() override {
        wxGetApp().columnWidths = savedWidths;
        // Destroy on a top-level window is deferred by wxWidgets; pumping the pending events lets
        // it complete before the next test.
        frame->Destroy();
        test::RunPendingEvents();
    }
};

TEST_F(ListFillersTest, TriggerBoxesGetTheLeadingEntryNumbersAndFlags) {
    auto* combo = new wxComboBox(frame, wxID_ANY, "", wxPoint(0, 0), wxDefaultSize, 0, nullptr,
                                 wxCB_READONLY);
    auto* choice = new wxChoice(frame, wxID_ANY, wxPoint(0, 40));
    // A leftover entry: the count of 129 below shows the filler replaces old contents instead of
    // appending.
    combo->Append("stale");
    auto triggers = std::make_unique<TriggerTable>();
    (*triggers)[0].SetAscii(trig::kName, kNameWidth, "Start");
    (*triggers)[4].SetU8(trig::kKind, kTriggerRegister);
    (*triggers)[4].SetU8(trig::kRegExcluded, 1);

    // Three entries of 7: the filler must resize the flags to match the box and overwrite every
    // value.
    std::vector<uint32_t> flags(3, 7);
    // With the leading entry on, the box holds "(No trigger)" plus 128 triggers (129). Table index
    // i shows as number i+1. Index 4 is a register trigger marked excluded, so it is shown as
    // "*5()" and its flag (flags[5]) is 1.
    FillTriggerCombo(flags, *combo, *triggers, choice, true);
    for (wxItemContainer* box :
         {static_cast<wxItemContainer*>(combo), static_cast<wxItemContainer*>(choice)}) {
        ASSERT_EQ(box->GetCount(), 129u);
        EXPECT_EQ(box->GetString(0), "(No trigger)");
        EXPECT_EQ(TriggerNumberOf(*box, 0), 0);
        EXPECT_EQ(box->GetString(1), "1(Start)");
        EXPECT_EQ(TriggerNumberOf(*box, 1), 1);
        EXPECT_EQ(box->GetString(5), "*5()");
        EXPECT_EQ(TriggerNumberOf(*box, 128), 128);
    }
    ASSERT_EQ(flags.size(), 129u);
    EXPECT_EQ(flags[0], 0u);
    EXPECT_EQ(flags[5], 1u);
    EXPECT_EQ(flags[1], 0u);

    // Without the leading entry and without a second box: 128 rows, row 0 maps to trigger 1, and
    // the flags shrink with it.
    FillTriggerCombo(flags, *combo, *triggers, nullptr, false);
    EXPECT_EQ(combo->GetCount(), 128u);
    EXPECT_EQ(TriggerNumberOf(*combo, 0), 1);
    EXPECT_EQ(flags.size(), 128u);
}

TEST_F(ListFillersTest, RecipientListShowsTheMaskAndReadsItBack) {
    // Row 7 of the width table: every column unset (-1) except column 3, stored as 199.
    wxGetApp().columnWidths[7].fill(-1);
    wxGetApp().columnWidths[7][3] = 199;
    auto* list = new CQVListCtrl(frame, wxID_ANY, wxPoint(0, 80), wxSize(560, 380));
    // A stale heading: the count of 4 afterwards shows the filler rebuilds the columns.
    list->AppendColumn("old");
    UserTable users;
    users[1].SetAscii(user::kName, user::kNameWidth, "Ops");
    users[1].SetAscii(user::kAddress, user::kAddressWidth, "ops@example.org");

    // Mask 0x8001 has bits 0 and 15 set, so rows 0 and 15 of the 16 recipient rows start checked;
    // users[1] appears as row 1, numbered "2".
    FillUserList(users, 0x8001, *list, wxGetApp().codePage, 7);
    test::RunPendingEvents();
    ASSERT_EQ(list->GetColumnCount(), 4);
    ASSERT_EQ(list->GetItemCount(), 16);
    // The list's defaults, and the stored width of the last column; none
    // narrower than its heading, its check box or its texts.
    const char* headers[] = {"To", "No.", "Name", "Mail address"};
    const int widths[] = {22, 35, 135, 199};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(list->ColumnHeading(c), headers[c]);
        EXPECT_GE(list->GetColumnWidth(c), widths[c]) << c;
    }
    EXPECT_EQ(list->GetColumnWidth(2), 135);
    EXPECT_EQ(list->GetColumnWidth(3), 199);
    test::ExpectColumnsShowTheirTexts(list, "the recipient list");
    EXPECT_EQ(list->GetItemText(1, 1), "2");
    EXPECT_EQ(list->GetItemText(1, 2), "Ops");
    EXPECT_EQ(list->GetItemText(1, 3), "ops@example.org");
    EXPECT_EQ(GetCheckedMask(*list), 0x8001);

    list->UncheckAll();
    list->CheckItem(3, true);
    list->CheckItem(5, true);
    // Rows 3 and 5 give bits 0x08 | 0x20 = 0x0028.
    EXPECT_EQ(GetCheckedMask(*list), 0x0028);
}

} // namespace
} // namespace qv
