// A check-box list as a screen reader hears it: each move of the keys,
// pressed on the display, makes the reader say the row reached, its box
// checked as the single check mark moves with it. Runs beside an
// accessibility bus of its own (tests/gui/with_at_bus.sh); the reader's side
// is tests/gui/focus_walk.py.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "tests/gui/DisplayInput.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/ReaderWalk.h"
#include "ui/QVListCtrl.h"

namespace qv {
namespace {

constexpr int kRows = 6;

struct Heard {
    long row;
    std::string box;      // "checked", "unchecked" or "-"
    std::string selected; // "selected" or "unselected"
};

// The rows the reader was told of, in order, a repeat told once; with
// `boxes`, the changes of a box's state instead. A row told again while the
// keys are on it keeps the state it was heard with: the walker reads the
// state when it takes the event, and on a busy machine a late repeat is read
// after the keys left the row.
std::vector<Heard> RowsHeard(const std::string& lines, bool boxes = false) {
    std::vector<Heard> heard;
    std::istringstream text(lines);
    for (std::string line; std::getline(text, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
        if (fields.size() < 5 || fields[2].rfind("row ", 0) != 0 || (fields[0] == "box") != boxes)
            continue;
        const Heard h{std::stol(fields[2].substr(4)), fields[3], fields[4]};
        if (heard.empty() || heard.back().row != h.row)
            heard.push_back(h);
        else if (boxes)
            heard.back() = h;
        else {
            if (h.box == "checked")
                heard.back().box = h.box;
            if (h.selected == "selected")
                heard.back().selected = h.selected;
        }
    }
    return heard;
}

// The fixture's name puts it in the run beside the bus.
class ReportListAccessibleWindowsTest : public ::testing::Test {
protected:
    wxFrame* frame = nullptr;
    CQVListCtrl* list = nullptr;
    ReportList* boxList = nullptr; // a plain list with boxes
    test::ListeningReader reader{"list-reader"};

    void SetUp() override {
        if (!std::getenv("QV_ACCESSIBILITY_BUS"))
            FAIL() << test::kNeedsAccessibilityBus;
        frame = new wxFrame(nullptr, wxID_ANY, "list reader", wxPoint(0, 0), wxSize(480, 360));
        auto* button = new wxButton(frame, wxID_ANY, "Action");
        list = new CQVListCtrl(frame, wxID_ANY);
        boxList = new ReportList(frame, wxID_ANY);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(button);
        column->Add(list, 1, wxEXPAND);
        column->Add(boxList, 1, wxEXPAND);
        frame->SetSizer(column);
        boxList->EnableCheckBoxes(true);
        for (ReportList* l : {static_cast<ReportList*>(list), boxList}) {
            l->AppendColumn(wxString(), wxLIST_FORMAT_CENTRE, 30);
            l->AppendColumn("Name", wxLIST_FORMAT_LEFT, 150);
            l->AppendColumn("Place", wxLIST_FORMAT_LEFT, 150);
            for (int r = 0; r < kRows; ++r) {
                l->InsertItem(r, wxString());
                l->SetItem(r, 1, wxString::Format("Meter %d", r + 1));
                l->SetItem(r, 2, wxString::Format("Hall %c", 'A' + r));
            }
        }
        frame->Show();
        ASSERT_TRUE(test::ActivateWindow(frame));
        ASSERT_TRUE(test::AwaitShown(list));
        test::RunPendingEvents();
    }
    void TearDown() override {
        if (reader.Listening())
            reader.Stop();
        if (frame)
            frame->Destroy();
        test::RunPendingEvents();
    }
    std::string Output() const { return reader.Output(); }
    std::vector<Heard> HeardSoFar() const { return RowsHeard(Output()); }
    void StartListening() {
        ASSERT_TRUE(reader.Start("focus_walk.py", {"--rows"})) << reader.Stop().report;
    }
    // Waits until the reader has read all the program told it so far.
    void AwaitReaderCaughtUp(const std::string& word) {
        ASSERT_TRUE(reader.Mark(word)) << reader.Stop().report;
    }
};

TEST_F(ReportListAccessibleWindowsTest, EachMoveByTheKeysIsHeardWithTheRowsBox) {
    StartListening();
    if (HasFatalFailure())
        return;

    // The keys go to the list as a person gives them: a click on a row.
    test::DisplayInput input;
    wxRect cell;
    ASSERT_TRUE(list->GetSubItemRect(1, 1, cell));
    input.MouseMove(list->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2));
    input.MouseClick();
    ASSERT_TRUE(test::PumpUntil([&] { return list->Anchor() == 1 && list->IsItemChecked(1); }));

    const struct {
        int key;
        long row;
    } steps[] = {{WXK_DOWN, 2}, {WXK_DOWN, 3}, {WXK_UP, 2}, {WXK_END, kRows - 1}, {WXK_HOME, 0}};
    std::vector<long> expected;
    for (const auto& step : steps) {
        input.Char(step.key);
        ASSERT_TRUE(test::PumpUntil([&] { return list->Anchor() == step.row; }))
            << "key " << step.key;
        expected.push_back(step.row);
        // A person listens to the row before the next key: the reader has
        // read all the move told it once it answers the mark.
        AwaitReaderCaughtUp("key" + std::to_string(expected.size()));
        if (HasFatalFailure())
            return;
        // The toolkit tells the row reached from its idle time, which can
        // come after the mark: a person waits for it.
        EXPECT_TRUE(test::PumpUntil(
            [&] {
                const std::vector<Heard> heard = HeardSoFar();
                return !heard.empty() && heard.back().row == step.row;
            },
            test::kHeardWithinMs))
            << "row " << step.row << " unheard after key " << step.key;
    }
    const test::ReaderRun run = reader.Stop();
    EXPECT_EQ(run.status, 0) << run.report;
    std::vector<Heard> heard = RowsHeard(run.report);
    // What came before the first key (the click's) is not counted.
    if (heard.size() > expected.size())
        heard.erase(heard.begin(), heard.end() - static_cast<long>(expected.size()));
    std::vector<long> rows;
    for (const Heard& h : heard)
        rows.push_back(h.row);
    EXPECT_EQ(rows, expected) << run.report;
    // The reader hears the row's box as what it is: the check mark moved
    // there; and the row the keys are on as the selected one.
    for (const Heard& h : heard) {
        EXPECT_NE(h.box, "unchecked") << "row " << h.row << "\n" << run.report;
        EXPECT_EQ(h.selected, "selected") << "row " << h.row << "\n" << run.report;
    }
}

// Space on a box is told to the reader at once, as the box is drawn, and a
// later visit to the row hears it so too; the keys' row is told selected in
// every list, also where the check marks are the selection and the row is
// unticked: the reader says its box's state, and not "not selected" again.
TEST_F(ReportListAccessibleWindowsTest, ABoxToggledBySpaceIsHeardAsDrawn) {
    StartListening();
    if (HasFatalFailure())
        return;
    test::DisplayInput input;
    int marks = 0;
    for (ReportList* l : {static_cast<ReportList*>(list), boxList}) {
        SCOPED_TRACE(l == list ? "check-mark list" : "list with boxes");
        wxRect cell;
        ASSERT_TRUE(l->GetSubItemRect(1, 1, cell));
        input.MouseMove(l->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2));
        input.MouseClick();
        ASSERT_TRUE(test::PumpUntil([&] { return l->HasFocus() && l->CurrentRow() == 1; }));
        // A person hears the row clicked before the next key.
        AwaitReaderCaughtUp("m" + std::to_string(++marks));
        if (HasFatalFailure())
            return;
        const struct {
            int key;
            long row;
        } steps[] = {{WXK_SPACE, 1}, {WXK_DOWN, 2}, {WXK_UP, 1}};
        for (const auto& step : steps) {
            const size_t before = Output().size();
            input.Char(step.key);
            test::AwaitInputHandled();
            ASSERT_TRUE(test::PumpUntil([&] { return l->CurrentRow() == step.row; }));
            AwaitReaderCaughtUp("m" + std::to_string(++marks));
            if (HasFatalFailure())
                return;
            const std::string drawn = l->IsItemChecked(step.row) ? "checked" : "unchecked";
            if (step.key == WXK_SPACE) {
                // Told at once, as the box's own change or as the row told
                // again with it, though the toolkit may send it from its idle
                // time, after the mark.
                const std::string chosen = "selected";
                const auto toldAsDrawn = [&](bool boxes) {
                    const std::vector<Heard> told = RowsHeard(Output().substr(before), boxes);
                    return !told.empty() && told.back().row == step.row &&
                           told.back().box == drawn && told.back().selected == chosen;
                };
                EXPECT_TRUE(test::PumpUntil([&] { return toldAsDrawn(true) || toldAsDrawn(false); },
                                            test::kHeardWithinMs))
                    << "Space: the reader was not told row " << step.row << " is " << drawn
                    << " and " << chosen << "\n"
                    << Output();
                continue;
            }
            // The row reached may be told from the toolkit's idle time,
            // after the mark.
            std::vector<Heard> heard;
            EXPECT_TRUE(test::PumpUntil(
                [&] {
                    heard = HeardSoFar();
                    return !heard.empty() && heard.back().row == step.row;
                },
                test::kHeardWithinMs))
                << Output();
            ASSERT_FALSE(heard.empty()) << Output();
            EXPECT_EQ(heard.back().row, step.row) << Output();
            EXPECT_EQ(heard.back().box, drawn) << "row " << step.row << "\n" << Output();
            EXPECT_EQ(heard.back().selected, "selected") << "row " << step.row << "\n" << Output();
        }
        // The focus away and back by the keys: the reader is told the row
        // the keys are on again, after the list's own focus.
        const size_t before = Output().size();
        input.KeyDown(WXK_SHIFT);
        input.Char(WXK_TAB);
        input.KeyUp(WXK_SHIFT);
        test::AwaitInputHandled();
        ASSERT_TRUE(test::PumpUntil([&] { return !l->HasFocus(); }));
        input.Char(WXK_TAB);
        ASSERT_TRUE(test::PumpUntil([&] { return l->HasFocus(); }));
        // What the arrival of the focus set going has run.
        test::AwaitInputHandled();
        test::RunPendingEvents();
        AwaitReaderCaughtUp("m" + std::to_string(++marks));
        if (HasFatalFailure())
            return;
        // What followed the last focus event of the list itself; the toolkit
        // reports the list's focus from its idle time, so the reader may hear
        // it after the mark: a person waits for it.
        std::string back;
        const auto rowToldAfterFocus = [&] {
            back = "\n" + Output().substr(before);
            const size_t focus = back.rfind("\ntable\t");
            const std::vector<Heard> told =
                RowsHeard(focus == std::string::npos ? std::string() : back.substr(focus + 1));
            return !told.empty() && told.back().row == l->CurrentRow();
        };
        EXPECT_TRUE(test::PumpUntil(rowToldAfterFocus, test::kHeardWithinMs))
            << "the focus came back to the list, and row " << l->CurrentRow() << " was not told\n"
            << back;
    }
    const test::ReaderRun run = reader.Stop();
    EXPECT_EQ(run.status, 0) << run.report;
}

} // namespace
} // namespace qv
