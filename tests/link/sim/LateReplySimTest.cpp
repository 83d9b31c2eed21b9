// Replies that come after their time-out: the next exchanges of the link get
// their own answers, over the pseudo-terminal (one line that keeps whatever
// the unit sends late) and over TCP (a new connection after a failure). The
// unit holds each late reply until the link has given up on it, so it is
// late however loaded the machine.
#include "SimFixture.h"

#include <optional>

namespace qv::test {
namespace {

using namespace link_result;
using unitsim::Fault;
using unitsim::FaultKind;

class LateReplyTest : public SimLinkTest {
protected:
    void SetUp() override {
        SimLinkTest::SetUp();
        sim->SetDataRegister(100, 0x1111);
        sim->SetDataRegister(200, 0x2222);
        sim->SetDataRegister(300, 0x3333);
    }
};

// Over the pseudo-terminal the read after a failure first waits for a quiet
// line. While this lives, the held reply comes in that wait: let go at its
// start and readable on the line before the wait goes on. The reply to the
// read itself is then waited for patiently.
class LateReplyInTheQuietWait {
public:
    LateReplyInTheQuietWait(unitsim::UnitSimulator& sim, CUnitComm& link)
        : pump_([this, &sim, &link] {
              if (released_)
                  return;
              released_ = true;
              sim.ReleaseHeldReplies();
              EXPECT_TRUE(sim.AwaitRepliesSent(kSimulatorWithin));
              EXPECT_TRUE(sim.AwaitPtyReadable(kSimulatorWithin));
              SetReceiveTimeout(link, kPatientMs);
          }) {
        SetReceiveTimeout(link, kGiveUpMs);
    }

private:
    bool released_ = false;
    WaitPump pump_;
};

// The reply names no register: a late reply of a register read looks like
// the answer to the next one. Each read after the late one must bring its
// own register, also when the late reply is longer than any receive buffer.
TEST_P(LateReplyTest, ARegisterReadAfterALateOneGetsItsOwnValue) {
    struct Case {
        const char* name;
        FaultKind kind;
        bool session;
    };
    const Case cases[] = {
        {"late reply, one-shot", FaultKind::LateReply, false},
        {"late reply, session", FaultKind::LateReply, true},
        {"late over-long reply, one-shot", FaultKind::Oversize, false},
        {"late over-long reply, session", FaultKind::Oversize, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim->ClearFaults();
        sim->InjectFault(Fault{c.kind, "RD", 0, 1, 0, unitsim::kHeldUntilReleased});
        auto s = Session();
        auto read = [&](int dt, uint16_t& value) {
            return c.session ? s->SessionReadDataWords(dt, 1, &value)
                             : s->ReadDataWords(dt, 1, &value);
        };
        uint16_t value = 0;
        SetReceiveTimeout(*s, kGiveUpMs);
        EXPECT_EQ(read(100, value), TimeoutCode());
        ASSERT_TRUE(sim->AwaitFaultsUsed(kSimulatorWithin));
        value = 0;
        {
            // TCP: a new connection, where nothing late comes.
            std::optional<LateReplyInTheQuietWait> late;
            if (Tcp())
                SetReceiveTimeout(*s, kPatientMs);
            else
                late.emplace(*sim, *s);
            EXPECT_EQ(read(200, value), kOk) << s->LastError;
        }
        EXPECT_EQ(value, 0x2222);
        value = 0;
        EXPECT_EQ(read(300, value), kOk) << s->LastError;
        EXPECT_EQ(value, 0x3333);
        s.reset();
        sim->ReleaseHeldReplies(); // over TCP it went with its connection
        ASSERT_TRUE(sim->AwaitRepliesSent(kSimulatorWithin));
    }
}

// A reply later than any quiet wait, here one that reaches another link
// object which knows nothing of the failure: its echo names another command,
// so it is skipped.
TEST_P(LateReplyTest, ALateReplyOfAnotherCommandIsSkippedByItsEcho) {
    sim->SetContact("R999E", true);
    sim->SetDataRegister(90153, 0x4321);
    for (bool session : {false, true}) {
        SCOPED_TRACE(session ? "session" : "one-shot");
        sim->InjectFault(Fault{FaultKind::LateReply, "RCS", 0, 1, 0, unitsim::kHeldUntilReleased});
        auto first = Link();
        SetReceiveTimeout(*first, kGiveUpMs);
        uint16_t v = 0;
        EXPECT_EQ(first->ReadContact({"R", "999E"}, v), TimeoutCode());
        ASSERT_TRUE(sim->AwaitFaultsUsed(kSimulatorWithin));
        // Over the pseudo-terminal it comes just before the answer to the
        // next request; over TCP it went with its connection.
        sim->ReleaseHeldRepliesAtTheNextRequest();
        auto s = Session();
        uint16_t dt = 0;
        EXPECT_EQ(
            session ? s->SessionReadDataWords(90153, 1, &dt) : s->ReadDataWords(90153, 1, &dt), kOk)
            << s->LastError;
        EXPECT_EQ(dt, 0x4321);
    }
}

INSTANTIATE_TEST_SUITE_P(Wires, LateReplyTest, ::testing::Values(Wire::Tcp, Wire::Pty), WireName);

} // namespace
} // namespace qv::test
