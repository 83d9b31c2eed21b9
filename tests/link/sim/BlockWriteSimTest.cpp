// The block write, one-shot and session form, against the simulated unit
// over both wires and with every form of acknowledgement the unit may use.
#include "SimFixture.h"

namespace qv::test {
namespace {

using namespace link_result;
using unitsim::Fault;
using unitsim::FaultKind;

// Every test below runs once for each wire and acknowledgement form listed at the instantiation at
// the end. The fixture adds nothing of its own to SimLinkTest.
class BlockWriteTest : public SimLinkTest {};

TEST_P(BlockWriteTest, WriteTheImageBackWithLargeAndSmallFrames) {
    // cmd2K is the profile's 2KCmd value, and frames is the number of requests the write should
    // send. In both cases the sum in the comment below comes to 0x20000 bytes, the rangeMax
    // checked later: 129 frames is 1 + 127 + 1, and 4097 is 1 + 4095 + 1.
    struct Case {
        uint32_t cmd2K;
        size_t frames;
    };
    // 1010 + 127 x 1020 + 522; 30 + 4095 x 32 + 2.
    for (const Case c : {Case{1, 129}, Case{0, 4097}}) {
        SCOPED_TRACE(c.cmd2K);
        // 1 picks the large frames and 0 the small ones. The value is written before Link() is
        // called, so the link made below is built with it.
        profile.WriteNumber(kCommSection, "2KCmd", c.cmd2K);
        const auto image = RandomImage(10 + c.cmd2K);
        // The same simulator serves both cases, so its transcript is cleared here. Otherwise
        // Requests() would also count the previous case's frames.
        sim->ClearTranscript();
        FakeProgress progress;
        auto link = Link(&progress);
        ASSERT_EQ(link->WriteBlock(image.data()), kOk) << link->LastError;
        EXPECT_TRUE(sim->Image() == image);
        const auto r = Requests();
        EXPECT_EQ(r.size(), c.frames);
        ASSERT_FALSE(r.empty());
        // Only the first 22 characters are compared. The lead character is '<' for large frames
        // and '%' for small ones, and the rest is the same.
        EXPECT_EQ(r[0].substr(0, 22), std::string(c.cmd2K ? "<" : "%") + "EE#3B000000000001FFFF");
        EXPECT_EQ(progress.messageId, kMsgWritingSettings);
        EXPECT_EQ(progress.rangeMax, 0x20000);
        // The bar moves only by what the unit acknowledged.
        ASSERT_EQ(progress.positions.size(), c.frames + 1);
        EXPECT_EQ(progress.positions.front(), 0);
        EXPECT_EQ(progress.positions[1], c.cmd2K ? 1010 : 30);
        EXPECT_EQ(progress.positions.back(), 0x20000);
        EXPECT_EQ(progress.ends, 1);
        EXPECT_FALSE(link->LinkIsOpen());

        // And read back what was written.
        std::vector<uint8_t> back;
        // The whole image is read back through the same link object after the write has closed it.
        ASSERT_EQ(link->ReadBlock(kBlockImageSize, back), kOk);
        EXPECT_TRUE(back == image);
    }
}

TEST_P(BlockWriteTest, WriteInRunModeIsRefusedByTheUnit) {
    sim->SetRunMode(true);
    auto link = Link();
    const auto image = RandomImage(3);
    // The unit's refusal code, 0x63, is kept in LastError while the call returns kUnitError.
    EXPECT_EQ(link->WriteBlock(image.data()), kUnitError);
    EXPECT_EQ(link->LastError, 0x63u);
}

TEST_P(BlockWriteTest, SessionLoginAndWriteBlock) {
    sim->SetPassword("fw");
    FakePrompt prompt("fw");
    FakeProgress progress;
    auto s = Session(&progress, &prompt);
    EXPECT_EQ(s->SessionLogin(), kOk) << s->LastError;
    // Logging in causes one 1000 ms sleep.
    EXPECT_EQ(sleeper.sleeps, std::vector<int>{1000});
    EXPECT_EQ(prompt.asked, 1);
    EXPECT_TRUE(sim->LoggedIn());
    EXPECT_EQ(progress.begins, 0); // the probe shows no wait dialog

    std::vector<uint8_t> data(3000);
    // i * 7 wraps modulo 256, so the 3000 bytes are not a short repeating run of equal values.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    EXPECT_EQ(s->SessionWriteBlock(data.data(), static_cast<uint32_t>(data.size())), kOk);
    const auto image = sim->Image();
    // Only the first 3000 bytes of the unit's image are compared, since the session write covers
    // just that length.
    EXPECT_TRUE(std::equal(data.begin(), data.end(), image.begin()));
    EXPECT_EQ(progress.messageId, kMsgWritingFirmware);
    EXPECT_EQ(progress.rangeMax, 3000);
    EXPECT_EQ(progress.ends, 1);
    EXPECT_EQ(s->SessionOpen, 1u);

    // An error frame of the session write: the unit's code itself.
    sim->InjectFault(Fault{FaultKind::ErrorFrame, "3B", 1, 1, 0x41});
    // The unit's code comes back as the result read as a signed byte. 0x41 gives 65, and 0x80
    // below gives -128.
    EXPECT_EQ(s->SessionWriteBlock(data.data(), static_cast<uint32_t>(data.size())), 0x41);
    sim->InjectFault(Fault{FaultKind::ErrorFrame, "3B", 0, 1, 0x80});
    EXPECT_EQ(s->SessionWriteBlock(data.data(), static_cast<uint32_t>(data.size())), -128);
    // Busy is not repeated here.
    sim->InjectFault(Fault{FaultKind::Busy, "3B", 0, 1, 0});
    // A busy reply during a session write is not retried. Its 0x81 comes back read as a signed
    // byte, -127.
    EXPECT_EQ(s->SessionWriteBlock(data.data(), static_cast<uint32_t>(data.size())),
              static_cast<int8_t>(0x81));
    // 00 and FF would read as success and as an early end.
    sim->InjectFault(Fault{FaultKind::ErrorFrame, "3B", 0, 1, 0x00});
    EXPECT_EQ(s->SessionWriteBlock(data.data(), static_cast<uint32_t>(data.size())), kUnitError);
    // Code 00 is mapped to kUnitError so it cannot pass for success. 0xFF below is mapped the same
    // way, and each keeps its own value in LastError.
    EXPECT_EQ(s->LastError, 0u);
    sim->InjectFault(Fault{FaultKind::ErrorFrame, "3B", 0, 1, 0xFF});
    EXPECT_EQ(s->SessionWriteBlock(data.data(), static_cast<uint32_t>(data.size())), kUnitError);
    EXPECT_EQ(s->LastError, 0xFFu);
    sim->InjectFault(Fault{FaultKind::EndEarly, "3B", 0, 1, 0});
    EXPECT_EQ(s->SessionWriteBlock(data.data(), static_cast<uint32_t>(data.size())), kEndedEarly);
}

TEST_P(BlockWriteTest, BusyFramesAreSentAgainEveryTwoSeconds) {
    // The Fault numbers here are the frame index (1) and the repeat count (3). r[1] through r[4]
    // are frame 1 sent four times, and r[5] is the next frame. 129 matches the large-frame count
    // of the first test.
    sim->InjectFault(Fault{FaultKind::Busy, "3B", 1, 3, 0});
    const auto image = RandomImage(21);
    FakeProgress progress;
    auto link = Link(&progress);
    ASSERT_EQ(link->WriteBlock(image.data()), kOk) << link->LastError;
    EXPECT_EQ(sleeper.sleeps, std::vector<int>(3, 2000));
    EXPECT_TRUE(sim->Image() == image);
    const auto r = Requests();
    ASSERT_EQ(r.size(), 129u + 3u);
    EXPECT_EQ(r[1], r[2]);
    EXPECT_EQ(r[1], r[3]);
    EXPECT_EQ(r[1], r[4]);
    EXPECT_NE(r[4], r[5]);
}

TEST_P(BlockWriteTest, CancelDuringBusyRepeats) {
    // A count of -1 keeps frame 0 busy without end. FakeProgress(4) cancels at its fourth pump, by
    // which time three requests and three busy waits have happened.
    sim->InjectFault(Fault{FaultKind::Busy, "3B", 0, -1, 0});
    const auto image = RandomImage(22);
    FakeProgress progress(4);
    auto link = Link(&progress);
    EXPECT_EQ(link->WriteBlock(image.data()), kCancelled);
    EXPECT_EQ(Requests().size(), 3u);
    EXPECT_EQ(sleeper.sleeps.size(), 3u);
    EXPECT_EQ(progress.ends, 1);
    EXPECT_FALSE(link->LinkIsOpen());
}

TEST_P(BlockWriteTest, CancelDuringWrite) {
    // The cancel at the fifth pump leaves four frames sent.
    FakeProgress progress(5);
    auto link = Link(&progress);
    const auto image = RandomImage(24);
    EXPECT_EQ(link->WriteBlock(image.data()), kCancelled);
    EXPECT_EQ(Requests().size(), 4u);
    EXPECT_FALSE(link->LinkIsOpen());
}

TEST_P(BlockWriteTest, UnitEndsTheWriteEarly) {
    // The unit ends the write at frame index 2, so frames 0, 1 and 2 were the only requests sent.
    sim->InjectFault(Fault{FaultKind::EndEarly, "3B", 2, 1, 0});
    auto link = Link();
    const auto image = RandomImage(25);
    EXPECT_EQ(link->WriteBlock(image.data()), kEndedEarly);
    EXPECT_EQ(Requests().size(), 3u);
    EXPECT_FALSE(link->LinkIsOpen());
}

TEST_P(BlockWriteTest, ErrorCode00DuringTheWriteIsStillAnError) {
    // Code 00 on frame 1 of the one-shot write is still treated as kUnitError, with 0 kept in
    // LastError.
    sim->InjectFault(Fault{FaultKind::ErrorFrame, "3B", 1, 1, 0x00});
    auto link = Link();
    const auto image = RandomImage(26);
    EXPECT_EQ(link->WriteBlock(image.data()), kUnitError);
    EXPECT_EQ(link->LastError, 0u);
}

// EveryWireAndAckForm supplies the parameters, and WireName names each instance.
INSTANTIATE_TEST_SUITE_P(Wires, BlockWriteTest, ::testing::ValuesIn(EveryWireAndAckForm()),
                         WireName);

} // namespace
} // namespace qv::test
