// The unit search against the simulator's search responder. It broadcasts,
// so this program runs only inside the network namespaces that
// tests/link/in_private_netns.sh makes for it: its own with loopback, qv0
// (10.77.0.1, 10.77.0.3) and qv2 (10.78.0.1), the units' behind qv0's veth
// pair with qv1 (10.77.0.2), another behind qv2 with qv3 (10.78.0.2),
// nothing else. Anywhere else it refuses to start and reports itself skipped.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "document/CodePageText.h"
#include "link/UnitComm.h"
#include "link/UnitSearch.h"
#include "platform/ProfileStore.h"
#include "tests/TestPaths.h"
#include "tests/link/LinkFakes.h"
#include "tests/link/UnitNetns.h"
#include "tools/unitsim/SimUdp.h"
#include "tools/unitsim/UnitSimulator.h"

namespace qv::test {
namespace {

using namespace link_result;
using unitsim::SearchUnit;

// The search's waits pass on a clock of our own that moves only while
// nothing is on its way: before each step it waits, in real time, until
// `settled` holds (every request answered, every datagram sent to the
// program read by it). So the 8-second window passes at once, and what the
// search finds never depends on how fast or loaded the machine is. The
// waits are bounded: 30 seconds over the clock's life, then a failure.
class WireClock : public Sleeper, public TickSource {
public:
    void SleepMs(int ms) override {
        AwaitSettled();
        now += ms;
    }
    int64_t NowMs() override { return now; }

    // False, once, with a failure, when `settled` did not come in time.
    bool AwaitSettled() {
        if (!settled || gaveUp_)
            return !gaveUp_;
        const auto start = std::chrono::steady_clock::now();
        while (!settled()) {
            if (waited_ + (std::chrono::steady_clock::now() - start) > kBudget) {
                gaveUp_ = true;
                ADD_FAILURE() << "what the search waits for did not come";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        waited_ += std::chrono::steady_clock::now() - start;
        return true;
    }

    std::function<bool()> settled;
    int64_t now = 0;

private:
    static constexpr std::chrono::seconds kBudget{30};
    std::chrono::steady_clock::duration waited_{};
    bool gaveUp_ = false;
};

using SearchProgress = test::FakeProgress;

// Whether a datagram waits on the search's socket: the search reads it
// before its clock matters again.
bool DatagramWaiting(const CUnitComm& link) {
    pollfd socket{link.Udp().Handle(), POLLIN, 0};
    return link.Udp().IsOpen() && ::poll(&socket, 1, 0) > 0;
}

SearchUnit Unit(uint8_t macTail, const std::string& name) {
    SearchUnit u;
    u.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, macTail};
    u.ip = 0x0A4D0000u | macTail; // 10.77.0.x
    u.name = name;
    return u;
}

class UnitSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim = std::make_unique<unitsim::UnitSimulator>();
        uint16_t port = 0;
        ASSERT_TRUE(InUnitNetns([&] { port = sim->StartUdp("0.0.0.0", kSearchPort); }));
        ASSERT_EQ(port, kSearchPort);
        clock.settled = [this] { return Settled(); };
    }

    LinkResult Search() {
        // Whatever earlier searches asked is answered before this one listens.
        clock.settled = [this] { return sim->SearchRequestCount() == requestsSent; };
        clock.AwaitSettled();
        clock.settled = [this] { return Settled(); };
        repliesBefore = sim->SearchRepliesSent();
        extraSent = 0;
        link = std::make_unique<CUnitComm>(profile, kCodePageJapanese, &progress, nullptr, clock);
        link->UdpPort = udpPort;
        const LinkResult r = SearchUnits(units, *link, "Searching for units", count, clock);
        lastError = link->LastError;
        if (progress.begins > 0 && unitsHear) // the request went out
            ++requestsSent;
        return r;
    }

    // Nothing on its way: the units answered this search's request, and the
    // program has its own request's echo, every reply the units sent and
    // whatever else was sent to it (read, or waiting to be read).
    bool Settled() {
        if (unitsHear && sim->SearchRequestCount() != requestsSent + 1)
            return false;
        if (DatagramWaiting(*link))
            return true;
        const size_t sent = 1 + static_cast<size_t>(sim->SearchRepliesSent() - repliesBefore) +
                            static_cast<size_t>(extraSent);
        return link->Udp().DatagramsRead() >= sent;
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& u : units)
            names.push_back(u.Name);
        return names;
    }

    MemoryProfile profile;
    WireClock clock;
    SearchProgress progress;
    uint16_t udpPort = kSearchPort;
    std::unique_ptr<unitsim::UnitSimulator> sim;
    std::unique_ptr<CUnitComm> link;
    std::vector<UnitData> units;
    int count = -1;
    uint32_t lastError = 0;
    bool unitsHear = true; // the request reaches the simulator
    int requestsSent = 0;  // the requests that reached it so far
    int repliesBefore = 0; // what it had sent when this search began
    int extraSent = 0;     // datagrams sent to the program by the test itself
};

TEST_F(UnitSearchTest, EveryUnitOnceWithItsRecord) {
    SearchUnit a = Unit(0x21, "UNIT-A");
    a.versionMajor = 2;
    a.versionMinor = 0x1E;
    a.tcpPort = 0x2386;
    a.run = 1;
    a.onOff = 1;
    a.trailer = {1, 2, 3, 4};
    SearchUnit b = Unit(0x22, "\x83\x8D\x83\x4F\x95\x5C"); // code page 932 bytes
    b.copies = 2;                                          // its reply comes twice
    b.run = 0;
    b.onOff = 0;
    b.tcpPort = 9095;
    SearchUnit c = Unit(0x23, "UNIT-C");
    c.mark = 0x00; // a reply without status
    sim->AddSearchUnit(a);
    sim->AddSearchUnit(b);
    sim->AddSearchUnit(c);

    EXPECT_EQ(Search(), kSearchStatusNoMark); // the last reply's
    EXPECT_EQ(sim->SearchRequestCount(), 1);
    ASSERT_EQ(count, 3);
    ASSERT_EQ(units.size(), 3u);
    EXPECT_STREQ(units[0].Name, "UNIT-A");
    EXPECT_STREQ(units[1].Name, "\x83\x8D\x83\x4F\x95\x5C");
    EXPECT_STREQ(units[2].Name, "UNIT-C");

    const UnitData& r = units[0];
    EXPECT_EQ(r.OnOffFlag, 1);
    EXPECT_STREQ(r.IPAddress, "10.77.0.33");
    EXPECT_STREQ(r.SubnetMask, "255.255.255.0");
    EXPECT_STREQ(r.Gateway, "192.168.1.1");
    EXPECT_STREQ(r.MacAddress, "00:1A:2B:3C:4D:21");
    EXPECT_EQ(r.VersionMajor, 2);
    EXPECT_EQ(r.VersionMinor, 0x1E);
    EXPECT_EQ(r.TcpPort, 9094u);
    EXPECT_EQ(r.RunFlag, 1);
    EXPECT_EQ(r.ModelCode, kSearchModelCode);
    EXPECT_EQ(r.NameLength, 6);
    EXPECT_EQ(r.Trailer0, 1);
    EXPECT_EQ(r.Trailer1, 2);
    EXPECT_EQ(r.Trailer2, 3);
    EXPECT_EQ(r.Trailer3, 4);
    EXPECT_EQ(units[1].OnOffFlag, 0);
    EXPECT_EQ(units[1].RunFlag, 0);
    EXPECT_EQ(units[1].TcpPort, 9095u);
    EXPECT_EQ(units[1].NameLength, 6);

    // The wait dialog: the caller's text over 80 steps, up once and down once.
    EXPECT_EQ(progress.begins, 1);
    EXPECT_EQ(progress.ends, 1);
    EXPECT_EQ(progress.text, "Searching for units");
    EXPECT_EQ(progress.rangeMax, kSearchProgressSteps);
    EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end()));
    EXPECT_EQ(progress.positions.back(), kSearchProgressSteps);
}

// What came in, in order, decides the result and the list.
TEST_F(UnitSearchTest, StatusAndListByWhatCameIn) {
    SearchUnit withStatus3 = Unit(0x31, "S3");
    withStatus3.status = 3;
    SearchUnit foreign = Unit(0x32, "OTHER");
    foreign.model = 0x2B;
    foreign.status = 7;
    SearchUnit second = Unit(0x31, "SECOND"); // the MAC of withStatus3
    second.status = 9;
    std::vector<uint8_t> echo = unitsim::SearchReplyDatagram(Unit(0x33, "ECHO"));
    echo[1] = kSearchEcho; // a record behind an echo's mark is still an echo

    struct Case {
        const char* what;
        std::vector<SearchUnit> replies;
        std::vector<std::vector<uint8_t>> datagrams; // after the replies
        LinkResult result;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"a status of 3 with 0xC0", {withStatus3}, {}, 3, {"S3"}},
        {"a foreign model: dropped, its status kept", {withStatus3, foreign}, {}, 7, {"S3"}},
        {"a second reply of a MAC: the first kept", {withStatus3, second}, {}, 9, {"S3"}},
        {"a datagram that is no reply",
         {withStatus3},
         {{0x12, 0x34, 0x56}},
         kSearchNotAReply,
         {"S3"}},
        {"an echo changes nothing", {withStatus3}, {echo}, 3, {"S3"}},
        {"only an echo", {}, {echo}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim->ClearSearchUnits();
        for (const auto& u : c.replies)
            sim->AddSearchUnit(u);
        for (const auto& d : c.datagrams)
            sim->AddSearchDatagram(d);
        progress = SearchProgress();
        EXPECT_EQ(Search(), c.result);
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(count, static_cast<int>(c.names.size()));
    }
}

TEST_F(UnitSearchTest, NoUnitGivesNothingAfterTheWholeWindow) {
    // Our own broadcast comes back as an echo; nothing else comes.
    EXPECT_EQ(Search(), 0);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(units.empty());
    EXPECT_EQ(sim->SearchRequestCount(), 1);
    // A poll every 100 ms until 8 s have passed: about 80 of them.
    EXPECT_GE(clock.now, kSearchWindowMs);
    EXPECT_GE(progress.pumps, 80);
    EXPECT_LE(progress.pumps, 82);
    EXPECT_EQ(progress.positions.back(), kSearchProgressSteps);
    EXPECT_EQ(progress.ends, 1);
}

TEST_F(UnitSearchTest, CancelKeepsTheUnitsFoundSoFar) {
    for (uint8_t tail : {0x41, 0x42, 0x43})
        sim->AddSearchUnit(Unit(tail, "U" + std::to_string(tail)));
    progress.onPump = [this] { return units.size() >= 2; };
    EXPECT_EQ(Search(), kCancelled);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_STREQ(units[1].MacAddress, "00:1A:2B:3C:4D:42");
    EXPECT_EQ(progress.ends, 1);
    EXPECT_LT(clock.now, kSearchWindowMs);
}

// A search that cannot run says so; it never looks like a LAN without units.
TEST_F(UnitSearchTest, SocketFailuresAreFailures) {
    sim->AddSearchUnit(Unit(0x51, "THERE"));
    struct Case {
        const char* what;
        const wchar_t* pcAddress;
        uint16_t port;
        bool closeAtFirstPoll;
        LinkResult result;
        uint32_t lastError;
        bool progressShown;
    };
    const Case cases[] = {
        {"bind to an address of no adapter", L"10.77.0.9", kSearchPort, false, kSocketBind,
         EADDRNOTAVAIL, false},
        {"bind to no address", L"10.77.0", kSearchPort, false, kSocketBind, EINVAL, false},
        {"broadcast refused (port 0)", L"", 0, false, kUdpSend, EINVAL, false},
        {"receive fails", L"", kSearchPort, true, kUdpRecv, EBADF, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        profile.WriteText(kCommSection, "PCIPAddr", c.pcAddress);
        udpPort = c.port;
        progress = SearchProgress();
        if (c.closeAtFirstPoll)
            progress.onPump = [this] {
                link->CloseUdp();
                return false;
            };
        const int before = sim->SearchRequestCount();
        EXPECT_EQ(Search(), c.result);
        EXPECT_EQ(lastError, c.lastError);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(progress.begins, c.progressShown ? 1 : 0);
        EXPECT_EQ(progress.ends, progress.begins);
        if (!c.progressShown) {
            EXPECT_EQ(sim->SearchRequestCount(), before); // nothing went out
        }
    }
}

// However a unit answers, and whether or not the PC address is set, every
// unit is listed once.
TEST_F(UnitSearchTest, EveryReplyReadingWithAndWithoutThePcAddress) {
    for (uint8_t tail : {0x61, 0x62, 0x63})
        sim->AddSearchUnit(Unit(tail, "U" + std::to_string(tail)));
    for (const unitsim::SearchReplyTo reading : unitsim::kSearchReplyReadings) {
        for (const char* pcAddress : {"", "10.77.0.1", "10.77.0.3"}) {
            SCOPED_TRACE(std::string(unitsim::SearchReplyName(reading)) + ", PC address '" +
                         pcAddress + "'");
            sim->SetSearchReplyTo(reading);
            profile.WriteText(kCommSection, "PCIPAddr",
                              std::wstring(pcAddress, pcAddress + std::strlen(pcAddress)));
            progress = SearchProgress();
            EXPECT_EQ(Search(), 0);
            EXPECT_EQ(Names(), (std::vector<std::string>{"U97", "U98", "U99"}));
            EXPECT_EQ(count, 3);
        }
    }
}

// The request goes out from port 9090, and from the PC address when it is
// set, also where its adapter has another address first.
TEST_F(UnitSearchTest, TheRequestGoesFromThePcAddressAndPort) {
    for (const auto& [pcAddress, from] :
         {std::pair{L"", "10.77.0.1:9090"}, std::pair{L"10.77.0.3", "10.77.0.3:9090"}}) {
        SCOPED_TRACE(from);
        profile.WriteText(kCommSection, "PCIPAddr", pcAddress);
        EXPECT_EQ(Search(), 0);
        EXPECT_EQ(sim->SearchRequestFrom(), from);
    }
}

// A socket of the namespace `from` names (Here, Units, Other) that may
// broadcast; -1 when it cannot be had.
enum From { Here, Units, Other };
int SendingSocket(From from) {
    int fd = -1;
    auto make = [&] { fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0); };
    if (from == Here)
        make();
    else if (!(from == Units ? InUnitNetns(make) : InOtherNetns(make)))
        return -1;
    const int one = 1;
    if (fd >= 0)
        ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    return fd;
}

bool SendTo(int fd, const char* to, const void* data, size_t size) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(kSearchPort);
    return ::inet_pton(AF_INET, to, &addr.sin_addr) == 1 &&
           ::sendto(fd, data, size, 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr) ==
               static_cast<ssize_t>(size);
}

// The search with the units behind qv0 and another unit behind the second
// adapter qv2, which answers to the PC address, to every adapter of its
// network and to its network's broadcast address: with the PC address set,
// only what came in on that address's adapter is listed, even a reply sent
// to the PC address itself; without it, everything.
TEST_F(UnitSearchTest, OnlyTheChosenAdaptersUnitsWithThePcAddress) {
    sim->AddSearchUnit(Unit(0x71, "HERE"));
    const char* const otherSends[] = {"10.77.0.1", "10.77.0.3", "10.78.0.1", "10.78.0.255",
                                      "255.255.255.255"};
    const int other = SendingSocket(Other);
    ASSERT_GE(other, 0);
    struct Case {
        const wchar_t* pcAddress;
        bool unitsHear; // the request goes out on qv0
        std::set<std::string> names;
    };
    const Case cases[] = {
        {L"",
         true,
         {"HERE", "TO 10.77.0.1", "TO 10.77.0.3", "TO 10.78.0.1", "TO 10.78.0.255",
          "TO 255.255.255.255"}},
        {L"10.77.0.1", true, {"HERE"}},
        {L"10.77.0.3", true, {"HERE"}},
        {L"10.78.0.1", false, {"TO 10.78.0.1", "TO 10.78.0.255", "TO 255.255.255.255"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pcAddress, c.pcAddress + std::wcslen(c.pcAddress)));
        profile.WriteText(kCommSection, "PCIPAddr", c.pcAddress);
        unitsHear = c.unitsHear;
        progress = SearchProgress();
        // The other unit answers once the request is out and the socket listens.
        progress.onPump = [&, answered = false]() mutable {
            for (uint8_t i = 0; !answered && i < std::size(otherSends); ++i) {
                SearchUnit u =
                    Unit(static_cast<uint8_t>(0x80 + i), "TO " + std::string(otherSends[i]));
                u.ip = 0x0A4E0002u; // 10.78.0.2
                const std::vector<uint8_t> reply = unitsim::SearchReplyDatagram(u);
                EXPECT_TRUE(SendTo(other, otherSends[i], reply.data(), reply.size()))
                    << otherSends[i] << ": " << std::strerror(errno);
                ++extraSent;
            }
            answered = true;
            return false;
        };
        EXPECT_EQ(Search(), 0);
        const std::vector<std::string> names = Names();
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), c.names);
        EXPECT_EQ(count, static_cast<int>(c.names.size()));
    }
    ::close(other);
}

// A unit on this PC answers to the PC address over loopback, where the
// kernel tells the reply's adapter as loopback (a sender tied to it makes
// every kernel say so): with the PC address set, it is listed all the same.
TEST_F(UnitSearchTest, AUnitOnThisPcAnsweringOverLoopbackIsListed) {
    const int here = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(here, 0);
    ASSERT_EQ(::setsockopt(here, SOL_SOCKET, SO_BINDTODEVICE, "lo", 3), 0) << std::strerror(errno);
    profile.WriteText(kCommSection, "PCIPAddr", L"10.77.0.1");
    progress.onPump = [&, answered = false]() mutable {
        if (!answered) {
            SearchUnit u = Unit(0x91, "THIS PC");
            u.ip = 0x0A4D0001u; // 10.77.0.1
            const std::vector<uint8_t> reply = unitsim::SearchReplyDatagram(u);
            EXPECT_TRUE(SendTo(here, "10.77.0.1", reply.data(), reply.size()))
                << std::strerror(errno);
            ++extraSent;
            answered = true;
        }
        return false;
    };
    EXPECT_EQ(Search(), 0);
    EXPECT_EQ(Names(), std::vector<std::string>{"THIS PC"});
    EXPECT_EQ(count, 1);
    ::close(here);
}

// What the search socket takes in: with the PC address, what arrives on its
// adapter for that address or as a broadcast there (the program's own
// request among them, as an echo), and what this machine sends to that
// address; without it, everything sent to port 9090.
TEST(UdpOpen, WhatTheSearchSocketHears) {
    // Each datagram carries its destination and where it came from as its text.
    struct Send {
        From from; // Here: over loopback; Units: across qv0's veth; Other: across qv2's
        const char* to;
    };
    const Send sends[] = {
        {Here, "127.0.0.1"},    {Here, "127.255.255.255"}, {Here, "10.77.0.1"},
        {Units, "10.77.0.1"},   {Units, "10.77.0.3"},      {Units, "255.255.255.255"},
        {Units, "10.77.0.255"}, {Other, "10.77.0.1"},      {Other, "255.255.255.255"},
        {Other, "10.78.0.255"},
    };
    const char* const fromName[] = {"here", "units", "other"};
    auto text = [&](const Send& send) {
        return std::string(send.to) + " from " + fromName[send.from];
    };
    std::set<std::string> everything;
    for (const auto& send : sends)
        everything.insert(text(send));
    struct Case {
        const wchar_t* pcAddress;
        std::set<std::string> heard;
    };
    const Case cases[] = {
        {L"", everything},
        {L"10.77.0.1",
         {"10.77.0.1 from here", "10.77.0.1 from units", "255.255.255.255 from units",
          "10.77.0.255 from units"}},
    };
    const int socketOf[] = {SendingSocket(Here), SendingSocket(Units), SendingSocket(Other)};
    for (int fd : socketOf)
        ASSERT_GE(fd, 0);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.heard.size());
        MemoryProfile profile;
        profile.WriteText(kCommSection, "PCIPAddr", c.pcAddress);
        WireClock clock;
        CUnitComm link(profile, kCodePageJapanese, nullptr, nullptr, clock);
        ASSERT_EQ(link.OpenUdp(), kOk) << link.LastError;
        link.UdpPort = kSearchPort;
        ASSERT_EQ(link.BroadcastUdp(kSearchRequest), kOk) << link.LastError;
        for (const auto& send : sends) {
            const std::string t = text(send);
            ASSERT_TRUE(SendTo(socketOf[send.from], send.to, t.data(), t.size()))
                << t << ": " << std::strerror(errno);
        }
        // Every datagram reaches the socket, the echo of the request too;
        // what it passes over is read all the same.
        std::set<std::string> heard;
        bool echo = false;
        const std::string request(std::begin(kSearchRequest), std::end(kSearchRequest));
        clock.settled = [&] {
            uint8_t buffer[kUdpReceiveSize] = {};
            int length = 0;
            link.RecvUdp(buffer, length);
            EXPECT_GE(length, 0);
            if (length > 0) {
                const std::string got(reinterpret_cast<char*>(buffer), static_cast<size_t>(length));
                if (got == request)
                    echo = true;
                else
                    EXPECT_TRUE(heard.insert(got).second) << got << " came twice";
            }
            return link.Udp().DatagramsRead() == 1 + std::size(sends);
        };
        EXPECT_TRUE(clock.AwaitSettled());
        EXPECT_TRUE(echo);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(link.CloseUdp(), kOk);
    }
    for (int fd : socketOf)
        ::close(fd);
}

// The simulator program's --search option answers as the unit it plays:
// 127.0.0.1 with its TCP port; here by broadcast to port 9090.
TEST(UnitsimProgram, SearchOptionAnswersWithItsTcpPort) {
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        InUnitNetns([] {
            ::execl(test::kUnitsimProgram, test::kUnitsimProgram, "--tcp", "0", "--search",
                    "0.0.0.0", "--udp-reply", "bcast-9090", nullptr);
        });
        ::_exit(127);
    }
    ::close(out[1]);
    // Its lines up to the one that says it answers searches.
    std::string said;
    char chunk[256];
    pollfd wait{out[0], POLLIN, 0};
    while (said.find("answers unit searches") == std::string::npos && ::poll(&wait, 1, 5000) > 0) {
        const ssize_t n = ::read(out[0], chunk, sizeof chunk);
        if (n <= 0)
            break;
        said.append(chunk, static_cast<size_t>(n));
    }
    unsigned tcpPort = 0;
    const size_t at = said.find("TCP on 127.0.0.1:");
    if (at != std::string::npos)
        std::sscanf(said.c_str() + at, "TCP on 127.0.0.1:%u", &tcpPort);

    MemoryProfile profile;
    WireClock clock;
    CUnitComm link(profile, kCodePageJapanese, nullptr, nullptr, clock);
    // Its echo and its one reply.
    clock.settled = [&] { return DatagramWaiting(link) || link.Udp().DatagramsRead() == 2; };
    link.UdpPort = kSearchPort;
    std::vector<UnitData> units;
    int count = 0;
    const LinkResult result = SearchUnits(units, link, "", count, clock);
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    ::close(out[0]);

    ASSERT_NE(tcpPort, 0u) << said;
    EXPECT_EQ(result, 0);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(units[0].Name, "UNITSIM");
    EXPECT_STREQ(units[0].IPAddress, "127.0.0.1");
    EXPECT_EQ(units[0].TcpPort, tcpPort);
}

} // namespace
} // namespace qv::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!qv::test::InsideTheTestNetns()) {
        std::printf("skipped: these tests broadcast; run them through "
                    "tests/link/in_private_netns.sh\n");
        return 77;
    }
    return RUN_ALL_TESTS();
}
