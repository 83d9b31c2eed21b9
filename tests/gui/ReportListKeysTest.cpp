// Space on a report list with check boxes, pressed on the display: the box of
// the row the keys reached toggles, and the row is not reported as opened
// (GTK's own Space would activate it).
#include <gtest/gtest.h>

#include <string>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "tests/gui/DisplayInput.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "ui/ReportList.h"

namespace qv {
namespace {

constexpr int kRows = 4;

class ReportListKeysTest : public ::testing::Test {
protected:
    wxFrame* frame = nullptr;
    ReportList* list = nullptr;
    int opened = 0;

    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "list keys", wxPoint(0, 0), wxSize(420, 300));
        auto* button = new wxButton(frame, wxID_ANY, "Action");
        list = new ReportList(frame, wxID_ANY);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(button);
        column->Add(list, 1, wxEXPAND);
        frame->SetSizer(column);
        // Column 0 holds the box.
        list->AppendColumn(wxString(), wxLIST_FORMAT_CENTRE, 40);
        list->AppendColumn("Name", wxLIST_FORMAT_LEFT, 150);
        list->AppendColumn("Place", wxLIST_FORMAT_LEFT, 150);
        list->EnableCheckBoxes(true);
        for (int r = 0; r < kRows; ++r) {
            list->InsertItem(r, wxString());
            list->SetItem(r, 1, wxString::Format("Meter %d", r + 1));
            list->SetItem(r, 2, wxString::Format("Hall %c", 'A' + r));
        }
        list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { ++opened; });
        ASSERT_TRUE(test::ActivateWindow(frame));
        ASSERT_TRUE(test::AwaitShown(list));
    }
    void TearDown() override {
        frame->Destroy();
        test::RunPendingEvents();
    }
    std::string Checked() const {
        std::string s;
        for (int r = 0; r < kRows; ++r)
            s += list->IsItemChecked(r) ? 'X' : '.';
        return s;
    }
};

TEST_F(ReportListKeysTest, SpaceTogglesTheBoxOfTheRowReached) {
    // A person's road: a click on a row's text, then the keys.
    test::DisplayInput input;
    wxRect cell;
    ASSERT_TRUE(list->GetSubItemRect(1, 1, cell));
    input.MouseMove(list->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2));
    input.MouseClick();
    ASSERT_TRUE(test::PumpUntil([&] { return list->CurrentRow() == 1; }));
    const struct {
        int key;
        const char* checked;
    } steps[] = {{WXK_SPACE, ".X.."}, {WXK_DOWN, ".X.."}, {WXK_SPACE, ".XX."}, {WXK_SPACE, ".X.."}};
    for (const auto& step : steps) {
        input.Char(step.key);
        test::AwaitInputHandled();
        EXPECT_TRUE(test::PumpUntil([&] { return Checked() == step.checked; }, 3000))
            << "key " << step.key << ": " << Checked() << ", expected " << step.checked;
    }
    // The box's key is not the key that opens a row.
    EXPECT_EQ(opened, 0);
}

} // namespace
} // namespace qv
