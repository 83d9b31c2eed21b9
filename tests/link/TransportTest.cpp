// The transports on their own: failures of the open steps, the serial port
// in raw mode and in exclusive use on a pseudo-terminal of the test's own
// (which also plays a line out of step: chatter, late replies), and the UDP
// steps (without sending anything).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "LinkFakes.h"
#include "document/CodePageText.h"
#include "link/UnitComm.h"
#include "link/UnitSession.h"
#include "platform/ProfileStore.h"

namespace qv::test {
namespace {

using namespace link_result;

// A pseudo-terminal: the test holds the master, the link opens the slave.
class Pty {
public:
    // posix_openpt, grantpt and unlockpt must all succeed, in that order, before ptsname gives the
    // slave's name. Otherwise slave_ stays empty and ok() is false.
    Pty() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            slave_ = ::ptsname(master_);
        // Keep the line raw on the master's side as well.
        termios t{};
        if (master_ >= 0 && ::tcgetattr(master_, &t) == 0) {
            cfmakeraw(&t);
            ::tcsetattr(master_, TCSANOW, &t);
        }
    }
    ~Pty() { HangUp(); }
    // Closing the master hangs up the line for whoever holds the slave. Setting master_ to -1
    // makes a second call, such as the one from the destructor, do nothing.
    void HangUp() {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }
    bool ok() const { return master_ >= 0 && !slave_.empty(); }
    const std::string& slave() const { return slave_; }
    // Whether the terminal is marked for exclusive use (TIOCEXCL): an open
    // refused for it, as anyone but root meets it, counts as marked.
    bool Exclusive() const {
        // O_NONBLOCK keeps the probe open from waiting on the line, and the descriptor is closed
        // again at once.
        const int fd = ::open(slave_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return errno == EBUSY;
        int marked = 0;
        // If TIOCGEXCL cannot be asked, the terminal counts as marked.
        const bool asked = ::ioctl(fd, TIOCGEXCL, &marked) == 0;
        ::close(fd);
        return !asked || marked != 0;
    }
    int master() const { return master_; }
    // Polls in 50 ms steps until at least want bytes have arrived or the time is up. It can return
    // fewer bytes, including none after a quiet line, or more, since each read takes up to 256
    // bytes.
    std::string ReadMaster(size_t want, int timeoutMs = 1000) {
        std::string got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (got.size() < want && std::chrono::steady_clock::now() < end) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                char buf[256];
                const ssize_t n = ::read(master_, buf, sizeof buf);
                if (n > 0)
                    got.append(buf, static_cast<size_t>(n));
            }
        }
        return got;
    }
    // A short write fails the test, because the peer would otherwise see only part of a frame.
    void WriteMaster(const std::string& s) {
        ASSERT_EQ(::write(master_, s.data(), s.size()), static_cast<ssize_t>(s.size()));
    }

private:
    int master_ = -1;
    std::string slave_;
};

// Open descriptors of the process: a failed open must leave none behind.
size_t OpenDescriptors() {
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)e;
        ++n;
    }
    return n;
}

// Members are destroyed in reverse order, so the session goes before the profile and sleeper it is
// given. Tests write the profile first and call Make after it.
struct LinkUnderTest {
    MemoryProfile profile;
    FakeSleeper sleeper;
    std::unique_ptr<CUnitSession> link;
    void Make() {
        link =
            std::make_unique<CUnitSession>(profile, kCodePageJapanese, nullptr, nullptr, sleeper);
    }
};

TEST(SerialTransport, RawModeExchangeOnAPseudoTerminal) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    LinkUnderTest t;
    WriteSerialProfile(t.profile, pty.slave(), 300);
    t.Make();
    CUnitComm& link = *t.link;
    ASSERT_EQ(link.OpenSerial(), kOk) << link.LastError;
    EXPECT_TRUE(link.LinkIsOpen());
    // Bytes pass unchanged both ways: no CR/LF translation, no echo.
    ASSERT_EQ(link.SendSerial("%EE#RT00\r"), kOk);
    EXPECT_EQ(pty.ReadMaster(9), "%EE#RT00\r");
    // LF, 0x03 and 0x7F pass into the reply unchanged. The CR ends the reply and is not part of
    // it.
    pty.WriteMaster("a\nb\x03\x7F\r");
    std::string reply;
    ASSERT_EQ(link.RecvSerial(reply, 128), kOk) << link.LastError;
    EXPECT_EQ(reply, "a\nb\x03\x7F");
    EXPECT_EQ(link.CloseSerial(), kOk);
    EXPECT_FALSE(link.LinkIsOpen());
    EXPECT_EQ(link.CloseSerial(), kOk); // closing a closed port does nothing
}

// A frame without its CR never completes, so the receive ends only when the 150 ms time-out
// expires.
TEST(SerialTransport, ReceiveTimesOutWithoutCr) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    LinkUnderTest t;
    WriteSerialProfile(t.profile, pty.slave(), 150);
    t.Make();
    CUnitComm& link = *t.link;
    ASSERT_EQ(link.OpenSerial(), kOk);
    pty.WriteMaster("%EE$RC1");
    std::string reply;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.RecvSerial(reply, 128), kSerialRecv);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    EXPECT_EQ(link.LastError, static_cast<uint32_t>(ETIMEDOUT));
    // The bounds of 140 to 1000 ms allow for scheduling slack on both sides of the 150 ms
    // time-out.
    EXPECT_GE(ms, 140);
    EXPECT_LT(ms, 1000);
    link.CloseLink();
}

// The 2000 ms time-out is long, so a return under 1000 ms can only come from the hang-up, which is
// reported as EIO.
TEST(SerialTransport, HangUpEndsTheReceive) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    LinkUnderTest t;
    WriteSerialProfile(t.profile, pty.slave(), 2000);
    t.Make();
    CUnitComm& link = *t.link;
    ASSERT_EQ(link.OpenSerial(), kOk);
    pty.WriteMaster("%EE$R");
    pty.HangUp();
    std::string reply;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.RecvSerial(reply, 128), kSerialRecv);
    EXPECT_EQ(link.LastError, static_cast<uint32_t>(EIO));
    // At once, not after the time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    link.CloseLink();
}

TEST(SerialTransport, ExclusiveUseAndReopen) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    LinkUnderTest a, b;
    WriteSerialProfile(a.profile, pty.slave(), 150);
    WriteSerialProfile(b.profile, pty.slave(), 150);
    a.Make();
    b.Make();
    ASSERT_EQ(a.link->OpenSerial(), kOk);
    // While a holds the port, b's open fails at the open step. Both EBUSY and EWOULDBLOCK are
    // accepted as the refusal.
    EXPECT_EQ(b.link->OpenSerial(), kSerialOpen);
    EXPECT_TRUE(b.link->LastError == EBUSY || b.link->LastError == EWOULDBLOCK)
        << b.link->LastError;
    EXPECT_FALSE(b.link->LinkIsOpen());
    a.link->CloseLink();
    // Closed: the port is free again, also for another link object.
    EXPECT_EQ(b.link->OpenSerial(), kOk) << "errno " << b.link->LastError;
    b.link->CloseLink();
    EXPECT_EQ(a.link->OpenSerial(), kOk) << a.link->LastError;
    a.link->CloseLink();
}

// After a failed exchange the next request waits for a quiet line; a line
// that keeps talking ends that request unsent, and once it falls silent the
// next request goes out.
TEST(SerialTransport, ALineThatNeverFallsSilentEndsTheRequestUnsent) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    LinkUnderTest t;
    WriteSerialProfile(t.profile, pty.slave(), 200);
    t.Make();
    CUnitSession& link = *t.link;
    // This is the frame the session sends for a read of contact R 999E, and the master must see it
    // byte for byte.
    const std::string request = "%EE#RCSR999E6A\r";
    uint16_t value = 0;
    // Nothing answers the first read, so it ends on the 200 ms receive time-out after the request
    // has gone out.
    EXPECT_EQ(link.SessionReadContact({"R", "999E"}, value), kSerialRecv); // no answer
    EXPECT_EQ(pty.ReadMaster(request.size()), request);

    std::atomic<bool> stop{false};
    // One byte every 5 ms keeps the line from ever being quiet for the session.
    std::thread chatter([&] {
        while (!stop) {
            (void)::write(pty.master(), "x", 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    // This read gives up without an OS error and sends nothing. The master reads nothing in 200 ms
    // after the chatter stops, because the chatter goes only toward the slave.
    EXPECT_EQ(link.SessionReadContact({"R", "999E"}, value), kReplyMismatch);
    EXPECT_EQ(link.LastError, 0u);
    stop = true;
    chatter.join();
    EXPECT_EQ(pty.ReadMaster(1, 200), "");

    // Once the line is silent, the same read sends its request again and again fails for lack of
    // an answer.
    EXPECT_EQ(link.SessionReadContact({"R", "999E"}, value), kSerialRecv);
    EXPECT_EQ(pty.ReadMaster(request.size()), request);
}

// Replies that answer earlier requests (their echo names another command)
// are skipped on the way to the request's own answer: four of them, and a
// fifth ends the request, so a line full of old replies cannot hold it.
TEST(SerialTransport, AtMostFourLateRepliesAreSkipped) {
    const struct {
        int late;
        LinkResult result;
    } cases[] = {{4, kOk}, {5, kReplyMismatch}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.late) + " late replies");
        Pty pty;
        ASSERT_TRUE(pty.ok());
        LinkUnderTest t;
        // A 5000 ms time-out leaves the link time to take all the replies.
        WriteSerialProfile(t.profile, pty.slave(), 5000);
        t.Make();
        uint16_t value = 0;
        LinkResult result = kOk;
        // ReadContact blocks while it waits for its answer, so it runs on its own thread while the
        // test plays the unit on the master.
        std::thread link([&] { result = t.link->ReadContact({"R", "999E"}, value); });
        const std::string request = "%EE#RCSR999E6A\r";
        // Replies are written only after the request has been seen. If it never arrives, the
        // thread ends on its own time-out, is joined, and the ASSERT fails after that.
        const bool sent = pty.ReadMaster(request.size(), 5000) == request;
        std::string replies;
        for (int i = 0; i < c.late; ++i) {
            // The late replies carry "RD" where the request's own answer carries "RC". FinishFrame
            // completes each one into a whole frame.
            std::string late = "%EE$RD3412";
            replies += FinishFrame(late, false);
        }
        std::string answer = "%EE$RC1";
        replies += FinishFrame(answer, false);
        if (sent)
            pty.WriteMaster(replies);
        link.join();
        ASSERT_TRUE(sent);
        EXPECT_EQ(result, c.result) << t.link->LastError;
        EXPECT_EQ(value, c.result == kOk ? 1 : 0);
    }
}

struct OpenCase {
    const char* name;
    std::function<void(MemoryProfile&, const std::string& pty)> setup;
    LinkResult result;
    uint32_t lastError; // 0: any
};

// Each case breaks one step of the open, and the result names that step: a path that does not
// exist, an empty name, /dev/null (which opens but is not a terminal), and settings the line
// refuses. One example is stop-bit code 1 with 8 data bits, which is refused with EINVAL.
TEST(SerialTransport, OpenFailures) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    const OpenCase cases[] = {
        {"no such device",
         [](MemoryProfile& p, const std::string&) {
             WriteSerialProfile(p, "/nonexistent/qv-port");
         },
         kSerialOpen, ENOENT},
        {"plain name below /dev",
         [](MemoryProfile& p, const std::string&) { WriteSerialProfile(p, "ttyQV-none"); },
         kSerialOpen, ENOENT},
        {"empty name", [](MemoryProfile& p, const std::string&) { WriteSerialProfile(p, ""); },
         kSerialOpen, ENOENT},
        {"no terminal",
         [](MemoryProfile& p, const std::string&) { WriteSerialProfile(p, "/dev/null"); },
         kSerialGetState, ENOTTY},
        {"baud rate",
         [](MemoryProfile& p, const std::string& d) {
             WriteSerialProfile(p, d);
             p.WriteNumber(kCommSection, "COM BaudRate", 12345);
         },
         kSerialSetState, EINVAL},
        {"data bits",
         [](MemoryProfile& p, const std::string& d) {
             WriteSerialProfile(p, d);
             p.WriteNumber(kCommSection, "COM ByteSize", 9);
         },
         kSerialSetState, EINVAL},
        {"parity code",
         [](MemoryProfile& p, const std::string& d) {
             WriteSerialProfile(p, d);
             p.WriteNumber(kCommSection, "COM Parity", 5);
         },
         kSerialSetState, EINVAL},
        {"one and a half stop bits with 8 data bits",
         [](MemoryProfile& p, const std::string& d) {
             WriteSerialProfile(p, d);
             p.WriteNumber(kCommSection, "COM StopBits", 1);
         },
         kSerialSetState, EINVAL},
        {"link type",
         [](MemoryProfile& p, const std::string& d) {
             WriteSerialProfile(p, d);
             p.WriteNumber(kCommSection, "CommType", 2);
         },
         kSerialOpen, EINVAL},
    };
    // Taken once before the cases, this count must hold after each failed open.
    const size_t fds = OpenDescriptors();
    for (const auto& c : cases) {
        LinkUnderTest t;
        c.setup(t.profile, pty.slave());
        t.Make();
        uint16_t value = 0;
        // ReadContact opens the link itself, so its result is the code of the open step that
        // failed.
        EXPECT_EQ(t.link->ReadContact({"R", "999E"}, value), c.result) << c.name;
        // Every case here names an errno, so each one is checked.
        if (c.lastError) {
            EXPECT_EQ(t.link->LastError, c.lastError) << c.name;
        }
        EXPECT_FALSE(t.link->LinkIsOpen()) << c.name;
        // Nor is the terminal left marked for exclusive use: the next open
        // would fail while the other side holds it.
        EXPECT_FALSE(pty.Exclusive()) << c.name;
        // A session that cannot open sends nothing and says 111.
        EXPECT_EQ(t.link->SessionReadContact({"R", "999E"}, value), kSerialOpen) << c.name;
        // A failed open leaves no session counted as open.
        EXPECT_EQ(t.link->SessionOpen, 0u) << c.name;
        EXPECT_EQ(OpenDescriptors(), fds) << c.name;
    }
}

TEST(SerialTransport, LineSettingsThatPosixHas) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    struct Line {
        uint32_t baud, bits, parity, stop;
    };
    // The settings span 5 to 8 data bits, parity codes 0 to 4 and stop codes 0 to 2. For example,
    // stop code 1 with 5 data bits opens, while with 8 data bits it is refused in OpenFailures.
    const Line lines[] = {
        {9600, 7, 2, 0}, {19200, 8, 0, 2}, {115200, 8, 1, 0}, {38400, 5, 3, 1}, {57600, 6, 4, 0}};
    for (const Line& l : lines) {
        LinkUnderTest t;
        WriteSerialProfile(t.profile, pty.slave());
        t.profile.WriteNumber(kCommSection, "COM BaudRate", l.baud);
        t.profile.WriteNumber(kCommSection, "COM ByteSize", l.bits);
        t.profile.WriteNumber(kCommSection, "COM Parity", l.parity);
        t.profile.WriteNumber(kCommSection, "COM StopBits", l.stop);
        t.Make();
        const LinkResult r = t.link->OpenSerial();
        // A pseudo-terminal takes every setting a real port has.
        EXPECT_EQ(r, kOk) << l.baud << " " << l.bits << " " << l.parity << " " << l.stop
                          << " errno " << t.link->LastError;
        // Each setting is closed before the next one opens the same terminal, since a held port
        // refuses a second open.
        t.link->CloseLink();
    }
}

TEST(TcpTransport, OpenFailures) {
    // A port that nobody listens on: bind one, note it, close it.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed sin_port asks bind for a free port, getsockname reads which one was chosen, and
    // closing the socket leaves nobody listening on it.
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    ASSERT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len), 0);
    const uint16_t closedPort = ntohs(a.sin_port);
    ::close(s);

    const OpenCase cases[] = {
        {"refused", [=](MemoryProfile& p, const std::string&) { WriteTcpProfile(p, closedPort); },
         kTcpConnectFailed, ECONNREFUSED},
        {"no address",
         [=](MemoryProfile& p, const std::string&) {
             WriteTcpProfile(p, closedPort);
             p.WriteText(kCommSection, "TCP IPAddr", L"");
         },
         kTcpConnectFailed, EINVAL},
        {"address text",
         [=](MemoryProfile& p, const std::string&) {
             WriteTcpProfile(p, closedPort);
             p.WriteText(kCommSection, "TCP IPAddr", L"127.0.0.256");
         },
         kTcpConnectFailed, EINVAL},
        {"PC address not on this machine",
         [=](MemoryProfile& p, const std::string&) {
             WriteTcpProfile(p, closedPort);
             p.WriteText(kCommSection, "PCIPAddr", L"192.0.2.1");
         },
         kSocketBind, EADDRNOTAVAIL},
        {"PC address text",
         [=](MemoryProfile& p, const std::string&) {
             WriteTcpProfile(p, closedPort);
             p.WriteText(kCommSection, "PCIPAddr", L"localhost");
         },
         kSocketBind, EINVAL},
    };
    const size_t fds = OpenDescriptors();
    for (const auto& c : cases) {
        LinkUnderTest t;
        c.setup(t.profile, "");
        t.Make();
        uint16_t value = 0;
        EXPECT_EQ(t.link->ReadContact({"R", "999E"}, value), c.result) << c.name;
        // Unlike the serial cases, the errno is compared in every case here.
        EXPECT_EQ(t.link->LastError, c.lastError) << c.name;
        EXPECT_FALSE(t.link->LinkIsOpen()) << c.name;
        std::string status;
        // The session's status read reports the open's own code.
        EXPECT_EQ(t.link->SessionReadStatus(status), c.result) << c.name;
        EXPECT_EQ(t.link->SessionOpen, 0u);
        EXPECT_EQ(OpenDescriptors(), fds) << c.name;
    }
}

TEST(TcpTransport, ConnectTimeOutIsBounded) {
    // An address that is not answered: either no route (126 at once) or
    // silence (125 after the connect time-out); never longer.
    LinkUnderTest t;
    // The 200 ms connect time-out sets the lower bound of 190 ms that is checked when the result
    // is a time-out.
    WriteTcpProfile(t.profile, 9094, 200);
    t.profile.WriteText(kCommSection, "TCP IPAddr", L"192.0.2.1");
    t.Make();
    const auto start = std::chrono::steady_clock::now();
    const LinkResult r = t.link->OpenTcp();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    EXPECT_TRUE(r == kTcpConnectTimeout || r == kTcpConnectFailed) << r;
    if (r == kTcpConnectTimeout) {
        EXPECT_EQ(t.link->LastError, static_cast<uint32_t>(ETIMEDOUT));
        EXPECT_GE(ms, 190);
    }
    // Whichever way the open fails, it must end well within a second.
    EXPECT_LT(ms, 1000);
    EXPECT_FALSE(t.link->LinkIsOpen());
}

TEST(UdpTransport, OpenReceiveCloseWithoutSending) {
    LinkUnderTest t;
    t.Make();
    CUnitComm& link = *t.link;
    ASSERT_EQ(link.OpenUdp(), kOk) << link.LastError;
    uint8_t buffer[kUdpReceiveSize];
    // The length starts at 99, which shows that RecvUdp writes 0 when nothing is waiting.
    int length = 99;
    EXPECT_EQ(link.RecvUdp(buffer, length), kOk);
    EXPECT_EQ(length, 0); // nothing waiting
    EXPECT_EQ(link.CloseUdp(), kOk);
    // A second close succeeds too, and a receive on the closed socket reports length -1 instead of
    // failing.
    EXPECT_EQ(link.CloseUdp(), kOk);
    EXPECT_EQ(link.RecvUdp(buffer, length), kOk);
    EXPECT_EQ(length, -1);
}

TEST(UdpTransport, BindOnlyWithThePcAddress) {
    struct Case {
        const wchar_t* pc;
        LinkResult result;
        uint32_t lastError;
    };
    const Case cases[] = {{L"192.0.2.1", kSocketBind, EADDRNOTAVAIL},
                          {L"10.0.0", kSocketBind, EINVAL}};
    const size_t fds = OpenDescriptors();
    for (const auto& c : cases) {
        LinkUnderTest t;
        t.profile.WriteText(kCommSection, "PCIPAddr", c.pc);
        t.Make();
        EXPECT_EQ(t.link->OpenUdp(), c.result);
        EXPECT_EQ(t.link->LastError, c.lastError);
        uint8_t buffer[kUdpReceiveSize];
        int length = 0;
        t.link->RecvUdp(buffer, length);
        // Length -1 after the failed open shows that no socket was left open, and the descriptor
        // count confirms it.
        EXPECT_EQ(length, -1); // nothing left open
        EXPECT_EQ(OpenDescriptors(), fds);
    }
}

} // namespace
} // namespace qv::test
