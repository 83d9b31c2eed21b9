// The link against the in-process unit simulator, over TCP on loopback or
// over the simulator's pseudo-terminal (reached through a symlink in a
// temporary folder of the test's own).
#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "LinkFakes.h"
#include "document/CodePageText.h"
#include "link/UnitComm.h"
#include "link/UnitSession.h"
#include "link/WaitSlices.h"
#include "platform/ProfileStore.h"
#include "tools/unitsim/UnitSimulator.h"

namespace qv::test {

enum class Wire { Tcp, Pty };

// What a test runs against: the wire, and the form in which the unit
// acknowledges the frames of a chunked request.
struct SimCase {
    SimCase(Wire w, unitsim::AckForm a = unitsim::AckForm::Echo) : wire(w), ack(a) {}
    Wire wire;
    unitsim::AckForm ack;
};

inline const char* AckFormName(unitsim::AckForm form) {
    switch (form) {
    case unitsim::AckForm::Echo:
        return "EchoAck";
    case unitsim::AckForm::Mark:
        return "MarkAck";
    case unitsim::AckForm::Bare:
        return "BareAck";
    }
    return "?";
}

inline void PrintTo(const SimCase& c, std::ostream* os) {
    *os << (c.wire == Wire::Tcp ? "Tcp" : "Pty") << ", " << AckFormName(c.ack);
}

// "Tcp", "Pty"; with another acknowledgement than the echo "Tcp_BareAck".
inline std::string WireName(const ::testing::TestParamInfo<SimCase>& info) {
    std::string name = info.param.wire == Wire::Tcp ? "Tcp" : "Pty";
    if (info.param.ack != unitsim::AckForm::Echo)
        name = name + "_" + AckFormName(info.param.ack);
    return name;
}

// Both wires with every form of acknowledgement, for the tests of the
// chunked requests.
inline std::vector<SimCase> EveryWireAndAckForm() {
    std::vector<SimCase> cases;
    for (Wire w : {Wire::Tcp, Wire::Pty})
        for (auto a : {unitsim::AckForm::Echo, unitsim::AckForm::Mark, unitsim::AckForm::Bare})
            cases.emplace_back(w, a);
    return cases;
}

// How long the link waits for each next byte of a reply here: far longer
// than a loaded machine keeps the simulator's thread, or the kernel's
// pseudo-terminal worker, from the processor, so no outcome hangs on the
// machine's speed. Only a wait that is meant to get nothing is shorter.
constexpr uint16_t kPatientMs = 30000;
// The receive time-out of a wait that is meant to end without a reply: a
// unit that keeps silent, a reply the simulator holds until the link has
// given up, a quiet line after a failure. No reply a case needs is waited
// for under it.
constexpr uint16_t kGiveUpMs = 200;
// The receive time-out of a road a model runs whole, where the unit answers
// some requests and then falls silent, and nothing in between can tell the
// link which wait gets nothing: it gives up on the silence after this, and
// the answers before it come well within it (a loaded machine keeps them
// back by tenths of a second at most).
constexpr uint16_t kGiveUpAmongRepliesMs = 2000;
// How long a test waits for the simulator to have done something (used a
// fault, held or written a reply); it ends as soon as it has.
constexpr std::chrono::milliseconds kSimulatorWithin{60000};

// The sleeper of the link's waits between polls and retries: records, and
// lets a test act on the link's thread before the next request.
class HookedSleeper : public FakeSleeper {
public:
    void SleepMs(int ms) override {
        FakeSleeper::SleepMs(ms);
        if (afterSleep)
            afterSleep();
    }
    std::function<void()> afterSleep;
};

// The receive time-out a link object uses from now on.
inline void SetReceiveTimeout(CUnitComm& link, uint16_t ms) {
    link.CommSettings.TcpRecvTimeout = link.CommSettings.ComRecvTimeout = ms;
}

// The exchange after a failure over the pseudo-terminal first waits for a
// quiet line: a receive time-out without a byte. While this lives, that wait
// gives up after kGiveUpMs and the reply after it is waited for kPatientMs;
// the link is told on its own thread, by the pump its waits run while the
// line is quiet.
class QuietLineThenPatient {
public:
    explicit QuietLineThenPatient(CUnitComm& link)
        : pump_([&link] { SetReceiveTimeout(link, kPatientMs); }) {
        SetReceiveTimeout(link, kGiveUpMs);
    }

private:
    WaitPump pump_;
};

class SimLinkTest : public ::testing::TestWithParam<SimCase> {
protected:
    void SetUp() override {
        sim = std::make_unique<unitsim::UnitSimulator>();
        sim->SetAckForm(GetParam().ack);
        if (GetParam().wire == Wire::Tcp) {
            const uint16_t port = sim->StartTcp();
            ASSERT_NE(port, 0);
            WriteTcpProfile(profile, port, kPatientMs);
        } else {
            char tmpl[] = "/tmp/qv-link-XXXXXX";
            ASSERT_NE(::mkdtemp(tmpl), nullptr);
            dir = tmpl;
            const std::string path = dir + "/unit";
            ASSERT_TRUE(sim->StartPty(path));
            WriteSerialProfile(profile, path, kPatientMs);
        }
        sim->SetRunMode(false);
    }
    void TearDown() override {
        sim.reset();
        if (!dir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    }

    bool Tcp() const { return GetParam().wire == Wire::Tcp; }
    // The receive time-out of the links made, or loading their settings,
    // from now on.
    void SetProfileReceiveTimeout(uint16_t ms) {
        profile.WriteNumber(kCommSection, Tcp() ? "TCP RecvTimeout" : "COM RecvTimeout", ms);
    }
    // Once the link has given up on a unit that kept silent or held its
    // reply: the unit has taken the request (so clearing its fault cannot
    // make it answer after all), and a reply it held is let go and written
    // whole, so whatever the link reads next came after its failure.
    void AfterTheLinkGaveUp() {
        ASSERT_TRUE(sim->AwaitFaultsUsed(kSimulatorWithin)) << "the unit never took the request";
        sim->ReleaseHeldReplies();
        ASSERT_TRUE(sim->AwaitRepliesSent(kSimulatorWithin)) << "the held reply was not written";
    }
    LinkResult TimeoutCode() const {
        return Tcp() ? link_result::kTcpRecvWait : link_result::kSerialRecv;
    }

    std::unique_ptr<CUnitComm> Link(ProgressSink* progress = nullptr,
                                    PasswordPrompt* prompt = nullptr) {
        return std::make_unique<CUnitComm>(profile, kCodePageJapanese, progress, prompt, sleeper);
    }
    std::unique_ptr<CUnitSession> Session(ProgressSink* progress = nullptr,
                                          PasswordPrompt* prompt = nullptr) {
        return std::make_unique<CUnitSession>(profile, kCodePageJapanese, progress, prompt,
                                              sleeper);
    }

    // The requests the unit received, without their CR.
    std::vector<std::string> Requests() const {
        std::vector<std::string> out;
        for (const auto& e : sim->Transcript())
            if (!e.fromUnit)
                out.push_back(e.frame);
        return out;
    }
    size_t CountRequests(const std::string& prefix) const {
        size_t n = 0;
        for (const auto& r : Requests())
            n += r.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

    static std::vector<uint8_t> RandomImage(uint32_t seed) {
        std::mt19937 gen(seed);
        std::vector<uint8_t> image(kBlockImageSize);
        for (auto& b : image)
            b = static_cast<uint8_t>(gen());
        return image;
    }

    MemoryProfile profile;
    HookedSleeper sleeper;
    std::unique_ptr<unitsim::UnitSimulator> sim;
    std::string dir;
};

// A request as sent: text, check code (no CR).
inline std::string Sent(std::string text, bool more = false) {
    FinishFrame(text, more);
    text.pop_back();
    return text;
}

} // namespace qv::test
