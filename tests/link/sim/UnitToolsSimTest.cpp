// The session's status and monitor reads and the RUN/PROGRAM and clear tools
// against the simulated unit, with a scripted user and a sleeper that does
// not sleep.
#include <cstring>
#include <deque>

#include "FakeUserDialogs.h"
#include "SentCommands.h"

namespace qv::test {
namespace {

using namespace link_result;
using unitsim::ClearResult;
using unitsim::Fault;
using unitsim::FaultKind;

std::vector<std::string> Then(std::vector<std::string> first, const std::string& command,
                              int times) {
    // Appends the command the given number of times to a copy of the list and returns it; with
    // times 0 the list comes back unchanged, so a case with no polls expects only its leading
    // commands.
    first.insert(first.end(), static_cast<size_t>(times), command);
    return first;
}

class UnitToolsTest : public SentCommandsTest {};
// Tests where the wire matters: the session keeps the one port or connection.
class UnitToolsWiresTest : public UnitToolsTest {};

// ---- the status reply ----

TEST(StatusReply, DecodesEveryFieldFromItsPositions) {
    // One frame, whether the decoder must accept it, and the fields it must then produce.
    struct Case {
        const char* frame;
        bool ok;
        UnitStatusFields want;
    };
    // Positions as the cases trace them: six header characters, the unit type at 6-7, 8-9 ignored,
    // StatusByte10 at 10-11, ModeFlags at 12-13, StatusByte14 at 14-15, StatusByte16 at 16-17, and
    // the word at 18-21 with its low byte first ("3456" gives 0x5634). A 22-character frame is
    // accepted and so is the 24-character second case, while 21 characters are rejected.
    const Case cases[] = {
        {"%EE$RT91232021AB123456", true, {0x91, 0x20, 0x21, 0xAB, 0x12, 0x5634}},
        {"%EE$RT42ZZ2020000000001F", true, {0x42, 0x20, 0x20, 0x00, 0x00, 0x0000}}, // 8-9 unused
        {"%EE$RT912320210000000", false, {}},  // one character short
        {"%EE$RT9123202", false, {}},          // the mode byte cut in half
        {"%EE$RT9123G02100000000", false, {}}, // no hexadecimal digit at 10
        {"%EE$RT91232021000000 0", false, {}}, // nor in the word
        {"%EE$RTX123202100000000", false, {}}, // nor in the unit type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        // Every field is preset to a sentinel so a rejected frame can be checked to leave the
        // output exactly as it was, not partly written.
        UnitStatusFields got{0xEE, 0xEE, 0x01, 0xEE, 0xEE, 0xEEEE};
        const UnitStatusFields before = got;
        ASSERT_EQ(DecodeStatusReply(c.frame, got), c.ok);
        // On failure the expectation is the untouched sentinel copy, not the empty Case value.
        const UnitStatusFields& want = c.ok ? c.want : before;
        EXPECT_EQ(got.UnitTypeCode, want.UnitTypeCode);
        EXPECT_EQ(got.StatusByte10, want.StatusByte10);
        EXPECT_EQ(got.ModeFlags, want.ModeFlags);
        EXPECT_EQ(got.StatusByte14, want.StatusByte14);
        EXPECT_EQ(got.StatusByte16, want.StatusByte16);
        EXPECT_EQ(got.StatusWord18, want.StatusWord18);
    }
}

// Two status fetches on one session must reuse the link: one open, two RT requests, and on TCP a
// single connection to the simulator.
TEST_P(UnitToolsWiresTest, TwoStatusFetchesOpenTheLinkOnce) {
    sim->SetUnitType(0x91);
    sim->SetRunMode(true);
    auto s = Session();
    ASSERT_EQ(s->FetchStatus(), kOk) << s->LastError;
    EXPECT_EQ(s->UnitStatus.UnitTypeCode, 0x91);
    // Run mode shows in ModeFlags as 0x21, not just bit 0, and Running() must still report true
    // from that value.
    EXPECT_EQ(s->UnitStatus.ModeFlags, 0x21); // the unit sets bit 5 as well
    EXPECT_TRUE(s->UnitStatus.Running());
    EXPECT_EQ(s->UnitStatus.StatusByte10, 0x20);

    sim->SetRunMode(false);
    sim->SetUnitType(0x42);
    ASSERT_EQ(s->FetchStatus(), kOk) << s->LastError;
    EXPECT_EQ(s->UnitStatus.UnitTypeCode, 0x42);
    EXPECT_FALSE(s->UnitStatus.Running());
    EXPECT_EQ(s->SessionOpen, 1u);
    EXPECT_EQ(SentCommands(), (std::vector<std::string>{"RT", "RT"}));
    if (Tcp()) {
        EXPECT_EQ(sim->ConnectionCount(), 1);
    }
}

// With no reachable unit, the open's own error code comes back from FetchStatus, and both tools
// then return without showing a dialog or sending anything.
TEST_P(UnitToolsWiresTest, NoLinkGivesTheOpensCodeAndTheToolsStaySilent) {
    LinkResult expected;
    if (Tcp()) {
        // Starting and then stopping a simulator yields a port that nothing listens on, so
        // connecting to it fails.
        unitsim::UnitSimulator gone;
        const uint16_t port = gone.StartTcp();
        ASSERT_NE(port, 0);
        gone.Stop();
        WriteTcpProfile(profile, port, kPatientMs);
        expected = kTcpConnectFailed;
    } else {
        // A serial device path inside the test directory that was never created, so the port open
        // fails.
        WriteSerialProfile(profile, dir + "/absent", kPatientMs);
        expected = kSerialOpen;
    }
    auto s = Session();
    EXPECT_EQ(s->FetchStatus(), expected);
    EXPECT_EQ(s->SessionOpen, 0u);
    FakeUserDialogs user;
    s->ToggleRunMode(user);
    s->ConfirmAndClearUnit(user);
    EXPECT_TRUE(user.shown.empty());
    EXPECT_TRUE(Requests().empty());
}

// Each fault makes one status read untrustworthy after a good read has shown RUN; the fetch must
// return -1 rather than decode a PROGRAM status, and the earlier status must survive.
TEST_P(UnitToolsTest, AStatusReplyThatCannotBeTrustedIsAFailureNotProgramMode) {
    const Fault faults[] = {
        {FaultKind::ShortReply, "RT"},     {FaultKind::Garbage, "RT"},
        {FaultKind::WrongCheckCode, "RT"}, {FaultKind::ErrorFrame, "RT", 0, 1, 0x42},
        {FaultKind::NoReply, "RT"},        {FaultKind::Oversize, "RT"},
    };
    sim->SetRunMode(true);
    for (const Fault& f : faults) {
        // The fault kind is traced as its integer value, since the enum has no printable name
        // here.
        SCOPED_TRACE(static_cast<int>(f.kind));
        SetProfileReceiveTimeout(kPatientMs);
        auto s = Session();
        ASSERT_EQ(s->FetchStatus(), kOk);
        ASSERT_TRUE(s->UnitStatus.Running());
        // Each status fetch takes the time-out anew: the silent unit is given up on soon.
        if (f.kind == FaultKind::NoReply)
            SetProfileReceiveTimeout(kGiveUpMs);
        sim->InjectFault(f);
        EXPECT_EQ(s->FetchStatus(), -1);
        ASSERT_TRUE(sim->AwaitFaultsUsed(kSimulatorWithin));
        EXPECT_TRUE(s->UnitStatus.Running()) << "the last good status is kept";
        // A reply that could not be trusted closed the link; an error frame did not.
        EXPECT_EQ(s->SessionOpen, f.kind == FaultKind::ErrorFrame ? 1u : 0u);

        // The mode tool stops at the status and never asks to switch.
        sim->ClearTranscript();
        // The fault is injected again because the first fetch used it up; the mode tool's opening
        // status read then meets the same fault.
        sim->InjectFault(f);
        FakeUserDialogs user;
        s->ToggleRunMode(user);
        ASSERT_TRUE(sim->AwaitFaultsUsed(kSimulatorWithin));
        EXPECT_EQ(user.shown, (std::vector<ShownMessage>{Told(kMsgModeStatusFailed, kOkExcl)}));
        // Only the status request goes out, so neither a mode command nor a poll follows a failed
        // read.
        EXPECT_EQ(SentCommands(), std::vector<std::string>{"RT"});
        EXPECT_TRUE(sim->RunMode());
    }
}

// The very first RT after the open gets no reply; the link is dropped, and the next fetch must
// open a second connection and succeed.
TEST_P(UnitToolsTest, AStatusReadFailingRightAfterTheOpenReportsMinusOne) {
    sim->InjectFault(Fault{FaultKind::NoReply, "RT"});
    SetProfileReceiveTimeout(kGiveUpMs); // each fetch takes the time-out anew
    auto s = Session();
    EXPECT_EQ(s->FetchStatus(), -1);
    AfterTheLinkGaveUp();
    EXPECT_EQ(s->SessionOpen, 0u);
    SetProfileReceiveTimeout(kPatientMs);
    EXPECT_EQ(s->FetchStatus(), kOk); // the next fetch opens the link again
    EXPECT_EQ(sim->ConnectionCount(), 2);
}

// ---- RUN and PROGRAM ----

struct ModeCase {
    const char* name;
    bool run;
    // -1 means the simulated unit never shows the new mode; otherwise it answers with the old mode
    // this many times first, so a delay of 3 needs 4 polls.
    int switchDelay; // status requests before the unit shows the new mode
    std::deque<int> answers;
    std::vector<Fault> faults;
    std::vector<ShownMessage> shown;
    // The opening status read, plus the mode command when the user said Yes; Then appends the
    // expected RT polls to this list.
    std::vector<std::string> before; // the commands up to the polls
    int polls;                       // status polls after the mode command
    bool runAfter;
};

TEST_P(UnitToolsTest, ToggleRunMode) {
    // A fault's third value is the number of matching commands let through before it strikes, so
    // skip 3 on RT hits the fourth RT.
    const ModeCase cases[] = {
        {"RUN to PROGRAM",
         true,
         3,
         {kIdYes},
         {},
         {Asked(kMsgAskToProgram, kYesNoExcl), Told(kMsgNowProgram, kOkInfo)},
         {"RT", "RMP"},
         4,
         false},
        {"PROGRAM to RUN",
         false,
         0,
         {kIdYes},
         {},
         {Asked(kMsgAskToRun, kYesNoExcl), Told(kMsgNowRun, kOkInfo)},
         {"RT", "RMR"},
         1,
         true},
        {"answered No",
         true,
         0,
         {kIdNo},
         {},
         {Asked(kMsgAskToProgram, kYesNoExcl)},
         {"RT"},
         0,
         true},
        {"the unit never changes",
         true,
         -1,
         {kIdYes},
         {},
         {Asked(kMsgAskToProgram, kYesNoExcl), Told(kMsgModeNotChanged, kOkExcl)},
         {"RT", "RMP"},
         kModePolls,
         true},
        {"a poll fails",
         true,
         -1,
         {kIdYes},
         {Fault{FaultKind::NoReply, "RT", 3}},
         {Asked(kMsgAskToProgram, kYesNoExcl), Told(kMsgModeNotChanged, kOkExcl)},
         {"RT", "RMP"},
         3,
         true},
        {"the unit refuses PROGRAM",
         true,
         0,
         {kIdYes},
         {Fault{FaultKind::ErrorFrame, "RM", 0, 1, 0x42}},
         {Asked(kMsgAskToProgram, kYesNoExcl), Told(kMsgToProgramFailed, kOkExcl)},
         {"RT", "RMP"},
         0,
         true},
        {"the unit refuses RUN",
         false,
         0,
         {kIdYes},
         {Fault{FaultKind::ErrorFrame, "RM", 0, 1, 0x42}},
         {Asked(kMsgAskToRun, kYesNoExcl), Told(kMsgToRunFailed, kOkExcl)},
         {"RT", "RMR"},
         0,
         false},
    };
    // The simulator, sleeper and profile are shared across cases, so faults, mode, delay,
    // transcript and recorded sleeps are all reset at the top of each one.
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim->ClearFaults();
        sim->SetRunMode(c.run);
        sim->SetModeSwitchDelay(c.switchDelay);
        for (const Fault& f : c.faults)
            sim->InjectFault(f);
        sim->ClearTranscript();
        sleeper.sleeps.clear();
        // The scripted user hands out these answers in order to the dialogs that ask a question.
        FakeUserDialogs user(c.answers);
        // Each poll takes the time-out anew. A poll the unit keeps silent on
        // comes after the wait before it: there the link is told to give up
        // on it soon, and the answers before it are waited for patiently.
        SetProfileReceiveTimeout(kPatientMs);
        // Trace for skip 3: the opening read is RT number 1 and poll k is RT number k+1. After the
        // wait before poll k, sleeps holds k-1 entries, so sleeps.size()+2 is the number of the
        // next RT. When that equals skip+1 = 4 (two sleeps, before poll 3), the short time-out is
        // set just ahead of the silent poll.
        sleeper.afterSleep = [&] {
            for (const Fault& f : c.faults)
                if (f.kind == FaultKind::NoReply && f.command == "RT" &&
                    sleeper.sleeps.size() + 2 == static_cast<size_t>(f.skip + 1))
                    SetProfileReceiveTimeout(kGiveUpMs);
        };
        {
            // The session lives only in this block, so it is destroyed before the simulator and
            // transcript are checked.
            auto s = Session();
            s->ToggleRunMode(user);
            // Every busy indication the tool raised must have been lowered again, whichever path
            // it left by.
            EXPECT_EQ(user.busyDepth, 0);
        }
        // The hook captures this case by reference, so it is cleared before the case goes out of
        // scope.
        sleeper.afterSleep = nullptr;
        ASSERT_TRUE(sim->AwaitFaultsUsed(kSimulatorWithin));
        EXPECT_EQ(user.shown, c.shown);
        EXPECT_EQ(SentCommands(), Then(c.before, "RT", c.polls));
        // Polls about 200 ms apart: a wait between two polls, none after the last.
        EXPECT_EQ(sleeper.sleeps, std::vector<int>(c.polls > 1 ? c.polls - 1 : 0, kModePollMs));
        EXPECT_EQ(sim->RunMode(), c.runAfter);
    }
}

// A delay of 2 means each switch needs three polls. Both switches run on one session and one link,
// and the user is shown busy at some point.
TEST_P(UnitToolsWiresTest, SwitchToProgramAndBack) {
    sim->SetRunMode(true);
    sim->SetModeSwitchDelay(2);
    auto s = Session();
    FakeUserDialogs user({kIdYes, kIdYes});
    s->ToggleRunMode(user);
    EXPECT_FALSE(sim->RunMode());
    s->ToggleRunMode(user);
    EXPECT_TRUE(sim->RunMode());
    EXPECT_EQ(user.shown, (std::vector<ShownMessage>{
                              Asked(kMsgAskToProgram, kYesNoExcl), Told(kMsgNowProgram, kOkInfo),
                              Asked(kMsgAskToRun, kYesNoExcl), Told(kMsgNowRun, kOkInfo)}));
    EXPECT_TRUE(user.everBusy);
    EXPECT_EQ(s->SessionOpen, 1u); // the tool leaves the link to its owner
    if (Tcp()) {
        EXPECT_EQ(sim->ConnectionCount(), 1);
    }
}

// ---- the clear ----

struct ClearCase {
    const char* name;
    bool run;
    // The contacts set before the clear; R999D is always reset to off.
    bool updating, faulted; // R999F, R999E before the clear
    ClearResult result;
    std::deque<int> answers;
    std::vector<Fault> faults;
    std::vector<ShownMessage> shown;
    // Every command expected on the wire, in order, from the opening RT onwards.
    std::vector<std::string> sent;
    // How many clear commands the simulator must have received in this case.
    int clears;
};

TEST_P(UnitToolsTest, ConfirmAndClearUnit) {
    // The checks run in this order: status, then R999F, then R999E. A case that stops early
    // expects only a prefix of them.
    const std::vector<std::string> checks = {"RT", "RCSR999F", "RCSR999E"};
    // The checks followed by the clear command itself. The confirmation reads are appended per
    // case: R999D until it comes on or kRelayPolls reads run out, then R999E once.
    const std::vector<std::string> cleared = Then(checks, "0F", 1);
    const ClearCase cases[] = {
        {"done",
         false,
         false,
         false,
         ClearResult::Done,
         {kIdYes},
         {},
         {Asked(kMsgAskClear, kClearQuestion), Told(kMsgClearDone, kOkInfo)},
         Then(Then(cleared, "RCSR999D", 1), "RCSR999E", 1),
         1},
        {"RUN mode",
         true,
         false,
         false,
         ClearResult::Done,
         {},
         {},
         {Told(kMsgClearInRun, kOkExcl)},
         {"RT"},
         0},
        {"R999F on",
         false,
         true,
         false,
         ClearResult::Done,
         {},
         {},
         {Told(kMsgUnitBusyUpdating, kOkExcl)},
         {"RT", "RCSR999F"},
         0},
        {"R999E on",
         false,
         false,
         true,
         ClearResult::Done,
         {},
         {},
         {Told(kMsgUnitReportsError, kOkExcl)},
         checks,
         0},
        {"answered No",
         false,
         false,
         false,
         ClearResult::Done,
         {kIdNo},
         {},
         {Asked(kMsgAskClear, kClearQuestion)},
         checks,
         0},
        {"R999D never comes",
         false,
         false,
         false,
         ClearResult::NoAnswer,
         {kIdYes},
         {},
         {Asked(kMsgAskClear, kClearQuestion), Told(kMsgClearNotConfirmed, kOkExcl)},
         Then(cleared, "RCSR999D", kRelayPolls),
         1},
        {"R999E after the clear",
         false,
         false,
         false,
         ClearResult::Failed,
         {kIdYes},
         {},
         {Asked(kMsgAskClear, kClearQuestion), Told(kMsgClearNotConfirmed, kOkExcl)},
         Then(Then(cleared, "RCSR999D", 1), "RCSR999E", 1),
         1},
        {"the unit refuses the clear",
         false,
         false,
         false,
         ClearResult::Done,
         {kIdYes},
         {Fault{FaultKind::ErrorFrame, "0F", 0, 1, 0x42}},
         {Asked(kMsgAskClear, kClearQuestion), Told(kMsgClearFailed, kOkExcl)},
         cleared,
         0},
        {"the status read fails",
         false,
         false,
         false,
         ClearResult::Done,
         {},
         {Fault{FaultKind::ShortReply, "RT"}},
         {Told(kMsgClearStatusFailed, kOkExcl)},
         {"RT"},
         0},
        // A relay that cannot be read is not taken for "off".
        {"the relay read fails",
         false,
         false,
         false,
         ClearResult::Done,
         {},
         {Fault{FaultKind::Garbage, "RCS"}},
         {Told(kMsgClearStatusFailed, kOkExcl)},
         {"RT", "RCSR999F"},
         0},
    };
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim->ClearFaults();
        sim->SetRunMode(c.run);
        // Contacts and clear result are set for every case because the simulator keeps them from
        // the previous one.
        sim->SetContact("R999D", false);
        sim->SetContact("R999E", c.faulted);
        sim->SetContact("R999F", c.updating);
        sim->SetClearResult(c.result);
        for (const Fault& f : c.faults)
            sim->InjectFault(f);
        sim->ClearTranscript();
        // The simulator's clear count accumulates across cases, so only the difference from this
        // point is compared.
        const int clearsBefore = sim->ClearCount();
        FakeUserDialogs user(c.answers);
        auto s = Session();
        s->ConfirmAndClearUnit(user);
        EXPECT_EQ(user.shown, c.shown);
        EXPECT_EQ(SentCommands(), c.sent);
        EXPECT_EQ(sim->ClearCount() - clearsBefore, c.clears);
        // After the clear was sent the tool closes the link itself.
        if (c.clears > 0) {
            EXPECT_EQ(s->SessionOpen, 0u);
            // Both the session's open count and the link itself must be down, not only one of
            // them.
            EXPECT_FALSE(s->LinkIsOpen());
        }
    }
}

// ---- what the status window reads ----

TEST_P(UnitToolsTest, StatusBlocksWithAFullLengthNameAndUser) {
    // The image is all zeros apart from the written fields, so any byte read from outside them
    // shows up as a NUL.
    std::vector<uint8_t> image(kBlockImageSize, 0);
    const std::string name = "Hall B north, line 3 logger 0123";
    ASSERT_EQ(name.size(), 32u);
    // The name fills all 32 bytes with no terminator, so the session must add one itself; its
    // buffer holds at least 33 characters.
    std::memcpy(&image[0x40], name.data(), 32); // no NUL within the field
    // Only the first six bytes are expected back as the write time; the last two bytes of the
    // stamp must not appear in it.
    const uint8_t stamp[8] = {24, 6, 15, 9, 30, 5, 0xAA, 0xBB};
    std::memcpy(&image[0x17430], stamp, 8);
    const std::string user56(56, 'u');
    // 56 bytes from 0x17438 end at 0x1746F, the last address of the first block request.
    std::memcpy(&image[0x17438], user56.data(), 56);
    std::memcpy(&image[0x17470], "next block", 10); // must not leak into the user name
    sim->SetImage(image);

    auto s = Session();
    EXPECT_EQ(s->ReadStatusBlocks(), 0);
    EXPECT_EQ(std::string(s->UnitNameText), name);
    EXPECT_EQ(s->UnitNameText[32], '\0');
    EXPECT_EQ(std::vector<uint8_t>(s->LastWriteTime, s->LastWriteTime + 6),
              (std::vector<uint8_t>{24, 6, 15, 9, 30, 5}));
    EXPECT_EQ(std::string(s->LastWriteUser), user56);
    // The stamp-and-user block (0x17430 to 0x1746F) is read before the 32-byte name block (0x40 to
    // 0x5F), each as one request.
    EXPECT_EQ(Requests(), (std::vector<std::string>{Sent("<EE#3A000174300001746F"),
                                                    Sent("<EE#3A000000400000005F")}));

    // The stamp cannot be read: time and both names are cleared, then the
    // name read fills the name again.
    std::memcpy(&image[0x40], "Other", 6);
    sim->SetImage(image);
    // The fault hits the first 3A command, which is the stamp-and-user read.
    sim->InjectFault(Fault{FaultKind::ErrorFrame, "3A", 0, 1, 0x42});
    EXPECT_EQ(s->ReadStatusBlocks(), 0);
    EXPECT_STREQ(s->UnitNameText, "Other");
    EXPECT_STREQ(s->LastWriteUser, "");
    EXPECT_EQ(std::vector<uint8_t>(s->LastWriteTime, s->LastWriteTime + 6),
              std::vector<uint8_t>(6, 0));

    // Only the name cannot be read: it stays as it was.
    std::memcpy(&image[0x40], "Third", 6);
    sim->SetImage(image);
    // Skip 1 lets the stamp read through and hits the second 3A, the name read.
    sim->InjectFault(Fault{FaultKind::ErrorFrame, "3A", 1, 1, 0x42});
    EXPECT_EQ(s->ReadStatusBlocks(), 0);
    EXPECT_STREQ(s->UnitNameText, "Other");
    EXPECT_EQ(std::string(s->LastWriteUser), user56);
    EXPECT_EQ(s->LastWriteTime[0], 24);

    // Neither: everything cleared, still 0.
    sim->InjectFault(Fault{FaultKind::NoReply, "3A", 0, 2});
    SetProfileReceiveTimeout(kGiveUpMs); // the blocks' read takes the time-out anew
    EXPECT_EQ(s->ReadStatusBlocks(), 0);
    AfterTheLinkGaveUp();
    EXPECT_STREQ(s->UnitNameText, "");
    EXPECT_STREQ(s->LastWriteUser, "");
}

// The fields of the monitor record, written out from the unit's register list.
struct Listed {
    int number;
    int registers;
};
// Each entry gives a register number and whether its value spans one 16-bit register or two.
const Listed kListed[] = {
    {90000, 1}, {90028, 1}, {90030, 1}, {90053, 1}, {90054, 1}, {90055, 1}, {90056, 1}, {90057, 1},
    {90062, 2}, {90064, 2}, {90066, 2}, {90070, 1}, {90082, 2}, {90084, 2}, {90086, 2}, {90090, 1},
    {90131, 1}, {90132, 1}, {90135, 1}, {90140, 1}, {90143, 1}, {90144, 1}, {90145, 1}, {90146, 1},
    {90147, 1}, {90148, 1}, {90150, 2}, {90152, 1}, {90153, 1}, {90154, 2}, {90156, 2}, {90158, 2},
    {90160, 2}, {90162, 2}, {90200, 2}, {90202, 2}, {90204, 2}, {90206, 2}, {90208, 2}, {90210, 2},
    {90212, 2}, {90214, 2}, {90102, 2}, {90110, 2}, {90112, 2}, {90114, 2}, {90120, 2}, {90122, 2},
    {90124, 2}, {90170, 2}, {90222, 1}, {90223, 2},
};
// The listed fields a failed monitor read must leave at their last value; every other listed field
// is set to 0.
bool KeptOnFailure(int n) {
    return n == 90131 || n == 90132 || n == 90140 || (n >= 90143 && n <= 90148) || n == 90150 ||
           n == 90152;
}
// A distinct value per register. Steps of 0x0103 over the 225 registers stay below 65536, so no
// two collide; for example 90001 gives 0x8104.
uint16_t Pattern(int n) {
    return static_cast<uint16_t>(0x8001 + (n - 90000) * 0x0103);
}
uint32_t Expected(const Listed& f) {
    const uint32_t low = Pattern(f.number);
    // A two-register field puts the following register in the upper 16 bits: for 90062 the value
    // is Pattern(90063) << 16 | Pattern(90062).
    return f.registers == 1 ? low : low | uint32_t{Pattern(f.number + 1)} << 16;
}

TEST_P(UnitToolsTest, MonitorValuesTakeEachListedRegister) {
    // Every register in the read range gets its own pattern, so any field taken from a wrong
    // register gives a wrong value.
    for (int n = 90000; n < 90225; ++n)
        sim->SetDataRegister(n, Pattern(n));
    auto s = Session();
    ASSERT_EQ(s->ReadMonitorValues(), 0);
    // The whole record comes from one request covering 90000 through 90224.
    EXPECT_EQ(Requests(), std::vector<std::string>{Sent("<EE#RDD9000090224")});
    for (const Listed& f : kListed) {
        uint32_t v = 0;
        ASSERT_TRUE(s->MonitorValues.Get(f.number, v)) << f.number;
        EXPECT_EQ(v, Expected(f)) << f.number;
    }
    uint32_t v = 0;
    // Unlisted registers are not reachable through Get, and neither is the second half of a
    // two-register field (90029, 90063) or any number outside the range.
    for (int other : {90001, 90029, 90063, 90151, 90201, 90224, 89999})
        EXPECT_FALSE(s->MonitorValues.Get(other, v)) << other;
    EXPECT_EQ(s->MonitorValues.Dt90223, Expected({90223, 2}));
    // Get64 joins two consecutive 32-bit fields, with the one at the higher register as the upper
    // half.
    EXPECT_EQ(s->MonitorValues.Get64(90208),
              uint64_t{Expected({90210, 2})} << 32 | Expected({90208, 2}));
    // 90202 is the upper half of the 64-bit value that starts at 90200, so asking for it gives 0.
    EXPECT_EQ(s->MonitorValues.Get64(90202), 0u); // not the start of a 64-bit value
}

TEST_P(UnitToolsTest, AFailedMonitorReadKeepsPortWordsAndHardwareAddress) {
    for (int n = 90000; n < 90225; ++n)
        sim->SetDataRegister(n, Pattern(n));
    auto s = Session();
    ASSERT_EQ(s->ReadMonitorValues(), 0);
    // One fault answers with an error frame and the other with silence; the kept fields must
    // behave the same under both.
    for (const Fault& f :
         {Fault{FaultKind::ErrorFrame, "RD", 0, 1, 0x42}, Fault{FaultKind::NoReply, "RD"}}) {
        SCOPED_TRACE(static_cast<int>(f.kind));
        // Each read takes the time-out anew: the silent unit is given up on soon.
        SetProfileReceiveTimeout(kPatientMs);
        // A good read before each fault refills every field, so the zeros seen afterwards can only
        // come from the failure.
        ASSERT_EQ(s->ReadMonitorValues(), 0);
        sim->InjectFault(f);
        if (f.kind == FaultKind::NoReply)
            SetProfileReceiveTimeout(kGiveUpMs);
        EXPECT_EQ(s->ReadMonitorValues(), -1);
        ASSERT_TRUE(sim->AwaitFaultsUsed(kSimulatorWithin));
        for (const Listed& l : kListed) {
            // v starts at 1 so that a field cleared to 0 can be told apart from a Get that left v
            // untouched.
            uint32_t v = 1;
            s->MonitorValues.Get(l.number, v);
            EXPECT_EQ(v, KeptOnFailure(l.number) ? Expected(l) : 0u) << l.number;
        }
    }
    // The time-out closed the link; the next poll opens it again.
    EXPECT_EQ(s->SessionOpen, 0u);
    SetProfileReceiveTimeout(kPatientMs);
    EXPECT_EQ(s->ReadMonitorValues(), 0);
    // The reopened link delivers real values again, not the zeros left by the failure.
    EXPECT_EQ(s->MonitorValues.Dt90000, Pattern(90000));
}

TEST_P(UnitToolsWiresTest, OnePollOfTheStatusWindow) {
    // The simulated unit's own system registers, as the window shows them.
    auto s = Session();
    // Three full polls in a row, in the window's order: status, monitor registers, then the name
    // and last-write blocks.
    for (int poll = 0; poll < 3; ++poll) {
        ASSERT_EQ(s->FetchStatus(), kOk) << s->LastError;
        ASSERT_EQ(s->ReadMonitorValues(), 0) << s->LastError;
        ASSERT_EQ(s->ReadStatusBlocks(), 0);
    }
    const MonitorRegisters& m = s->MonitorValues;
    EXPECT_EQ(m.Dt90153, 0x0217);              // version 2.23
    EXPECT_EQ(m.Dt90154, 0xC0A80105u);         // 192.168.1.5
    EXPECT_EQ(m.Dt90150, 0x2B3C001Au);         // 00-1A-2B-3C-...
    EXPECT_GE(m.Get64(90200), m.Get64(90204)); // capacity and what is used of it
    EXPECT_GE(m.Get64(90208), m.Get64(90212));
    EXPECT_GT(m.Get64(90212), 0u);
    EXPECT_EQ(s->SessionOpen, 1u);
    if (Tcp()) {
        EXPECT_EQ(sim->ConnectionCount(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Tcp, UnitToolsTest, ::testing::Values(Wire::Tcp), WireName);
// The wires fixture runs once over TCP and once over a pseudo-terminal, named by WireName; the
// TCP-only checks inside it are guarded by Tcp().
INSTANTIATE_TEST_SUITE_P(Wires, UnitToolsWiresTest, ::testing::Values(Wire::Tcp, Wire::Pty),
                         WireName);

} // namespace
} // namespace qv::test
