// The whole 131,072-byte settings image read from and written to the unit
// simulator: over TCP on loopback (goal: each within 0.2 s with the large
// frames), and over the simulator's pseudo-terminal paced at a fixed baud
// rate, against the time the characters need on the wire (both directions,
// each character as many bits as the link's line settings give it: 11 for
// the default 8 data bits, odd parity, 1 stop bit; goal: measured / wire <=
// 1.10).
//
//   bench_link [baud] [tcp-runs]      defaults 115200 and 5; baud 0 skips the serial part
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/LinkBench.h"
#include "document/CodePageText.h"
#include "link/UnitComm.h"
#include "platform/ProfileStore.h"
#include "tools/unitsim/UnitSimulator.h"

namespace {

using bench::Clock;
using bench::NoSleep;
using qv::kCommSection;

// The same seed always gives the same bytes; reads use seeds i + 1 and writes i + 100, so a write
// replaces the image with different data and a write that left the old data shows as DATA DIFFER.
std::vector<uint8_t> Image(uint32_t seed) {
    std::mt19937 gen(seed);
    std::vector<uint8_t> image(qv::kBlockImageSize);
    for (auto& b : image)
        b = static_cast<uint8_t>(gen());
    return image;
}

// Characters on the wire in both directions, CRs included.
size_t WireChars(const unitsim::UnitSimulator& sim) {
    // A 10-character frame, for example, counts 11.
    size_t n = 0;
    for (const auto& e : sim.Transcript())
        n += e.frame.size() + 1;
    return n;
}

// One transfer: its elapsed seconds, whether it ended with result 0 and the expected data, and the
// characters the simulator's transcript holds for it.
struct Run {
    double seconds = 0;
    bool ok = false;
    size_t chars = 0;
};

// A new link each call, and the transcript is cleared first, so chars counts this read only; the
// link's construction is outside the timed span.
Run ReadImage(qv::ProfileStore& profile, unitsim::UnitSimulator& sim,
              const std::vector<uint8_t>& expected) {
    NoSleep sleeper;
    qv::CUnitComm link(profile, qv::kCodePageJapanese, nullptr, nullptr, sleeper);
    sim.ClearTranscript();
    std::vector<uint8_t> got;
    const auto start = Clock::now();
    const qv::LinkResult r = link.ReadBlock(qv::kBlockImageSize, got);
    Run run;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Both a zero result and equal bytes are needed, so data changed without an error still counts
    // as a failure.
    run.ok = r == 0 && got == expected;
    run.chars = WireChars(sim);
    if (r != 0)
        std::fprintf(stderr, "read failed: %d (%u)\n", r, link.LastError);
    return run;
}

// As ReadImage, but success is judged by the simulator's image after the write.
Run WriteImage(qv::ProfileStore& profile, unitsim::UnitSimulator& sim,
               const std::vector<uint8_t>& image) {
    NoSleep sleeper;
    qv::CUnitComm link(profile, qv::kCodePageJapanese, nullptr, nullptr, sleeper);
    sim.ClearTranscript();
    const auto start = Clock::now();
    const qv::LinkResult r = link.WriteBlock(image.data());
    Run run;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.ok = r == 0 && sim.Image() == image;
    run.chars = WireChars(sim);
    if (r != 0)
        std::fprintf(stderr, "write failed: %d (%u)\n", r, link.LastError);
    return run;
}

// Best and worst start at 1e9 and 0, so the first run sets both; each run loads a fresh image into
// the simulator so the read compares known data.
void Tcp(int runs) {
    unitsim::UnitSimulator sim;
    const uint16_t port = sim.StartTcp();
    if (!port) {
        std::fprintf(stderr, "simulator: no TCP port\n");
        std::exit(1);
    }
    qv::MemoryProfile profile;
    bench::WriteLoopbackProfile(profile, port);
    std::printf("TCP on loopback, best and worst of %d runs (goal: <= 0.200 s with 2KCmd 1)\n",
                runs);
    // 2KCmd 1 runs first, then 0; the printed goal is the one for 1.
    for (uint32_t cmd2K : {1u, 0u}) {
        profile.WriteNumber(kCommSection, "2KCmd", cmd2K);
        double readBest = 1e9, readWorst = 0, writeBest = 1e9, writeWorst = 0;
        bool ok = true;
        for (int i = 0; i < runs; ++i) {
            const auto image = Image(static_cast<uint32_t>(i + 1));
            sim.SetImage(image);
            const Run rd = ReadImage(profile, sim, image);
            const auto other = Image(static_cast<uint32_t>(i + 100));
            const Run wr = WriteImage(profile, sim, other);
            // One flag for the whole series: a single failing run marks the line DATA DIFFER.
            ok = ok && rd.ok && wr.ok;
            readBest = std::min(readBest, rd.seconds);
            readWorst = std::max(readWorst, rd.seconds);
            writeBest = std::min(writeBest, wr.seconds);
            writeWorst = std::max(writeWorst, wr.seconds);
        }
        std::printf("  2KCmd %u  read  %.3f s .. %.3f s   write %.3f s .. %.3f s   %s\n", cmd2K,
                    readBest, readWorst, writeBest, writeWorst, ok ? "data equal" : "DATA DIFFER");
    }
}

void Serial(int baud) {
    char tmpl[] = "/tmp/qv-bench-XXXXXX";
    // mkdtemp replaces the XXXXXX in tmpl itself, so dir takes the created name from tmpl
    // afterwards.
    if (!::mkdtemp(tmpl)) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    const std::string dir = tmpl;
    const std::string path = dir + "/unit";
    {
        qv::MemoryProfile profile;
        profile.WriteNumber(kCommSection, "CommType", qv::kCommSerial);
        profile.WriteText(kCommSection, "COM Name", std::wstring(path.begin(), path.end()));
        profile.WriteNumber(kCommSection, "COM BaudRate", static_cast<uint32_t>(baud));
        profile.WriteNumber(kCommSection, "2KCmd", 1);
        qv::CommSettings line;
        qv::LoadCommSettings(profile, qv::kCodePageJapanese, line);
        // Taken from the same settings the link loads, e.g. 11 for the default line, so the wire
        // time and the simulator's pace use one figure.
        const double bits = bench::LineBitsPerChar(line);
        // The simulated unit keeps the same pace as the line the link sets up.
        unitsim::UnitSimulator sim;
        if (!sim.StartPty(path, baud, bits)) {
            std::fprintf(stderr, "simulator: no pseudo-terminal\n");
            std::exit(1);
        }
        std::printf("Pseudo-terminal paced at %d baud, %.1f bits a character, 2KCmd 1 "
                    "(goal: measured / wire <= 1.10)\n",
                    baud, bits);
        const auto image = Image(7);
        sim.SetImage(image);
        const Run rd = ReadImage(profile, sim, image);
        // Wire time is bits times characters over baud: 1,000,000 characters at 11 bits and 115200
        // baud take about 95.5 s.
        const double rdWire = bits * static_cast<double>(rd.chars) / baud;
        std::printf("  read   %8zu characters  wire %.3f s  measured %.3f s  ratio %.4f  %s\n",
                    rd.chars, rdWire, rd.seconds, rd.seconds / rdWire,
                    rd.ok ? "data equal" : "DATA DIFFER");
        // Seed 8 gives different bytes from seed 7, so a write that left the old image fails the
        // check.
        const auto other = Image(8);
        const Run wr = WriteImage(profile, sim, other);
        const double wrWire = bits * static_cast<double>(wr.chars) / baud;
        std::printf("  write  %8zu characters  wire %.3f s  measured %.3f s  ratio %.4f  %s\n",
                    wr.chars, wrWire, wr.seconds, wr.seconds / wrWire,
                    wr.ok ? "data equal" : "DATA DIFFER");
    }
    // With the error_code overload a failing removal is ignored instead of throwing.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is no number, which skips the serial part as an explicit 0 or a
    // negative baud does; the run count is at least 1.
    const int baud = argc > 1 ? std::atoi(argv[1]) : 115200;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    Tcp(runs);
    if (baud > 0)
        Serial(baud);
    return 0;
}
