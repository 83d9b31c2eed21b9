// The connection dialog's OK without its window: the form check, and the
// settings read and write against the simulated unit on every wire and
// acknowledgement form, with a scripted user.
#include <cstring>
#include <deque>

#include "DocFixtures.h"
#include "LanguageFixture.h"
#include "SentCommands.h"
#include "document/MessageType.h"
#include "document/ProfileText.h"
#include "document/Records.h"
#include "document/Refusal.h"
#include "document/ResText.h"
#include "online/ConnectionModel.h"
#include "platform/ProfileFile.h"

namespace qv::test {
namespace {

using namespace link_result;
using unitsim::FaultKind;

// Shown is one message put before the user: a question or a statement, its message ids, its type
// flags and how its detail is joined. Tests compare whole sequences of these with EXPECT_EQ.
struct Shown {
    bool question;
    std::vector<unsigned> ids;
    unsigned type;
    DetailJoin join;
    bool operator==(const Shown& o) const {
        return question == o.question && ids == o.ids && type == o.type && join == o.join;
    }
};

// PrintTo lets gtest print a Shown in a failure message, with the type flags in hex.
void PrintTo(const Shown& s, std::ostream* os) {
    *os << (s.question ? "Ask(" : "Tell(");
    for (unsigned id : s.ids)
        *os << id << " ";
    *os << "type 0x" << std::hex << s.type << std::dec << " join " << static_cast<int>(s.join)
        << ")";
}

// kOkExcl is the default for Told. kOkInfo is used for the done messages.
constexpr unsigned kOkExcl = kMbOk | kMbIconExclamation;
constexpr unsigned kOkInfo = kMbOk | kMbIconInformation;
// Both questions lead to a write over the unit's settings: No is the default.
constexpr unsigned kYesNoExcl = kMbYesNo | kMbIconExclamation | kMbDefButton2;

// Told builds a single-id statement, and Asked builds a question. Every question carries
// kYesNoExcl and no detail join.
Shown Told(unsigned id, unsigned type = kOkExcl, DetailJoin join = DetailJoin::None) {
    return {false, {id}, type, join};
}
Shown Asked(std::vector<unsigned> ids) {
    return {true, std::move(ids), kYesNoExcl, DetailJoin::None};
}

// The scripted user records every message in shown. Only Tell adds to details, so details.back()
// is the detail of the latest statement.
class ScriptedUser : public ConnectionUser {
public:
    int Ask(const ConnectionMessage& m) override {
        shown.push_back({true, m.Ids, m.Type, m.Join});
        // When no answers are left, the test fails and the user answers No. An unexpected question
        // therefore fails the test and can never lead to a write.
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question " << m.Ids.front();
            return kIdNo;
        }
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    void Tell(const ConnectionMessage& m) override {
        shown.push_back({false, m.Ids, m.Type, m.Join});
        details.push_back(m.Detail);
    }
    std::deque<int> answers;
    std::vector<Shown> shown;
    std::vector<std::wstring> details;
};

// ---- the form ----

TEST(ConnectionForm, CheckRefusesAMissingPortOrUnitAddress) {
    struct Case {
        uint32_t linkType;
        const char* port;
        const char* storedAddress;
        unsigned message;
        FormField focus;
    };
    const Case cases[] = {
        {kCommSerial, "", "192.168.1.5", kMsgNoSerialPort, FormField::SerialPort},
        {kCommSerial, "ttyS0", "", 0, FormField::None}, // the address does not matter
        {kCommTcp, "", "", kMsgNoUnitAddress, FormField::UnitAddress},
        {kCommTcp, "ttyS0", "0.0.0.0", kMsgNoUnitAddress, FormField::UnitAddress},
        {kCommTcp, "", "unit.local", kMsgNoUnitAddress, FormField::UnitAddress},
        {kCommTcp, "", "192.168.1.300", kMsgNoUnitAddress, FormField::UnitAddress},
        {kCommTcp, "", "192.168.1.5", 0, FormField::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.linkType << " '" << c.port << "' '" << c.storedAddress << "'");
        CommSettings stored;
        std::strcpy(stored.TcpIPAddr, c.storedAddress);
        ConnectionForm form;
        form.LinkType = c.linkType;
        form.SerialPort = c.port;
        form.UnitAddress = "10.0.0.1"; // shown only: the stored address counts
        const FormCheck check = CheckConnectionForm(form, stored);
        EXPECT_EQ(check.MessageId, c.message);
        EXPECT_EQ(check.Focus, c.focus);
    }
}

TEST(ConnectionForm, StoreChangesOnlyTheFormsFields) {
    CommSettings s;
    s.CommType = kCommTcp;
    std::strcpy(s.TcpIPAddr, "192.168.1.5");
    std::strcpy(s.ComName, "ttyUSB1");
    s.TcpPort = 9094;
    s.TcpRecvTimeout = 12345; // a time-out no list offers
    s.ComBaudRate = 19200;
    s.Cmd2K = 1;
    // Loading copies the stored unit address and serial port name into the form.
    ConnectionForm form = LoadConnectionForm(s);
    EXPECT_EQ(form.UnitAddress, "192.168.1.5");
    EXPECT_EQ(form.SerialPort, "ttyUSB1");

    form.LinkType = kCommSerial;
    form.SerialPort = "ttyS2";
    form.PcAddress = "192.168.1.20";
    // out starts as a copy of s, so every field the form does not hold must come through with the
    // value of s, including the 12345 time-out.
    CommSettings out = s;
    StoreConnectionForm(form, out);
    EXPECT_EQ(out.CommType, kCommSerial);
    EXPECT_STREQ(out.ComName, "ttyS2");
    EXPECT_STREQ(out.PCIPAddr, "192.168.1.20");
    EXPECT_STREQ(out.TcpIPAddr, "192.168.1.5");
    EXPECT_EQ(out.TcpPort, 9094u);
    EXPECT_EQ(out.TcpRecvTimeout, 12345);
    EXPECT_EQ(out.ComBaudRate, 19200u);
    EXPECT_EQ(out.Cmd2K, 1u);
}

// The dialog's model over a profile held in memory whose link points at a
// unit on the LAN; no unit is reached.
struct FormModel {
    MemoryProfile profile;
    FixedClock clock;
    FixedUser userName;
    CQuorvelDoc doc{kCodePageJapanese, clock, userName};
    ScriptedUser user;
    FakeSleeper sleeper;
    // The members are built in the order they are declared. The profile, doc, user and sleeper
    // therefore exist before the model takes them. No progress sink or password prompt is given.
    ConnectionModel model{profile, kCodePageJapanese, doc, user, nullptr, nullptr, sleeper};

    FormModel() { WriteTcpProfile(profile, 9094); }
    // Each call reads the settings again from the profile, so the result shows what Accept left
    // there.
    CommSettings Stored() const {
        CommSettings settings;
        LoadCommSettings(profile, kCodePageJapanese, settings);
        return settings;
    }
};

TEST(ConnectionForm, AFormFaultStoresNothingAndKeepsTheDialogOpen) {
    FormModel m;
    m.profile.WriteText(kCommSection, "TCP IPAddr", L"0.0.0.0");
    const CommSettings before = m.Stored();
    ConnectionForm form = LoadConnectionForm(before);
    form.PcAddress = "192.168.1.20";
    FormField focus = FormField::None;
    EXPECT_EQ(m.model.Accept(ConnectionAction::Tool, form, &focus), ConnectionEnd::StayOpen);
    EXPECT_EQ(focus, FormField::UnitAddress);
    EXPECT_EQ(m.user.shown, std::vector<Shown>{Told(kMsgNoUnitAddress)});
    // The PcAddress typed into the form was not stored, and the profile was never flushed.
    EXPECT_STREQ(m.Stored().PCIPAddr, before.PCIPAddr);
    EXPECT_EQ(m.profile.Flushes(), 0);
}

// OK writes the link settings to the profile once, before any transfer.
TEST(ConnectionForm, OkWritesTheLinkSettingsOnce) {
    FormModel m;
    // Flushing first clears pending writes and counts one flush. A count of 2 after Accept means
    // Accept flushed exactly once.
    m.profile.Flush();
    ConnectionForm form = LoadConnectionForm(m.Stored());
    form.PcAddress = "192.168.1.20";
    EXPECT_EQ(m.model.Accept(ConnectionAction::Tool, form), ConnectionEnd::Ok);
    EXPECT_EQ(m.profile.Flushes(), 2);
    EXPECT_EQ(m.profile.Pending(), 0);
    EXPECT_STREQ(m.Stored().PCIPAddr, "192.168.1.20");
}

// A profile that cannot take the link settings: OK says so once with the
// reason, and the road goes on with the settings held in memory; an OK
// that brings nothing new says nothing again.
TEST(ConnectionForm, LinkSettingsTheProfileCannotTakeAreToldAndStillUsed) {
    // English is set so the reason text built with FormatResText matches what the model produced.
    test::ScopedLanguage english(test::kEnglish);
    FormModel m;
    m.profile.Flush();
    // From here on every flush fails with DiskFull.
    m.profile.FailFlushes(ProfileFault::DiskFull);
    ConnectionForm form = LoadConnectionForm(m.Stored());
    form.PcAddress = "192.168.1.20";
    EXPECT_EQ(m.model.Accept(ConnectionAction::Tool, form), ConnectionEnd::Ok);
    EXPECT_EQ(m.user.shown,
              std::vector<Shown>{Told(kMsgLinkSettingsNotStored, kOkExcl, DetailJoin::BlankLine)});
    EXPECT_EQ(m.user.details.back(), FormatResText(kMsgProfileDiskFull, {L""})) << "the reason";
    EXPECT_GT(m.profile.Pending(), 0) << "nothing was stored";
    EXPECT_STREQ(m.Stored().PCIPAddr, "192.168.1.20") << "the road uses what OK took";

    // The same form accepted again brings no new change, so nothing is shown. The changed
    // PcAddress afterwards is a new failed change and is told once.
    m.user.shown.clear();
    EXPECT_EQ(m.model.Accept(ConnectionAction::Tool, form), ConnectionEnd::Ok);
    EXPECT_TRUE(m.user.shown.empty()) << "told again of what was told already";
    form.PcAddress = "192.168.1.21";
    EXPECT_EQ(m.model.Accept(ConnectionAction::Tool, form), ConnectionEnd::Ok);
    EXPECT_EQ(m.user.shown.size(), 1u) << "a new change that failed is told";
}

// ---- against the simulated unit ----

class ConnectionModelTest : public SentCommandsTest {
protected:
    // SetUp returns early if the base setup failed. By default the unit reports firmware word
    // 0x0250, and each test gets a fresh document.
    void SetUp() override {
        SentCommandsTest::SetUp();
        if (HasFatalFailure())
            return;
        sim->SetDataRegister(kFirmwareVersionWord, 0x0250);
        doc = std::make_unique<CQuorvelDoc>(kCodePageJapanese, clock, userName);
    }

    // Run loads the settings from the profile each time and builds a new model. The form is passed
    // to Accept unchanged, so each run uses the profile's current link settings.
    ConnectionEnd Run(ConnectionAction mode, ProgressSink* progress = nullptr,
                      PasswordPrompt* prompt = nullptr) {
        CommSettings stored;
        LoadCommSettings(profile, kCodePageJapanese, stored);
        ConnectionModel model(profile, kCodePageJapanese, *doc, user, progress, prompt, sleeper);
        return model.Accept(mode, LoadConnectionForm(stored));
    }

    // Only the first kBlocksSize bytes are taken, both from the document's transfer image and from
    // the unit's image, so the two can be compared directly.
    std::vector<uint8_t> DocImage() const {
        auto image = std::make_unique<TransferImage>();
        doc->DocToImage(*image);
        return std::vector<uint8_t>(image->begin(), image->begin() + kBlocksSize);
    }
    std::vector<uint8_t> UnitImage() const {
        const auto image = sim->Image();
        return std::vector<uint8_t>(image.begin(), image.begin() + kBlocksSize);
    }
    // Commands sent that begin with `prefix`.
    size_t Count(const std::string& prefix) const {
        size_t n = 0;
        for (const auto& c : SentCommands())
            n += c.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
    // The session counts as ended when the last command sent was "15B".
    bool SessionEnded() const {
        const auto sent = SentCommands();
        return !sent.empty() && sent.back() == "15B";
    }

    FixedClock clock;
    FixedUser userName;
    std::unique_ptr<CQuorvelDoc> doc;
    ScriptedUser user;
};

class ConnectionReadTest : public ConnectionModelTest {};
class ConnectionWriteTest : public ConnectionModelTest {};

TEST_P(ConnectionReadTest, ReadTakesTheUnitsImageOnlyWhenAllWentWell) {
    struct Case {
        const char* name;
        const char* unitPassword;
        const char* typed; // nullptr: the prompt is cancelled
        bool breaks;       // the unit stops answering during the read
        ConnectionEnd end;
        std::vector<Shown> shown;
    };
    const Case cases[] = {
        {"open unit", "", nullptr, false, ConnectionEnd::Ok, {Told(kMsgReadDone, kOkInfo)}},
        {"right password",
         "secret",
         "secret",
         false,
         ConnectionEnd::Ok,
         {Told(kMsgReadDone, kOkInfo)}},
        {"prompt cancelled", "secret", nullptr, false, ConnectionEnd::Cancel, {}},
        {"wrong password",
         "secret",
         "guess",
         false,
         ConnectionEnd::Cancel,
         {Told(kMsgWrongPassword)}},
        {"unit falls silent",
         "",
         nullptr,
         true,
         ConnectionEnd::Cancel,
         {Told(kMsgReadFailed, kOkExcl, DetailJoin::BlankLine)}},
    };
    // All cases start from the same unit image. Each case makes a new document and resets the
    // simulator's faults, transcript, image and password.
    const std::vector<uint8_t> unitImage = RandomImage(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc = std::make_unique<CQuorvelDoc>(kCodePageJapanese, clock, userName);
        const std::vector<uint8_t> before = DocImage();
        user.shown.clear();
        sim->ClearFaults();
        sim->ClearTranscript();
        sim->SetImage(unitImage);
        sim->SetPassword(c.unitPassword);
        if (c.breaks)
            sim->InjectFault({FaultKind::NoReply, "", 3, -1});
        // Only a unit that falls silent gets the short receive time-out, so that case gives up
        // quickly. The others wait patiently.
        SetProfileReceiveTimeout(c.breaks ? kGiveUpAmongRepliesMs : kPatientMs);
        // A null typed value makes the prompt cancel. Otherwise the prompt answers with that text.
        FakePrompt prompt(c.typed ? c.typed : "", c.typed != nullptr);
        FakeProgress progress;

        EXPECT_EQ(Run(ConnectionAction::Read, &progress, &prompt), c.end);
        // The test waits for the simulator to finish replying, so the checks that follow see its
        // final state.
        ASSERT_TRUE(sim->AwaitRepliesSent(kSimulatorWithin));
        EXPECT_EQ(user.shown, c.shown);
        // The document takes the unit's image only on Ok. In every other case its bytes stay as
        // before.
        EXPECT_EQ(DocImage(), c.end == ConnectionEnd::Ok ? UnitImage() : before);
        // Every wait dialog that was begun was also ended.
        EXPECT_EQ(progress.begins, progress.ends);
        EXPECT_FALSE(sim->LoggedIn());
        if (c.end == ConnectionEnd::Ok) {
            EXPECT_TRUE(SessionEnded());
        }
    }
}

TEST_P(ConnectionReadTest, ACancelledWaitLeavesTheDocumentAndEndsTheSession) {
    sim->SetImage(RandomImage(3));
    const std::vector<uint8_t> before = DocImage();
    // Cancelling at the third pump shows no message and leaves the document unchanged, yet "15B"
    // is still sent.
    FakeProgress progress(3);
    EXPECT_EQ(Run(ConnectionAction::Read, &progress), ConnectionEnd::Cancel);
    EXPECT_TRUE(user.shown.empty());
    EXPECT_EQ(DocImage(), before);
    EXPECT_TRUE(SessionEnded());
}

TEST_P(ConnectionWriteTest, WriteSendsTheStampedTransferImage) {
    sim->SetImage(RandomImage(5));
    // The stamp keeps the year as its last two digits, so 2026 is stored as 26. The hour, 17, is
    // stored three bytes after it.
    clock.now = {2026, 12, 10, 17, 30, 15, 4};
    FakeProgress progress;
    EXPECT_EQ(Run(ConnectionAction::Write, &progress), ConnectionEnd::Ok);
    EXPECT_EQ(user.shown, std::vector<Shown>{Told(kMsgWriteDone, kOkInfo)});
    const WriteStampBlock& stamp = doc->Blocks().writeStamp;
    EXPECT_EQ(stamp.U8(stamp::kTime), 26);
    EXPECT_EQ(stamp.U8(stamp::kTime + 3), 17);
    EXPECT_STREQ(reinterpret_cast<const char*>(stamp.data() + stamp::kUserName), "operator");
    // The unit now holds the document's image, including the stamp just written.
    EXPECT_EQ(UnitImage(), DocImage());
    EXPECT_EQ(progress.messageId, kMsgWritingSettings);
    EXPECT_TRUE(SessionEnded());
}

TEST_P(ConnectionWriteTest, TheUnitsVersionAndModeDecideWhatIsAskedAndWritten) {
    struct Case {
        const char* name;
        // The firmware words read as major and minor in their high and low bytes: 0x021E is 2.30,
        // 0x0228 is 2.40 and 0x0250 is 2.80.
        uint16_t version;
        bool running;
        std::function<void(ImageBlocks&)> edit;
        std::deque<int> answers;
        ConnectionEnd end;
        std::vector<Shown> shown;
        bool written;
    };
    // plainPorts sets both port choices to 0 and both advanced port numbers to 60. With these, a
    // 2.30 unit lacks nothing, as the "nothing it lacks" case shows.
    const auto plainPorts = [](ImageBlocks& b) {
        b.unit.SetU8(unit::kPortChoice, 0);
        b.unit.SetU8(unit::kPortChoice + 1, 0);
        b.portNumbers.SetU8(portnum::kAdvanced1, 60);
        b.portNumbers.SetU8(portnum::kAdvanced2, 60);
    };
    const auto wideFile = [](ImageBlocks& b) { b.files[3].SetU8(file::kWide64, 1); };
    // A refused feature is told and nothing is written, yet the end is still Ok. In a new document
    // the port choice triggers the old-firmware question, and a changed port number asks with its
    // own reason. In RUN mode, No cancels, and Yes writes and leaves the unit out of RUN mode.
    const Case cases[] = {
        {"64-bit on 2.30",
         0x021E,
         false,
         wideFile,
         {},
         ConnectionEnd::Ok,
         {Told(kMsgFirmwareNo64Bit)},
         false},
        {"64-bit on 2.40",
         0x0228,
         false,
         wideFile,
         {},
         ConnectionEnd::Ok,
         {Told(kMsgWriteDone, kOkInfo)},
         true},
        {"clock mode 2 on 2.40",
         0x0228,
         false,
         [](ImageBlocks& b) { b.time.SetU8(timeblk::kMode, 2); },
         {},
         ConnectionEnd::Ok,
         {Told(kMsgFirmwareNoClockMode2)},
         false},
        {"2.30, new document, No",
         0x021E,
         false,
         nullptr,
         {kIdNo},
         ConnectionEnd::Ok,
         {Asked({kMsgOldFirmwareAsk, kMsgOldFirmwarePortChoice})},
         false},
        {"2.30, port numbers changed, Yes",
         0x021E,
         false,
         [&](ImageBlocks& b) {
             plainPorts(b);
             b.portNumbers.SetU8(portnum::kAdvanced2, 61);
         },
         {kIdYes},
         ConnectionEnd::Ok,
         {Asked({kMsgOldFirmwareAsk, kMsgOldFirmwarePortNumbers}), Told(kMsgWriteDone, kOkInfo)},
         true},
        {"2.30, nothing it lacks",
         0x021E,
         false,
         plainPorts,
         {},
         ConnectionEnd::Ok,
         {Told(kMsgWriteDone, kOkInfo)},
         true},
        {"RUN, No",
         0x0250,
         true,
         nullptr,
         {kIdNo},
         ConnectionEnd::Cancel,
         {Asked({kMsgUnitRunsAskProgram})},
         false},
        {"RUN, Yes",
         0x0250,
         true,
         nullptr,
         {kIdYes},
         ConnectionEnd::Ok,
         {Asked({kMsgUnitRunsAskProgram}), Told(kMsgWriteDone, kOkInfo)},
         true},
    };
    const std::vector<uint8_t> unitImage = RandomImage(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc = std::make_unique<CQuorvelDoc>(kCodePageJapanese, clock, userName);
        // The edit is applied to the fresh document's blocks before the run, so the model sees it
        // in the image it writes.
        if (c.edit)
            c.edit(doc->Blocks());
        user.shown.clear();
        user.answers = c.answers;
        sim->ClearTranscript();
        sim->SetImage(unitImage);
        sim->SetRunMode(c.running);
        sim->SetDataRegister(kFirmwareVersionWord, c.version);

        EXPECT_EQ(Run(ConnectionAction::Write), c.end);
        EXPECT_EQ(user.shown, c.shown);
        // A write counts as having happened when at least one "3B" frame was sent.
        EXPECT_EQ(Count("3B") > 0, c.written);
        EXPECT_EQ(UnitImage(), c.written ? DocImage()
                                         : std::vector<uint8_t>(unitImage.begin(),
                                                                unitImage.begin() + kBlocksSize));
        // The unit stays in RUN mode only when it was running and nothing was written.
        EXPECT_EQ(sim->RunMode(), c.running && !c.written);
    }
}

TEST_P(ConnectionWriteTest, AStoppedOrCancelledWriteNeverReportsSuccess) {
    // Early stop: the unit ends the write before all data came.
    sim->InjectFault({FaultKind::EndEarly, "3B", 2, 1});
    EXPECT_EQ(Run(ConnectionAction::Write), ConnectionEnd::Cancel);
    ASSERT_EQ(user.shown,
              std::vector<Shown>{Told(kMsgWriteFailed, kOkExcl, DetailJoin::Parenthesised)});
    // The detail is the comm error text for the send-wait result on TCP and for the
    // serial-timeouts result on other wires. Each result is passed with itself as the code.
    const LinkResult timeout = Tcp() ? kTcpSendWait : kSerialSetTimeouts;
    EXPECT_EQ(user.details.back(), GetCommErrorText(timeout, static_cast<uint32_t>(timeout)));
    EXPECT_TRUE(SessionEnded());

    // Cancelled in the wait dialog: no message at all.
    sim->ClearFaults();
    sim->ClearTranscript();
    user.shown.clear();
    // Cancelling at the second pump shows no message at all, yet the session is still ended.
    FakeProgress progress(2);
    EXPECT_EQ(Run(ConnectionAction::Write, &progress), ConnectionEnd::Cancel);
    EXPECT_TRUE(user.shown.empty());
    EXPECT_TRUE(SessionEnded());
}

// Only a write that succeeded stamps the document: after any failure, or a
// cancel, its bytes and its changed state are as before, so a save records
// no write that did not happen. A cancel after the unit took part of the
// settings says that it may hold part of them; one before says nothing.
TEST_P(ConnectionWriteTest, AWriteThatDidNotSucceedLeavesTheDocumentAsItWas) {
    struct Case {
        const char* name;
        std::vector<unitsim::Fault> faults;
        int cancelAtPump; // 0: never
        const char* unitPassword;
        std::vector<Shown> shown;
        bool partWritten; // the unit holds part of the new settings
    };
    // A refused frame, silence, or an early end after frame 0 leaves the unit holding part of the
    // data. A hang-up at frame 0, a wrong password or a cancel before the first frame leaves it
    // untouched. A cancel at pump 5 comes after three frames.
    const Case cases[] = {
        {"unit ends the write early",
         {{FaultKind::EndEarly, "3B", 2, 1}},
         0,
         "",
         {Told(kMsgWriteFailed, kOkExcl, DetailJoin::Parenthesised)},
         true},
        {"unit refuses a frame",
         {{FaultKind::ErrorFrame, "3B", 1, 1, 0x60}},
         0,
         "",
         {Told(kMsgWriteFailed)},
         true},
        {"unit falls silent",
         {{FaultKind::NoReply, "3B", 1, -1}},
         0,
         "",
         {Told(kMsgWriteFailed)},
         true},
        {"unit hangs up",
         {{FaultKind::Disconnect, "3B", 0, -1}},
         0,
         "",
         {Told(kMsgWriteFailed)},
         false},
        {"wrong password", {}, 0, "secret", {Told(kMsgWrongPassword)}, false},
        {"cancelled before the first frame", {}, 2, "", {}, false},
        {"cancelled after three frames", {}, 5, "", {Told(kMsgWriteCancelledPartly)}, true},
    };
    const std::vector<uint8_t> unitImage = RandomImage(13);
    const std::vector<uint8_t> unitBlocks(unitImage.begin(), unitImage.begin() + kBlocksSize);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc = std::make_unique<CQuorvelDoc>(kCodePageJapanese, clock, userName);
        // A changed byte is saved as the snapshot, so IsUnmodified shows whether the failed write
        // disturbed the document's saved state.
        doc->Blocks().unit.SetU8(2, 0x5A);
        doc->TakeSnapshot(kSnapshotSaved);
        const std::vector<uint8_t> before = DocImage();
        // Minute 59 makes any stamp written into the document differ from before.
        clock.now.minute = 59; // a stamp the document never had
        user.shown.clear();
        sim->ClearFaults();
        sim->SetImage(unitImage);
        sim->SetPassword(c.unitPassword);
        bool silent = false;
        for (const unitsim::Fault& f : c.faults) {
            sim->InjectFault(f);
            // Over the pseudo-terminal a unit that hangs up only falls silent.
            silent = silent || f.kind == FaultKind::NoReply ||
                     (f.kind == FaultKind::Disconnect && !Tcp());
        }
        // Only a unit that goes silent gets the short receive time-out. The others keep the
        // patient one.
        SetProfileReceiveTimeout(silent ? kGiveUpAmongRepliesMs : kPatientMs);
        // "guess" matters only in the case whose unit password is "secret".
        FakePrompt prompt("guess");
        FakeProgress progress(c.cancelAtPump);

        EXPECT_EQ(Run(ConnectionAction::Write, &progress, &prompt), ConnectionEnd::Cancel);
        ASSERT_TRUE(sim->AwaitRepliesSent(kSimulatorWithin));
        EXPECT_EQ(user.shown, c.shown);
        EXPECT_EQ(DocImage(), before);
        EXPECT_TRUE(doc->IsUnmodified());
        // partWritten is compared against the unit's original blocks.
        EXPECT_EQ(UnitImage() != unitBlocks, c.partWritten);
        EXPECT_NE(UnitImage(), before) << "the unit holds the whole new image";
        EXPECT_FALSE(sim->LoggedIn());
    }
}

TEST_P(ConnectionWriteTest, AFailedWriteNamesTheRelayTheUnitSet) {
    // The unit refuses frame 1 with code 0x60 while relay R999F is set. The failure message then
    // names the firmware update.
    sim->InjectFault({FaultKind::ErrorFrame, "3B", 1, 1, 0x60});
    sim->SetContact("R999F", true);
    EXPECT_EQ(Run(ConnectionAction::Write), ConnectionEnd::Cancel);
    EXPECT_EQ(user.shown, std::vector<Shown>{Told(kMsgWriteFirmwareUpdating)});
    // R999F is asked first. Once it answers as set, no "RCS" command is sent for R999E.
    EXPECT_EQ(Count("RCS"), 1u) << "R999E is not asked once R999F answered";
    EXPECT_EQ(Count("RCSR999E"), 0u);
}

TEST_P(ConnectionWriteTest, ABusyUnitIsWaitedFor) {
    // Frame 1 is busy twice. Each busy reply is waited out with one kBusyRetryMs sleep, and the
    // write then succeeds.
    sim->InjectFault({FaultKind::Busy, "3B", 1, 2});
    EXPECT_EQ(Run(ConnectionAction::Write), ConnectionEnd::Ok);
    EXPECT_EQ(user.shown, std::vector<Shown>{Told(kMsgWriteDone, kOkInfo)});
    EXPECT_EQ(UnitImage(), DocImage());
    EXPECT_EQ(sleeper.sleeps, (std::vector<int>{kBusyRetryMs, kBusyRetryMs}));
}

// The read tests run once over TCP and once over the pseudo-terminal. The write tests run over
// every wire and acknowledgement form.
INSTANTIATE_TEST_SUITE_P(Wires, ConnectionReadTest,
                         testing::Values(SimCase(Wire::Tcp), SimCase(Wire::Pty)), WireName);
INSTANTIATE_TEST_SUITE_P(Wires, ConnectionWriteTest, testing::ValuesIn(EveryWireAndAckForm()),
                         WireName);

} // namespace
} // namespace qv::test
