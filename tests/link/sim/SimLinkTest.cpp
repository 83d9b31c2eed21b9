// Every command of the link against the simulated unit, over both wires.
#include "SimFixture.h"

#include <cerrno>
#include <chrono>
#include <optional>

#include "document/Scramble.h"

namespace qv::test {
namespace {

using namespace link_result;
using unitsim::Fault;
using unitsim::FaultKind;

// ---- login ----

TEST_P(SimLinkTest, LoginWithoutPasswordSendsOnlyTheProbe) {
    // The prompt would answer "never" if it were asked; with no password set on the unit it must
    // not be, so a zero count shows that the probe reply alone decided the login.
    FakePrompt prompt("never");
    FakeProgress progress;
    auto link = Link(&progress, &prompt);
    EXPECT_EQ(link->Login(), kOk) << link->LastError;
    // Sent gives the frame as it goes out on the current wire; the next check pins the same
    // request literally, here ending in 6D, so a change inside Sent cannot hide a change in the
    // frame.
    EXPECT_EQ(Requests(), std::vector<std::string>{Sent("<EE#3A0000000000000000")});
    EXPECT_EQ(Requests()[0], "<EE#3A00000000000000006D");
    EXPECT_EQ(prompt.asked, 0);
    // A one-shot command closes its link before returning, so nothing stays open between tests.
    EXPECT_FALSE(link->LinkIsOpen());
    EXPECT_EQ(progress.messageId, kMsgReadingSettings);
    EXPECT_EQ(progress.begins, 1);
    EXPECT_EQ(progress.ends, 1);
}

// Once the unit reports a password, Login asks the prompt once and sends a second request with the
// answer.
TEST_P(SimLinkTest, LoginAsksForThePassword) {
    sim->SetPassword("abc");
    FakePrompt prompt("abc");
    auto link = Link(nullptr, &prompt);
    EXPECT_EQ(link->Login(), kOk) << link->LastError;
    EXPECT_EQ(prompt.asked, 1);
    EXPECT_TRUE(sim->LoggedIn());
    // Three scrambled bytes, then 7F five times.
    const auto r = Requests();
    ASSERT_EQ(r.size(), 2u);
    // The password field is eight bytes: as many scrambled bytes as the password has, padded with
    // 7F; an empty login later shows the padding alone.
    EXPECT_EQ(r[1], Sent("%EE#15AA76727" + std::string("7F7F7F7F7F")));
    EXPECT_STREQ(link->LoginPassword, "abc");
    EXPECT_FALSE(link->LinkIsOpen());
}

// Nine characters are given and the unit holds eight: Login keeps the first eight, "12345678",
// which is both what LoginPassword ends with and what the unit accepts, so a given password also
// skips the prompt.
TEST_P(SimLinkTest, LoginWithThePasswordGiven) {
    sim->SetPassword("12345678");
    FakePrompt prompt("wrong");
    auto link = Link(nullptr, &prompt);
    EXPECT_EQ(link->Login(std::string("123456789")), kOk) << link->LastError;
    EXPECT_EQ(prompt.asked, 0);
    EXPECT_STREQ(link->LoginPassword, "12345678");
    EXPECT_TRUE(sim->LoggedIn());
}

// A prompt that declines ends the login after the probe, so the transcript holds one request.
TEST_P(SimLinkTest, LoginCancelledAtThePromptSendsNothingMore) {
    sim->SetPassword("abc");
    FakePrompt prompt("", false);
    auto link = Link(nullptr, &prompt);
    EXPECT_EQ(link->Login(), kCancelled);
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_FALSE(sim->LoggedIn());
    // Without a prompt to ask, the same.
    auto bare = Link();
    EXPECT_EQ(bare->Login(), kCancelled);
    // The bare link's own probe is the second request; nothing follows it.
    EXPECT_EQ(Requests().size(), 2u);
}

// A rejected password comes back as an error frame; its code, not a local one, ends up in
// LastError.
TEST_P(SimLinkTest, LoginWithAWrongPasswordGivesTheUnitsError) {
    sim->SetPassword("abc");
    FakePrompt prompt("abd");
    auto link = Link(nullptr, &prompt);
    EXPECT_EQ(link->Login(), kUnitError);
    EXPECT_EQ(link->LastError, 0x61u);
    EXPECT_FALSE(sim->LoggedIn());
}

// Login reads the communication settings again from the profile, so the in-memory CommType of 7 is
// replaced by the one the fixture wrote for the wire.
TEST_P(SimLinkTest, LoginReloadsTheSettings) {
    auto link = Link();
    link->CommSettings.CommType = 7; // changed in memory only
    EXPECT_EQ(link->Login(), kOk);
    EXPECT_EQ(link->CommSettings.CommType, Tcp() ? kCommTcp : kCommSerial);
}

// ---- the whole image ----

TEST_P(SimLinkTest, ReadTheWholeImage) {
    // Both frame forms are read: with 2KCmd set the link uses the "<" frames and 3C continuations,
    // without it the "%" frames and 25 continuations; the seed differs per pass so the two images
    // differ.
    for (uint32_t cmd2K : {1u, 0u}) {
        SCOPED_TRACE(cmd2K);
        profile.WriteNumber(kCommSection, "2KCmd", cmd2K);
        const auto image = RandomImage(cmd2K + 1);
        sim->SetImage(image);
        sim->ClearTranscript();
        FakeProgress progress;
        auto link = Link(&progress);
        std::vector<uint8_t> got;
        ASSERT_EQ(link->ReadBlock(kBlockImageSize, got), kOk) << link->LastError;
        EXPECT_TRUE(got == image);
        const auto r = Requests();
        ASSERT_FALSE(r.empty());
        // The first request carries the whole range; every later one is a bare continuation that
        // asks for the next frame.
        EXPECT_EQ(r[0], cmd2K ? "<EE#3A000000000001FFFF6C" : "%EE#3A000000000001FFFF75");
        for (size_t i = 1; i < r.size(); ++i)
            ASSERT_EQ(r[i], cmd2K ? "<EE3C&" : "%EE25&") << i;
        EXPECT_EQ(progress.messageId, kMsgReadingSettings);
        EXPECT_EQ(progress.rangeMax, 2 * 0x20000);
        EXPECT_EQ(progress.begins, 1);
        EXPECT_EQ(progress.ends, 1);
        // The read pumps the progress once before each frame it sends, so the pump count equals
        // the request count.
        EXPECT_EQ(static_cast<size_t>(progress.pumps), r.size());
        EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end()));
        EXPECT_FALSE(link->LinkIsOpen());
    }
}

// Reading into words packs two bytes per word, low byte first: image bytes 0 and 1 make word 0 as
// image[0] | image[1] << 8.
TEST_P(SimLinkTest, ReadBlockAsWords) {
    const auto image = RandomImage(7);
    sim->SetImage(image);
    auto link = Link();
    std::vector<uint16_t> words(40, 0xCCCC);
    ASSERT_EQ(link->ReadBlock(0x40, words.data()), kOk);
    for (size_t k = 0; k < 32; ++k)
        ASSERT_EQ(words[k], image[2 * k] | image[2 * k + 1] << 8) << k;
    // 0x40 bytes fill exactly 32 words; the sentinel 0xCCCC shows that nothing past them is
    // written.
    for (size_t k = 32; k < 40; ++k)
        EXPECT_EQ(words[k], 0xCCCC) << "written past the 32nd word";
    // An odd count: the last byte in the low half.
    std::vector<uint16_t> odd(3, 0xCCCC);
    // Three bytes give one full word and a half word; only the low half of the second word is
    // checked, and the third keeps its sentinel.
    ASSERT_EQ(link->ReadBlock(3, odd.data()), kOk);
    EXPECT_EQ(odd[0], image[0] | image[1] << 8);
    EXPECT_EQ(odd[1] & 0xFF, image[2]);
    EXPECT_EQ(odd[2], 0xCCCC);
    // A count of zero and a count one past the image are both refused before anything is sent.
    EXPECT_EQ(link->ReadBlock(0, words.data()), kBadRequest);
    EXPECT_EQ(link->ReadBlock(kBlockImageSize + 1, words.data()), kBadRequest);
}

// ---- single-frame commands ----

TEST_P(SimLinkTest, OneShotCommands) {
    auto link = Link();
    uint16_t value = 9;
    // The value starts at 9 so that each read must overwrite it with 1 or 0.
    sim->SetContact("R999E", true);
    EXPECT_EQ(link->ReadContact({"R", "999E"}, value), kOk);
    EXPECT_EQ(value, 1);
    sim->SetContact("R999E", false);
    EXPECT_EQ(link->ReadContact({"R", "999E"}, value), kOk);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(Requests().back(), "%EE#RCSR999E6A");

    sim->SetDataRegister(90153, 0x1234);
    uint16_t words[29] = {};
    // A single register is read as a range whose start and end are the same number, 90153 twice in
    // the request.
    EXPECT_EQ(link->ReadDataWords(90153, 1, words), kOk);
    EXPECT_EQ(words[0], 0x1234);
    EXPECT_EQ(Requests().back(), "%EE#RDD901539015354");
    for (int i = 0; i < 29; ++i)
        sim->SetDataRegister(100 + i, static_cast<uint16_t>(0x0101 * i + 0x8000));
    // Twenty-nine words is the most one ReadDataWords call accepts; thirty is refused.
    EXPECT_EQ(link->ReadDataWords(100, 29, words), kOk);
    for (int i = 0; i < 29; ++i)
        EXPECT_EQ(words[i], static_cast<uint16_t>(0x0101 * i + 0x8000));
    EXPECT_EQ(link->ReadDataWords(100, 30, words), kBadRequest);
    EXPECT_EQ(link->ReadDataWords(99999, 2, words), kBadRequest);

    // Each clock word goes out low byte first in hex: 0x1234 becomes 3412 and 0xDEF0 becomes F0DE,
    // written to registers 90054 through 90057.
    EXPECT_EQ(link->WriteClock({0x1234, 0x5678, 0x9ABC, 0xDEF0}), kOk);
    EXPECT_EQ(Requests().back(), Sent("%EE#WDD9005490057" + std::string("34127856BC9AF0DE")));
    EXPECT_EQ(sim->DataRegister(90054), 0x1234);
    EXPECT_EQ(sim->DataRegister(90057), 0xDEF0);

    sim->SetRunMode(true);
    EXPECT_EQ(link->SetProgramMode(), kOk);
    EXPECT_FALSE(sim->RunMode());
    EXPECT_EQ(Requests().back(), Sent("%EE#RMP"));

    const int cleared = sim->ClearCount();
    EXPECT_EQ(link->ClearUnit(), kOk);
    EXPECT_EQ(sim->ClearCount(), cleared + 1);
    EXPECT_EQ(Requests().back(), Sent("%EE#0F"));

    // ReadStatus hands back the reply text itself: characters 6 and 7 hold the unit type set here,
    // and the low bit of the byte at character 12 reflects the run mode set just before.
    sim->SetUnitType(0x91);
    sim->SetRunMode(true);
    std::string status;
    EXPECT_EQ(link->ReadStatus(status), kOk);
    EXPECT_EQ(status.substr(0, 6), "%EE$RT");
    EXPECT_EQ(status.substr(6, 2), "91");
    EXPECT_EQ(HexToByte(status.data() + 12) & 1, 1);
    EXPECT_EQ(Requests().back(), "%EE#RT00");
    EXPECT_FALSE(link->LinkIsOpen());
}

// PasswordCommand takes the password already scrambled; the unit keeps the plain text, so "pw"
// scrambled here is stored as "pw".
TEST_P(SimLinkTest, PasswordService) {
    auto link = Link();
    std::string pw = "pw";
    ScrambleBytes(reinterpret_cast<uint8_t*>(pw.data()), 2);
    EXPECT_EQ(link->PasswordCommand(kPasswordSet, pw), kOk);
    EXPECT_EQ(sim->Password(), "pw");
    EXPECT_EQ(link->PasswordCommand(kPasswordLogin, pw), kOk);
    EXPECT_TRUE(sim->LoggedIn());
    EXPECT_EQ(link->PasswordCommand(kPasswordLogout), kOk);
    EXPECT_EQ(Requests().back(), Sent("%EE#15B"));
    EXPECT_FALSE(sim->LoggedIn());
    // Removing the password needs a login first; once logged out the unit refuses with an error
    // frame.
    EXPECT_EQ(link->PasswordCommand(kPasswordRemove), kUnitError); // not logged in
    EXPECT_EQ(link->LastError, 0x61u);
    EXPECT_EQ(link->PasswordCommand(kPasswordLogin, pw), kOk);
    EXPECT_EQ(link->PasswordCommand(kPasswordRemove), kOk);
    EXPECT_EQ(Requests().back(), Sent("%EE#159"));
    EXPECT_EQ(sim->Password(), "");
    // An empty login sends 7F eight times.
    EXPECT_EQ(link->PasswordCommand(kPasswordLogin), kOk);
    EXPECT_EQ(Requests().back(), Sent("%EE#15A7F7F7F7F7F7F7F7F"));
}

// A relay already on returns 1 after one read and no sleep.
TEST_P(SimLinkTest, RelayWaits) {
    auto link = Link();
    sim->SetContact("R999E", true);
    EXPECT_EQ(link->WaitRelay999E(), 1);
    EXPECT_TRUE(sleeper.sleeps.empty());
    sim->ClearTranscript();
    sim->SetContact("R999F", false);
    EXPECT_EQ(link->WaitRelay999F(), 0);
    // A relay that stays off is read 25 times with a 200 ms sleep between reads, 24 sleeps in all,
    // and the wait returns 0.
    EXPECT_EQ(CountRequests("%EE#RCSR999F"), 25u);
    EXPECT_EQ(sleeper.sleeps, std::vector<int>(24, 200));
    // A failed read ends the wait with 0 at once.
    sim->InjectFault(Fault{FaultKind::ErrorFrame, "RCS", 0, 1, 0x42});
    sleeper.sleeps.clear();
    EXPECT_EQ(link->WaitRelay999E(), 0);
    EXPECT_TRUE(sleeper.sleeps.empty());
}

// ---- the session form ----

TEST_P(SimLinkTest, SessionCommandsKeepOneLinkOpen) {
    // A session link opens on its first command and then stays open; SessionOpen goes from 0 to 1
    // at that point.
    auto s = Session();
    EXPECT_EQ(s->SessionOpen, 0u);
    std::string status;
    ASSERT_EQ(s->SessionReadStatus(status), kOk);
    EXPECT_EQ(s->SessionOpen, 1u);
    EXPECT_TRUE(s->LinkIsOpen());

    EXPECT_EQ(s->WriteContact({"R", "999D"}, 1), kOk);
    EXPECT_EQ(Requests().back(), Sent("%EE#WCSR999D1"));
    EXPECT_TRUE(sim->Contact("R999D"));
    uint16_t value = 0;
    EXPECT_EQ(s->SessionReadContact({"R", "999D"}, value), kOk);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(s->WriteContact({"R", "999D"}, 0), kOk);
    EXPECT_FALSE(sim->Contact("R999D"));

    sim->SetContact("R9850", true);
    sim->SetContact("R985F", true);
    uint16_t words[16] = {};
    // Sixteen words cover contact words 0984 to 0999, one bit per contact: R9850 is bit 0 and
    // R985F is bit 15 of word 1, which gives 0x8001, while word 0 stays clear.
    EXPECT_EQ(s->ReadContactWords(984, words), kOk);
    EXPECT_EQ(Requests().back(), Sent("%EE#RCCR09840999"));
    EXPECT_EQ(words[1], 0x8001);
    EXPECT_EQ(words[0], 0);

    std::vector<uint16_t> dt(225);
    for (int i = 0; i < 225; ++i)
        sim->SetDataRegister(90000 + i, static_cast<uint16_t>(i * 257 + 1));
    // 225 registers, 90000 to 90224, still travel in one request.
    EXPECT_EQ(s->SessionReadDataWords(90000, 225, dt.data()), kOk);
    for (int i = 0; i < 225; ++i)
        ASSERT_EQ(dt[i], static_cast<uint16_t>(i * 257 + 1)) << i;
    EXPECT_EQ(CountRequests(Sent("<EE#RDD9000090224")), 1u);
    std::vector<uint16_t> many(1024);
    // 1024 words take the first frame and two continuations; 1025 is refused whole.
    EXPECT_EQ(s->SessionReadDataWords(0, 1024, many.data()), kOk); // several frames
    EXPECT_EQ(CountRequests("<EE3C&"), 2u);
    EXPECT_EQ(s->SessionReadDataWords(0, 1025, many.data()), kBadRequest);

    EXPECT_EQ(s->SetUnitMode("R"), kOk);
    EXPECT_TRUE(sim->RunMode());
    EXPECT_EQ(s->SetUnitMode("P"), kOk);
    EXPECT_FALSE(sim->RunMode());
    // Only "R" and "P" are accepted as modes; anything else is refused before sending.
    EXPECT_EQ(s->SetUnitMode("X"), kBadRequest);
    const int cleared = sim->ClearCount();
    EXPECT_EQ(s->SessionClearUnit(), kOk);
    EXPECT_EQ(sim->ClearCount(), cleared + 1);
    EXPECT_EQ(s->SendCode1D5(), kOk);
    EXPECT_EQ(Requests().back(), Sent("%EE#1D5"));
    EXPECT_EQ(s->SessionPasswordCommand(kPasswordLogout), kOk);

    sim->SetContact("R999D", true);
    sleeper.sleeps.clear();
    EXPECT_EQ(s->WaitRelay999D(), 1);
    sim->SetContact("R999E", true);
    sim->SetContact("R999F", false);
    EXPECT_EQ(s->ReadRelay999E(), 1);
    EXPECT_EQ(s->ReadRelay999F(), 0);

    const auto image = RandomImage(5);
    sim->SetImage(image);
    uint16_t name[16] = {};
    // SessionReadBlock takes a byte address and a byte count: 0x20 bytes from 0x40 fill 16 words,
    // low byte first.
    EXPECT_EQ(s->SessionReadBlock(0x40, 0x20, name), kOk);
    EXPECT_EQ(Requests().back(), Sent("<EE#3A000000400000005F"));
    for (int k = 0; k < 16; ++k)
        ASSERT_EQ(name[k], image[0x40 + 2 * k] | image[0x41 + 2 * k] << 8);
    std::vector<uint16_t> stamp(32);
    EXPECT_EQ(s->SessionReadBlock(0x17430, 0x40, stamp.data()), kOk);
    EXPECT_EQ(stamp[0], image[0x17430] | image[0x17431] << 8);

    if (Tcp()) {
        // Over TCP every command since the first has shared one connection.
        EXPECT_EQ(sim->ConnectionCount(), 1);
    }
    // CloseSession resets SessionOpen, and the next session command opens a new link, which over
    // TCP is a second connection.
    s->CloseSession();
    EXPECT_EQ(s->SessionOpen, 0u);
    EXPECT_FALSE(s->LinkIsOpen());
    EXPECT_EQ(s->SessionReadContact({"R", "999E"}, value), kOk);
    EXPECT_EQ(s->SessionOpen, 1u);
    if (Tcp()) {
        EXPECT_EQ(sim->ConnectionCount(), 2);
    }
}

// When the unit answers with an error frame, every word asked for is set to 0xFFFF; the fifth
// element of dt lies outside the four asked for and keeps its 0.
TEST_P(SimLinkTest, SessionErrorRepliesFillTheWords) {
    auto s = Session();
    sim->InjectFault(Fault{FaultKind::ErrorFrame, "RCC", 0, 1, 0x60});
    uint16_t words[16] = {};
    EXPECT_EQ(s->ReadContactWords(0, words), kUnitError);
    EXPECT_EQ(s->LastError, 0x60u);
    for (uint16_t w : words)
        EXPECT_EQ(w, 0xFFFF);
    sim->InjectFault(Fault{FaultKind::ErrorFrame, "RD", 0, 1, 0x60});
    std::vector<uint16_t> dt(5, 0);
    EXPECT_EQ(s->SessionReadDataWords(90000, 4, dt.data()), kUnitError);
    EXPECT_EQ(dt, (std::vector<uint16_t>{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0}));
    // An error frame leaves the session link open.
    EXPECT_EQ(s->SessionOpen, 1u);
    if (Tcp()) {
        EXPECT_EQ(sim->ConnectionCount(), 1);
    }
}

// A declined prompt ends the session login after the probe, as the one-shot form does.
TEST_P(SimLinkTest, SessionLoginCancelled) {
    sim->SetPassword("fw");
    FakePrompt prompt("", false);
    auto s = Session(nullptr, &prompt);
    EXPECT_EQ(s->SessionLogin(), kCancelled);
    EXPECT_EQ(Requests().size(), 1u);
}

// Leaving the scope destroys the session, and its destructor closes the link that the status read
// opened.
TEST_P(SimLinkTest, SessionDestructorClosesTheLink) {
    {
        auto s = Session();
        std::string status;
        ASSERT_EQ(s->SessionReadStatus(status), kOk);
    }
    // The port is free again (serial: exclusive use), the next link opens it.
    auto other = Link();
    std::string status;
    EXPECT_EQ(other->ReadStatus(status), kOk) << other->LastError;
}

// ---- cancel ----

TEST_P(SimLinkTest, CancelDuringReadChangesNothing) {
    // The progress cancels on its third pump, so two requests have gone out, the buffer keeps its
    // old contents, and the progress is still ended once.
    sim->SetImage(RandomImage(23));
    FakeProgress progress(3);
    auto link = Link(&progress);
    std::vector<uint8_t> out(4, 0xAB);
    EXPECT_EQ(link->ReadBlock(kBlockImageSize, out), kCancelled);
    EXPECT_EQ(out, std::vector<uint8_t>(4, 0xAB));
    EXPECT_EQ(Requests().size(), 2u);
    EXPECT_EQ(progress.ends, 1);
    EXPECT_FALSE(link->LinkIsOpen());
    std::vector<uint16_t> words(4, 0x5555);
    // A cancel on the first pump leaves the words untouched as well.
    FakeProgress first(1);
    auto link2 = Link(&first);
    EXPECT_EQ(link2->ReadBlock(8, words.data()), kCancelled);
    EXPECT_EQ(words, std::vector<uint16_t>(4, 0x5555));
}

// ---- faults, one table ----

struct FaultCase {
    const char* name;
    Fault fault;
    LinkResult tcp, pty;     // expected result per wire
    uint32_t tcpErr, ptyErr; // expected LastError
};

// Builds every fault kind for one command code, each hitting one frame after skip frames have
// passed.
std::vector<FaultCase> FaultCases(const std::string& command, int skip) {
    return {
        {"no reply", Fault{FaultKind::NoReply, command, skip, 1, 0}, kTcpRecvWait, kSerialRecv,
         ETIMEDOUT, ETIMEDOUT},
        {"garbage", Fault{FaultKind::Garbage, command, skip, 1, 0}, kReplyMalformed,
         kReplyMalformed, 0, 0},
        {"wrong check code", Fault{FaultKind::WrongCheckCode, command, skip, 1, 0}, kReplyCheckCode,
         kReplyCheckCode, 0, 0},
        {"error frame", Fault{FaultKind::ErrorFrame, command, skip, 1, 0x42}, kUnitError,
         kUnitError, 0x42, 0x42},
        // TCP: the unit closes the connection. Pseudo-terminal: it cannot hang
        // up while the simulator holds the line, so nothing comes.
        {"disconnect", Fault{FaultKind::Disconnect, command, skip, 1, 0}, kTcpRecv, kSerialRecv,
         ECONNRESET, ETIMEDOUT},
        // Held until the link has given up on it: too late, however loaded the machine.
        {"late reply",
         Fault{FaultKind::LateReply, command, skip, 1, 0, unitsim::kHeldUntilReleased},
         kTcpRecvWait, kSerialRecv, ETIMEDOUT, ETIMEDOUT},
        {"oversize", Fault{FaultKind::Oversize, command, skip, 1, 0}, kReplyTooLong, kReplyTooLong,
         0, 0},
        {"short reply", Fault{FaultKind::ShortReply, command, skip, 1, 0}, kReplyMalformed,
         kReplyMalformed, 0, 0},
    };
}

TEST_P(SimLinkTest, InjectedFaultsGiveTheRightResult) {
    struct Command {
        const char* name;
        std::string code;
        int skip; // frames let through first (a multi-frame read: the fault hits a continuation)
        std::function<LinkResult(CUnitComm&)> run;
    };
    sim->SetImage(RandomImage(31));
    sim->SetContact("R999E", true);
    const std::vector<Command> commands = {
        {"ReadContact", "RCS", 0,
         [](CUnitComm& l) {
             uint16_t v = 0;
             return l.ReadContact({"R", "999E"}, v);
         }},
        {"ReadBlock first frame", "3A", 0,
         [](CUnitComm& l) {
             std::vector<uint8_t> b;
             return l.ReadBlock(0x1000, b);
         }},
        {"ReadBlock continuation", "3A", 1,
         [](CUnitComm& l) {
             std::vector<uint8_t> b;
             return l.ReadBlock(0x1000, b);
         }},
    };
    for (const Command& cmd : commands) {
        for (const FaultCase& c : FaultCases(cmd.code, cmd.skip)) {
            SCOPED_TRACE(std::string(cmd.name) + ": " + c.name);
            sim->ClearFaults();
            sim->InjectFault(c.fault);
            const LinkResult expected = Tcp() ? c.tcp : c.pty;
            // Only cases that end in the wire's time-out code need the short give-up wait; the
            // others get their answer at once.
            const bool givesUp = expected == TimeoutCode();
            // The frames before the faulty one are waited for patiently; the
            // link gives up on the faulty one after kGiveUpMs. The read's
            // pump before each frame tells it which comes.
            FakeProgress progress;
            auto link = Link(&progress);
            // Pump n comes before frame n, so frames up to skip are waited for patiently and the
            // faulty frame after them gets the short time-out.
            progress.onPump = [&] {
                SetReceiveTimeout(*link,
                                  givesUp && progress.pumps > cmd.skip ? kGiveUpMs : kPatientMs);
                return false;
            };
            // The setting made before the call covers the first frame, whether or not a pump comes
            // before it.
            SetReceiveTimeout(*link, givesUp && cmd.skip == 0 ? kGiveUpMs : kPatientMs);
            EXPECT_EQ(cmd.run(*link), expected);
            EXPECT_EQ(link->LastError, Tcp() ? c.tcpErr : c.ptyErr);
            EXPECT_FALSE(link->LinkIsOpen());
            if (givesUp)
                AfterTheLinkGaveUp();
            // A pseudo-terminal is one line: what the unit still sends (the
            // rest of an over-long reply) is on it before the next exchange.
            ASSERT_TRUE(sim->AwaitRepliesSent(kSimulatorWithin));
            // The next exchange gets its own answer: over the pseudo-terminal
            // after a quiet line, unless the unit's error frame kept the line in step.
            sim->ClearFaults();
            progress.onPump = nullptr;
            // On the pseudo-terminal only an error frame leaves request and reply in step; after
            // any other fault a quiet line comes first, then the patient time-out.
            std::optional<QuietLineThenPatient> quietFirst;
            if (!Tcp() && expected != kUnitError)
                quietFirst.emplace(*link);
            else
                SetReceiveTimeout(*link, kPatientMs);
            uint16_t v = 0;
            // The follow-up read proves the link recovers from each fault with the right value.
            EXPECT_EQ(link->ReadContact({"R", "999E"}, v), kOk) << link->LastError;
            EXPECT_EQ(v, 1);
        }
    }
}

// A reply waits for the receive time-out, never for the send time-out: one
// later than a short send time-out is read, and one the unit holds until the
// link has given up is not, however long the send time-out.
TEST_P(SimLinkTest, AReplyWaitsForTheReceiveTimeOutOnly) {
    using std::chrono::milliseconds;
    // receiveMs and sendMs go to the profile, and delay holds back the unit's reply.
    struct Case {
        const char* name;
        uint32_t receiveMs, sendMs;
        milliseconds delay;
        bool read;
    };
    const Case cases[] = {
        {"long receive, short send", kPatientMs, 200, milliseconds(2000), true},
        {"short receive, long send", kGiveUpMs, kPatientMs, unitsim::kHeldUntilReleased, false},
    };
    sim->SetContact("R999E", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The time-outs are read from the profile under names that depend on the wire, so each
        // case writes them before creating its link.
        profile.WriteNumber(kCommSection, Tcp() ? "TCP RecvTimeout" : "COM RecvTimeout",
                            c.receiveMs);
        profile.WriteNumber(kCommSection, Tcp() ? "TCP SendTimeout" : "COM SendTimeout", c.sendMs);
        sim->InjectFault(Fault{FaultKind::LateReply, "RCS", 0, 1, 0, c.delay});
        auto link = Link();
        uint16_t v = 0;
        EXPECT_EQ(link->ReadContact({"R", "999E"}, v), c.read ? kOk : TimeoutCode())
            << (c.read ? "a reply two seconds late was not waited for: "
                       : "a reply held past the time-out was read: ")
            << link->LastError;
        // On a give-up the value stays at its initial 0.
        EXPECT_EQ(v, c.read ? 1 : 0);
        if (!c.read)
            AfterTheLinkGaveUp();
    }
}

// A time-out closes the session link and resets SessionOpen; the next command opens a new one.
TEST_P(SimLinkTest, SessionClosesAfterATransportFailureAndReopens) {
    auto s = Session();
    std::string status;
    ASSERT_EQ(s->SessionReadStatus(status), kOk);
    sim->SetContact("R999E", true);
    sim->InjectFault(Fault{FaultKind::NoReply, "RCS", 0, 1, 0});
    SetReceiveTimeout(*s, kGiveUpMs);
    uint16_t v = 0;
    EXPECT_EQ(s->SessionReadContact({"R", "999E"}, v), TimeoutCode());
    AfterTheLinkGaveUp();
    EXPECT_EQ(s->SessionOpen, 0u);
    EXPECT_FALSE(s->LinkIsOpen());
    {
        // Over the pseudo-terminal the line is out of step: a quiet line first.
        std::optional<QuietLineThenPatient> quietFirst;
        if (!Tcp())
            quietFirst.emplace(*s);
        else
            SetReceiveTimeout(*s, kPatientMs);
        EXPECT_EQ(s->SessionReadContact({"R", "999E"}, v), kOk);
    }
    EXPECT_EQ(v, 1);
    EXPECT_EQ(s->SessionOpen, 1u);
    if (Tcp()) {
        // The reopened link is a second TCP connection.
        EXPECT_EQ(sim->ConnectionCount(), 2);
    }
    // Replies that cannot be trusted close it as well.
    sim->InjectFault(Fault{FaultKind::WrongCheckCode, "RT", 0, 1, 0});
    // A wrong check code also closes the session, unlike an error frame.
    EXPECT_EQ(s->SessionReadStatus(status), kReplyCheckCode);
    EXPECT_EQ(s->SessionOpen, 0u);
}

TEST_P(SimLinkTest, TcpSocketBoundToThePcAddress) {
    if (!Tcp())
        GTEST_SKIP() << "TCP only";
    // The link binds its socket to this local address before connecting, and the status read must
    // still succeed.
    profile.WriteText(kCommSection, "PCIPAddr", L"127.0.0.1");
    auto link = Link();
    std::string status;
    EXPECT_EQ(link->ReadStatus(status), kOk) << link->LastError;
}

// The unit splits replies into frames of the simulator's chosen size; the read keeps requesting
// continuations until the reply ends.
TEST_P(SimLinkTest, ManySmallReplyFrames) {
    // The unit sizes its reply frames; the link follows the '&' marks.
    sim->SetReplyChunk(6, 2);
    const auto image = RandomImage(41);
    sim->SetImage(image);
    for (uint32_t cmd2K : {1u, 0u}) {
        profile.WriteNumber(kCommSection, "2KCmd", cmd2K);
        auto link = Link();
        std::vector<uint8_t> b;
        ASSERT_EQ(link->ReadBlock(0x300, b), kOk) << link->LastError;
        // Only the first 0x300 bytes of the image are compared, as many as were read.
        EXPECT_TRUE(std::equal(b.begin(), b.end(), image.begin()));
    }
}

// A unit may answer a continuation request with a frame that brings no data
// yet and asks for more. The read waits through two of them; a third ends
// it, so a unit that never stops asking cannot hold the link.
TEST_P(SimLinkTest, AReadWaitsThroughTwoEmptyReplyFrames) {
    const auto image = RandomImage(43);
    sim->SetImage(image);
    const struct {
        int emptyFrames;
        LinkResult result;
    } cases[] = {{2, kOk}, {3, kReplyMalformed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.emptyFrames) + " empty frames");
        sim->ClearFaults();
        // After the first frame of the reply.
        sim->InjectFault(Fault{FaultKind::EmptyFrame, "3A", 1, c.emptyFrames, 0});
        auto link = Link();
        std::vector<uint8_t> b;
        EXPECT_EQ(link->ReadBlock(0x1000, b), c.result) << link->LastError;
        if (c.result == kOk) {
            ASSERT_EQ(b.size(), 0x1000u);
            EXPECT_TRUE(std::equal(b.begin(), b.end(), image.begin()));
        }
    }
}

// Every test runs once over TCP and once over the pseudo-terminal.
INSTANTIATE_TEST_SUITE_P(Wires, SimLinkTest, ::testing::Values(Wire::Tcp, Wire::Pty), WireName);

} // namespace
} // namespace qv::test
