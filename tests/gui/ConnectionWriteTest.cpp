// The ribbon's write to the unit and a read over the serial line, each
// walked through the connection dialog against the simulated unit; and a
// write cancelled in the wait box after the unit took part of it.
#include <gtest/gtest.h>

#include "tests/gui/DisplayInput.h"
#include <chrono>
#include <wx/eventfilter.h>
#include <wx/gauge.h>

#include "app/MainFrame.h"
#include "document/CommandIds.h"
#include "link/UnitComm.h"
#include "online/ConnectionModel.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/SimulatedUnit.h"
#include "tests/gui/UserInput.h"
#include "ui/Messages.h"
#include "ui/WaitDlg.h"

namespace qv {
namespace {

class ConnectionWriteTest : public test::SimulatedUnitTest {
protected:
    void TearDown() override {
        app.Document()->TakeSnapshot(kSnapshotSaved); // leave without the save question
        SimulatedUnitTest::TearDown();
    }
};

// A unit in RUN is asked about first: No writes nothing, Yes switches it to
// PROGRAM and writes the document with its new write stamp.
TEST_F(ConnectionWriteTest, RibbonWriteAsksAboutRunAndSendsTheStampedDocument) {
    struct Case {
        bool running;
        int answer; // to the RUN question; 0 when none is asked
        bool written;
    };
    for (const Case& c :
         {Case{false, 0, true}, Case{true, wxID_NO, false}, Case{true, wxID_YES, true}}) {
        SCOPED_TRACE(testing::Message() << "running " << c.running << ", answer " << c.answer);
        StartUnit();
        if (HasFatalFailure())
            return;
        sim.SetRunMode(c.running);
        sim.SetDataRegister(kFirmwareVersionWord, 0x0232); // 2.50: no feature limit applies
        app.Document()->Blocks().unit.SetU8(2, 0x5A);      // an edit the unit does not hold
        const std::vector<uint8_t> unitBefore = UnitBlocks();

        test::DialogScript script;
        script.ThenClick(wxID_OK);
        if (c.answer)
            script.ThenEnd(c.answer);
        if (c.written)
            script.ThenEnd(wxID_OK); // the write is done
        ASSERT_TRUE(app.MainFrame()->StateOf(cmd::kWriteToUnit).enabled);
        app.MainFrame()->RunCommand(cmd::kWriteToUnit);

        EXPECT_EQ(script.Pending(), 0u);
        if (c.written) {
            ASSERT_FALSE(script.messages.empty());
            EXPECT_EQ(wxString::FromUTF8(script.messages.back()), Res(kMsgWriteDone));
            EXPECT_EQ(UnitBlocks(), Blocks(*app.Document()));
            EXPECT_NE(app.Document()->Blocks().writeStamp.U8(0), 0) << "the stamp's year";
            EXPECT_FALSE(sim.RunMode());
        } else {
            EXPECT_EQ(UnitBlocks(), unitBefore);
            EXPECT_TRUE(sim.RunMode());
        }
        sim.Stop();
    }
}

// Presses Cancel in the wait box of the settings write, by a click on its
// button or by Escape, once its bar shows that part of the settings went.
// It looks at the box between two frames of the transfer, the only moments
// the transfer lets other work run.
class CancelWhenPartSent : public wxEventFilter {
public:
    explicit CancelWhenPartSent(test::Road road) : road_(road) { wxEvtHandler::AddFilter(this); }
    ~CancelWhenPartSent() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override {
        auto* box = dynamic_cast<CWaitDlg*>(event.GetEventObject());
        if (event.GetEventType() == wxEVT_SHOW && box && static_cast<wxShowEvent&>(event).IsShown())
            box->CallAfter([this, box] { Look(box); });
        return Event_Skip;
    }
    bool pressed = false;

private:
    void Look(CWaitDlg* box) {
        if (pressed || !box->IsShown())
            return;
        if (box->FindWindow(CWaitDlg::kIdMessage)->GetLabel() != Res(kMsgWritingSettings) ||
            box->ProgressBar->GetValue() == 0) {
            box->CallAfter([this, box] { Look(box); }); // at the next frame
            return;
        }
        pressed = true;
        if (road_ == test::Road::Mouse) {
            test::ClickInto(box->FindWindow(wxID_CANCEL));
        } else if (test::ActivateWindow(box) ||
                   // A busy window manager may leave the new box unfocused;
                   // a person clicks it before pressing Escape.
                   (test::ClickInto(box->FindWindow(CWaitDlg::kIdMessage)),
                    test::ActivateWindow(box))) {
            test::DisplayInput().Char(WXK_ESCAPE);
            test::AwaitInputHandled();
        } else {
            ADD_FAILURE() << "the wait box never became the active window, so no Escape went";
        }
    }
    test::Road road_;
};

// Cancel while the unit takes the settings frame by frame: the unit may hold
// part of them, and the user reads so; the document keeps its write stamp
// and stays as saved.
TEST_F(ConnectionWriteTest, ACancelAfterPartOfTheWriteSaysTheUnitMayHoldPartOfIt) {
    for (test::Road road : {test::Road::Mouse, test::Road::Keyboard}) {
        SCOPED_TRACE(testing::PrintToString(road));
        StartUnit();
        if (HasFatalFailure())
            return;
        sim.SetDataRegister(kFirmwareVersionWord, 0x0232); // 2.50: nothing to ask first
        // Every frame after the first is answered late: the write takes
        // seconds, long enough to press Cancel in the middle of it.
        sim.InjectFault(
            {unitsim::FaultKind::LateReply, "3B", 1, -1, 0, std::chrono::milliseconds(100)});
        CQuorvelDoc& doc = *app.Document();
        doc.Blocks().unit.SetU8(2, 0x5A);         // in the first frame
        doc.Blocks().portNumbers.SetU16(0, 8123); // in the last
        doc.TakeSnapshot(kSnapshotSaved);
        const std::vector<uint8_t> docBefore = Blocks(doc);
        const std::vector<uint8_t> unitBefore = UnitBlocks();

        CancelWhenPartSent cancel(road);
        test::DialogScript script;
        script.Then([road](wxDialog* dialog) {
            dialog->CallAfter([dialog, road] { test::CloseByOk(dialog, road); });
            return wxID_NONE;
        });
        script.ThenPress(WXK_RETURN); // the message after the cancel
        app.MainFrame()->RunCommand(cmd::kWriteToUnit);

        EXPECT_TRUE(cancel.pressed);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(script.messages,
                  std::vector<std::string>{Res(kMsgWriteCancelledPartly).utf8_string()});
        EXPECT_NE(UnitBlocks(), unitBefore) << "the unit took nothing";
        EXPECT_NE(UnitBlocks(), docBefore) << "the unit took everything";
        EXPECT_EQ(Blocks(doc), docBefore) << "a write that did not happen was stamped";
        EXPECT_TRUE(doc.IsUnmodified());
        sim.Stop();
    }
}

TEST_F(ConnectionWriteTest, RibbonReadOverTheSerialLineTakesTheUnitsSettings) {
    StartUnit(true);
    if (HasFatalFailure())
        return;
    test::DialogScript script;
    script.ThenClick(wxID_OK);
    script.ThenEnd(wxID_OK); // the read is done
    app.MainFrame()->RunCommand(cmd::kReadFromUnit);
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(wxString::FromUTF8(script.messages[0]), Res(kMsgReadDone));
    EXPECT_EQ(Blocks(*app.Document()), Blocks(unitDoc));
}

} // namespace
} // namespace qv
