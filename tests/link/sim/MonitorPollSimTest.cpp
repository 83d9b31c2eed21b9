// The monitor window's poll without its window, against the simulated unit:
// the unit's station bits decide which items of the serial ports show their
// values, also when the unit refuses to read them or does not answer.
#include "SimFixture.h"
#include "online/MonitorModel.h"

#include <optional>

namespace qv::test {
namespace {

using unitsim::Fault;
using unitsim::FaultKind;

class MonitorPollSimTest : public SimLinkTest {};

// The window's session, told before each read how long to wait: station
// reads the unit keeps silent on are given up on soon, and the data read
// after such a failure (over the pseudo-terminal after a quiet line) is
// waited for patiently, as is every other read.
class TimedMonitorLink : public SessionMonitorLink {
public:
    TimedMonitorLink(CUnitSession& session, bool silentStations, bool tcp)
        : SessionMonitorLink(session), session_(session), silentStations_(silentStations),
          tcp_(tcp) {}
    LinkResult ReadContactWords(int first, uint16_t (&words)[16]) override {
        SetReceiveTimeout(session_, silentStations_ ? kGiveUpMs : kPatientMs);
        outOfStep_ = silentStations_ && !tcp_;
        return SessionMonitorLink::ReadContactWords(first, words);
    }
    LinkResult ReadDataWords(int first, int count, uint16_t* words) override {
        std::optional<QuietLineThenPatient> quietFirst;
        if (outOfStep_)
            quietFirst.emplace(session_);
        else
            SetReceiveTimeout(session_, kPatientMs);
        outOfStep_ = false;
        return SessionMonitorLink::ReadDataWords(first, count, words);
    }

private:
    CUnitSession& session_;
    bool silentStations_, tcp_;
    bool outOfStep_ = false;
};

TEST_P(MonitorPollSimTest, StationBitsOfTheUnitDecideWhatShows) {
    // File 1: device 1 on the unit itself, device 2 at station 3 of port 1,
    // device 3 at station 17 of port 2; each reads two words.
    auto blocks = std::make_unique<ImageBlocks>();
    const struct { int port, station; } devices[] = {{0, 0}, {1, 3}, {2, 17}};
    for (size_t i = 0; i < 3; ++i) {
        DeviceRecord& r = blocks->devices[i];
        r.SetU8(dev::kFile, 1);
        r.SetU16(dev::kNumber, static_cast<uint16_t>(i + 1));
        r.SetU8(dev::kIsRegister, 1);
        r.SetU8(dev::kDataType, kTypeU32);
        r.SetU8(dev::kPort, static_cast<uint8_t>(devices[i].port));
        r.SetU8(dev::kStation, static_cast<uint8_t>(devices[i].station));
    }
    sim->SetDataRegister(0, 11);
    sim->SetDataRegister(2, 22);
    sim->SetDataRegister(4, 33);
    sim->SetContact("R0003", true); // station 3 of port 1; station 17 of port 2 (R0021) is off

    struct Case {
        const char* name;
        std::optional<Fault> stationReads; // for both reads
        std::vector<std::wstring> values;
    };
    const Case cases[] = {
        {"as the unit has them", std::nullopt, {L"11", L"22", L"---"}},
        {"refused: every station",
         Fault{FaultKind::ErrorFrame, "RCC", 0, 2, 0x60},
         {L"11", L"22", L"33"}},
        {"not answered: no station",
         Fault{FaultKind::NoReply, "RCC", 0, 2, 0},
         {L"11", L"---", L"---"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim->ClearFaults();
        if (c.stationReads)
            sim->InjectFault(*c.stationReads);
        auto session = Session();
        const bool silent = c.stationReads && c.stationReads->kind == FaultKind::NoReply;
        TimedMonitorLink link(*session, silent, Tcp());
        MonitorModel model(blocks->files, kCodePageJapanese);
        model.FillGroup(0, *blocks);
        model.Poll(link);
        std::vector<std::wstring> values;
        for (const MonitorRow& row : model.Rows())
            values.push_back(row.cells[kMonitorValueColumn]);
        EXPECT_EQ(values, c.values);
        ASSERT_TRUE(sim->AwaitFaultsUsed(kSimulatorWithin));
    }
}

INSTANTIATE_TEST_SUITE_P(Wires, MonitorPollSimTest, ::testing::Values(Wire::Tcp, Wire::Pty),
                         WireName);

} // namespace
} // namespace qv::test
