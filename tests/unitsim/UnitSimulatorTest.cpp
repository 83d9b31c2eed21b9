// The unit simulator against hand-written frames, over TCP and over its
// pseudo-terminal. The check codes are computed here on their own and pinned
// to a few well-known frames.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/unitsim/UnitSimulator.h"

namespace unitsim {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Formats only the low byte of v as two upper-case hex digits, so 0x1A3 gives "A3". The
// three-character buffer leaves room for snprintf's terminating NUL.
std::string Hex2(unsigned v) {
    char b[3];
    std::snprintf(b, sizeof b, "%02X", v & 0xFF);
    return b;
}

// The check code is the XOR of every byte of the body, written as two hex digits, so an empty body
// gives "00". For example, "<EE" is 0x3C^0x45^0x45 = 0x3C, which gives "3C".
std::string Cc(const std::string& body) {
    unsigned x = 0;
    for (unsigned char c : body)
        x ^= c;
    return Hex2(x);
}

// A complete frame without its CR.
std::string F(const std::string& body, bool more = false) {
    // The check code covers the body only, and the '&' that announces another frame comes after
    // it. So F("<EE", true) is "<EE3C&", the continuation request written literally elsewhere.
    return body + Cc(body) + (more ? "&" : "");
}

// Gives two characters for each byte, so the result is 2*count characters long. operator[] is
// unchecked, so first+count must stay within bytes.size().
std::string BytesHex(const std::vector<uint8_t>& bytes, size_t first, size_t count) {
    std::string s;
    for (size_t i = first; i < first + count; ++i)
        s += Hex2(bytes[i]);
    return s;
}

// Inverts every bit, then rotates the byte right by two. For 'a' (0x61), the inversion gives 0x9E;
// shifted right by two that is 0x27, and shifted left by six, truncated to a byte, it is 0x80.
// Together they make 0xA7, as pinned below.
uint8_t Scramble(uint8_t b) {
    uint8_t c = static_cast<uint8_t>(~b);
    return static_cast<uint8_t>(c >> 2 | c << 6);
}

// "%EE#15A" with the scrambled password and the 0x7F pad.
std::string PasswordFrame(char sub, const std::string& password) {
    // The sub-command character follows "%EE#15" directly, so the body starts with seven
    // characters.
    std::string body = std::string("%EE#15") + sub;
    // Always eight positions. Characters beyond the eighth are dropped and missing ones become
    // "7F", so "abc" gives A7 67 27 followed by five "7F".
    for (size_t i = 0; i < 8; ++i)
        body += i < password.size() ? Hex2(Scramble(static_cast<uint8_t>(password[i]))) : "7F";
    return F(body);
}

// Each byte is i*7 plus the index of its 256-byte page, truncated to a byte. Neighbouring bytes
// differ and pages are shifted against each other, so an offset error shows up in a hex
// comparison. For example, i=256 gives 0x701, stored as 0x01.
std::vector<uint8_t> Pattern() {
    std::vector<uint8_t> image(kImageSize);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    return image;
}

// A raw client: sends frames and reads lines up to CR.
class RawClient {
public:
    // Takes ownership of fd. The descriptor is -1 when connecting or opening failed, and callers
    // check that through ok().
    explicit RawClient(int fd) : fd_(fd) {}
    // Closes the descriptor only if it is a real one, so a failed client can still be destroyed.
    ~RawClient() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    // Set only by Receive, when read reports end of stream or an error.
    bool closed() const { return closed_; }
    int fd() const { return fd_; }

    // The CR ends the request line. SendRaw writes bytes as given, which lets a test leave a frame
    // unfinished.
    void Send(const std::string& frame) { SendRaw(frame + '\r'); }
    void SendRaw(const std::string& out) {
        size_t done = 0;
        // write may take only part of the buffer, so it loops. A failed or zero-byte write fails
        // the test, and the ASSERT returns from SendRaw.
        while (done < out.size()) {
            ssize_t n = ::write(fd_, out.data() + done, out.size() - done);
            ASSERT_GT(n, 0);
            done += static_cast<size_t>(n);
        }
    }
    // The next line without its CR; nullopt on time-out or when the peer
    // closed. A reply is waited for patiently: a loaded machine may keep the
    // simulator's thread from the processor for a while.
    std::optional<std::string> Receive(milliseconds timeout = milliseconds(30000)) {
        // The deadline is fixed once, so several polls that each bring part of a line share one
        // overall time-out.
        const auto end = Clock::now() + timeout;
        for (;;) {
            // A line already buffered is returned before anything more is read. A second reply
            // that arrived with the first one is kept for the next call.
            auto cr = buffer_.find('\r');
            if (cr != std::string::npos) {
                std::string line = buffer_.substr(0, cr);
                buffer_.erase(0, cr + 1);
                return line;
            }
            // The time left is in whole milliseconds because poll takes an int time-out. A
            // non-positive value ends the wait.
            auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
            if (left <= 0)
                return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            // A poll time-out or interruption just goes round again. The deadline check above then
            // ends the loop.
            if (::poll(&p, 1, static_cast<int>(left)) <= 0)
                continue;
            char buf[8192];
            // Zero means the peer closed. An error is treated the same way, and both leave closed_
            // set for closed().
            ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0) {
                closed_ = true;
                return std::nullopt;
            }
            buffer_.append(buf, static_cast<size_t>(n));
        }
    }
    // A missing reply becomes "<no reply>", so an EXPECT_EQ reports a readable mismatch instead of
    // failing on an empty optional.
    std::string Exchange(const std::string& frame) {
        Send(frame);
        return Receive().value_or("<no reply>");
    }
    // A multi-frame read: the data of every frame, following the '&' marks.
    std::string ReadAll(const std::string& request, int* frames = nullptr) {
        // request must not be empty. Its start character, '%' or '<', is reused for every
        // continuation request.
        const char start = request[0];
        std::string data, reply = Exchange(request);
        int count = 0;
        for (;;) {
            ++count;
            // A frame announcing more ends in the check code and '&' (three characters). A last
            // frame ends in the check code alone (two).
            bool more = !reply.empty() && reply.back() == '&';
            std::string body = reply.substr(0, reply.size() - (more ? 3 : 2));
            // Every frame's check code is verified over its own body, not just the first frame's.
            EXPECT_EQ(reply.substr(body.size(), 2), Cc(body)) << reply;
            // The first frame's data follows a six-character header such as "<EE$3A". Continuation
            // frames carry only the three-character "<EE" prefix.
            data += body.substr(count == 1 ? 6 : 3);
            if (!more)
                break;
            // The continuation request is the start character, "EE", its check code and '&', for
            // example "<EE3C&".
            reply = Exchange(F(std::string(1, start) + "EE", true));
        }
        // Reports how many reply frames came in, counting the first.
        if (frames)
            *frames = count;
        return data;
    }

private:
    int fd_;
    bool closed_ = false;
    // Holds characters read past the last line returned.
    std::string buffer_;
};

// Connects to the loopback address. On failure it still returns a client, holding -1, so callers
// test ok() rather than a null pointer.
std::unique_ptr<RawClient> ConnectTcp(uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        fd = -1;
    }
    return std::make_unique<RawClient>(fd);
}

// Opens the pty link without making it the controlling terminal. It then switches to raw mode, so
// CR is neither translated nor echoed and bytes pass as sent. The termios calls' results are not
// checked.
std::unique_ptr<RawClient> OpenPty(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    if (fd >= 0) {
        termios t{};
        ::tcgetattr(fd, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
    }
    return std::make_unique<RawClient>(fd);
}

// The name includes the process id and the test name, so concurrent runs and separate tests each
// get their own link in gtest's temporary directory.
std::string PtyPath() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return ::testing::TempDir() + "unitsim_" + std::to_string(::getpid()) + "_" + info->name();
}

class UnitSimTcp : public ::testing::Test {
protected:
    // A port of 0 from StartTcp is treated as failure. Each test gets its own simulator and one
    // connected client.
    void SetUp() override {
        port = sim.StartTcp();
        ASSERT_NE(port, 0);
        client = ConnectTcp(port);
        ASSERT_TRUE(client->ok());
    }
    UnitSimulator sim;
    uint16_t port = 0;
    std::unique_ptr<RawClient> client;
};

// Pins the helpers to fixed values so they are checked on their own, not only against the
// simulator. For example, in "%EE#RT" the two E's cancel, '%'^'#' is 0x06 and 'R'^'T' is 0x06, so
// the code is "00".
TEST(UnitSimFrames, KnownCheckCodes) {
    EXPECT_EQ(Cc("%EE#RT"), "00");
    EXPECT_EQ(Cc("%EE#RCSR999E"), "6A");
    EXPECT_EQ(Cc("<EE#3A0000000000000000"), "6D");
    EXPECT_EQ(Cc("<EE#3A000000000001FFFF"), "6C");
    EXPECT_EQ(Cc("<EE"), "3C");
    EXPECT_EQ(Scramble('a'), 0xA7);
    EXPECT_EQ(Scramble('b'), 0x67);
    EXPECT_EQ(Scramble('c'), 0x27);
}

TEST_F(UnitSimTcp, StatusContactsModeAndSmallCommands) {
    // The request's trailing "00" is its check code, written out literally as pinned above.
    EXPECT_EQ(client->Exchange("%EE#RT00"), F("%EE$RT9123202000000000"));
    sim.SetRunMode(true);
    sim.SetUnitType(0x42);
    std::string status = client->Exchange("%EE#RT00");
    EXPECT_EQ(status.substr(0, 8), "%EE$RT42");
    EXPECT_EQ((status[13] - '0') & 1, 1) << status; // bit 0 of the mode byte: RUN

    sim.SetContact("R999E", true);
    // "6A" is the literal check code pinned in KnownCheckCodes.
    EXPECT_EQ(client->Exchange("%EE#RCSR999E6A"), F("%EE$RC1"));
    EXPECT_EQ(client->Exchange(F("%EE#RCSR999F")), F("%EE$RC0"));
    EXPECT_EQ(client->Exchange(F("%EE#WCSR999F1")), F("%EE$WC"));
    EXPECT_TRUE(sim.Contact("R999F"));
    // Sixteen words come back. Only the last one holds R999E and R999F, both set above as bits E
    // and F. Their value 0xC000, sent low byte first, reads "00C0".
    EXPECT_EQ(client->Exchange(F("%EE#RCCR09840999")),
              F("%EE$RC" + std::string(15 * 4, '0') + "00C0"));

    EXPECT_EQ(client->Exchange(F("%EE#RMP")), F("%EE$RM"));
    EXPECT_FALSE(sim.RunMode());
    EXPECT_EQ(client->Exchange(F("%EE#0F")), F("%EE$0F"));
    EXPECT_EQ(sim.ClearCount(), 1);
    EXPECT_EQ(client->Exchange(F("%EE#1D5")), F("%EE$1D"));

    EXPECT_EQ(client->Exchange("%EE#RT01"), F("%EE!41"));   // wrong check code
    EXPECT_EQ(client->Exchange(F("%EE#ZZ")), F("%EE!42"));  // unknown command
    EXPECT_EQ(client->Exchange(F("%EE#RMX")), F("%EE!60")); // bad argument

    // The transcript keeps each request line exactly as received, check code included, followed by
    // the unit's reply.
    auto t = sim.Transcript();
    ASSERT_GE(t.size(), 2u);
    EXPECT_FALSE(t[0].fromUnit);
    EXPECT_EQ(t[0].frame, "%EE#RT00");
    EXPECT_TRUE(t[1].fromUnit);
}

TEST_F(UnitSimTcp, DataRegisters) {
    // Each register is sent low byte first, so "3412" stores 0x1234 and "F0DE" stores 0xDEF0.
    EXPECT_EQ(client->Exchange(F("%EE#WDD9005490057"
                                 "3412"
                                 "7856"
                                 "BC9A"
                                 "F0DE")),
              F("%EE$WD"));
    EXPECT_EQ(sim.DataRegister(90054), 0x1234);
    EXPECT_EQ(sim.DataRegister(90057), 0xDEF0);
    EXPECT_EQ(client->Exchange(F("%EE#RDD9005490055")), F("%EE$RD34127856"));
    sim.SetDataRegister(90153, 0x00FF);
    // "54" is the request's literal check code.
    EXPECT_EQ(client->Exchange("%EE#RDD901539015354"), F("%EE$RDFF00"));

    // Going by the block-read test below, the first value is the data characters per '<' reply
    // frame and the second the characters per '%' frame. Two registers (8 characters) fill one '<'
    // frame here.
    sim.SetReplyChunk(8, 64); // '<' RD is multi-frame
    EXPECT_EQ(client->Exchange(F("<EE#RDD9005490057")), F("<EE$RD34127856", true));
    EXPECT_EQ(client->Exchange("<EE3C&"), F("<EEBC9AF0DE"));
}

TEST_F(UnitSimTcp, BlockReadMultiFrame) {
    const auto image = Pattern();
    sim.SetImage(image);
    // Start and end addresses are both 0, and the end is inclusive, so exactly one byte (two
    // characters) comes back.
    EXPECT_EQ(client->Exchange("<EE#3A00000000000000006D"), F("<EE$3A" + BytesHex(image, 0, 1)));

    sim.SetReplyChunk(10, 64);
    int frames = 0;
    EXPECT_EQ(client->ReadAll(F("<EE#3A000000100000001F"), &frames), BytesHex(image, 16, 16));
    // Range 0x10 to 0x1F is 16 bytes, or 32 characters. At 10 characters a '<' frame, that is four
    // frames.
    EXPECT_EQ(frames, 4); // 10 + 10 + 10 + 2 characters
    // A '%' request uses the second chunk value. Range 0 to 0x3F is 64 bytes, or 128 characters,
    // so two frames.
    EXPECT_EQ(client->ReadAll(F("%EE#3A000000000000003F"), &frames), BytesHex(image, 0, 64));
    EXPECT_EQ(frames, 2); // 64 + 64

    sim.SetReplyChunk(2000, 64);
    // Range 0 to 1FFFF is the whole image, 131072 bytes or 262144 characters. At 2000 characters a
    // frame, that is 131 full frames plus one of 144, so 132.
    EXPECT_EQ(client->ReadAll("<EE#3A000000000001FFFF6C", &frames), BytesHex(image, 0, kImageSize));
    EXPECT_EQ(frames, 132);
    // A continuation request with nothing to continue.
    EXPECT_EQ(client->Exchange("<EE3C&"), F("<EE!43"));
}

TEST_F(UnitSimTcp, BlockWriteChunked) {
    // Range 0 to 0x13 is 20 bytes, sent as 8, 8 and 4 over three frames. Every frame but the last
    // ends in '&' and is answered in kind.
    EXPECT_EQ(client->Exchange(F("<EE#3B0000000000000013"
                                 "0001020304050607",
                                 true)),
              F("<EE$3B", true));
    EXPECT_EQ(client->Exchange(F("<EE"
                                 "08090A0B0C0D0E0F",
                                 true)),
              F("<EE$3B", true));
    EXPECT_EQ(client->Exchange(F("<EE"
                                 "10111213")),
              F("<EE$3B"));
    auto image = sim.Image();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(image[i], i);
    // The byte just past the written range keeps the zero of a fresh image.
    EXPECT_EQ(image[20], 0);

    // The whole image in the program's frames of 1010 and 1020 bytes.
    const auto pattern = Pattern();
    // The first frame carries 1010 bytes and every later one 1020. Only the frame that reaches
    // kImageSize is sent without '&'.
    size_t sent = 1010;
    std::string reply =
        client->Exchange(F("<EE#3B000000000001FFFF" + BytesHex(pattern, 0, sent), true));
    int frames = 1;
    // Continues while the unit answers with '&'. A final acknowledgement or an error frame ends
    // the loop and is checked below.
    while (reply == F("<EE$3B", true)) {
        size_t n = std::min<size_t>(1020, kImageSize - sent);
        reply = client->Exchange(F("<EE" + BytesHex(pattern, sent, n), sent + n < kImageSize));
        sent += n;
        ++frames;
    }
    EXPECT_EQ(reply, F("<EE$3B"));
    EXPECT_EQ(sent, kImageSize);
    EXPECT_EQ(frames, 129); // 1010, 127 x 1020, 522
    EXPECT_EQ(sim.Image(), pattern);

    // Data short of the range in a last frame; RUN mode; outside the image.
    EXPECT_EQ(client->Exchange(F("<EE#3B0000000000000003"
                                 "0001")),
              F("<EE!43"));
    // The range runs one byte past the end of the image, which is 0x1FFFF at most.
    EXPECT_EQ(client->Exchange(F("<EE#3B0001FFFF00020000"
                                 "0102")),
              F("<EE!60"));
    sim.SetRunMode(true);
    // A one-byte write inside the image is still refused in RUN mode.
    EXPECT_EQ(client->Exchange(F("<EE#3B0000000000000000"
                                 "55")),
              F("<EE!63"));
    sim.SetRunMode(false);

    // With R999F on, a write is a firmware update: any range, not into the image.
    const auto before = sim.Image();
    sim.SetContact("R999F", true);
    // The same out-of-range write that failed above is accepted while R999F is on, and the contact
    // is cleared afterwards.
    EXPECT_EQ(client->Exchange(F("<EE#3B0001FFFF00020000"
                                 "0102")),
              F("<EE$3B"));
    EXPECT_FALSE(sim.Contact("R999F"));
    EXPECT_EQ(sim.Image(), before);
}

// Every frame of a chunked request is acknowledged in the form chosen; other
// replies and error frames keep theirs.
TEST_F(UnitSimTcp, AcknowledgementForms) {
    const struct {
        AckForm form;
        const char* write; // what follows "<EE" in the acknowledgement of a write frame
        const char* login; // ... of a file login
    } cases[] = {
        {AckForm::Echo, "$3B", "$5V"},
        {AckForm::Mark, "$", "$"},
        {AckForm::Bare, "", ""},
    };
    // Sets the file user so the two-frame file login below is accepted.
    sim.SetFileUser("u", "p");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        sim.SetAckForm(c.form);
        // Only success replies to chunked frames are reshaped. The error and plain-command replies
        // below keep their full form under every AckForm.
        const std::string ack = std::string("<EE") + c.write;
        EXPECT_EQ(client->Exchange(F("<EE#3B0000000000000003"
                                     "0102",
                                     true)),
                  F(ack, true));
        EXPECT_EQ(client->Exchange(F("<EE"
                                     "0304")),
                  F(ack));
        EXPECT_EQ(sim.Image()[3], 4);
        EXPECT_EQ(client->Exchange(F("<EE#5V75", true)), F(std::string("<EE") + c.login, true));
        EXPECT_EQ(client->Exchange(F("<EE0A70")), F(std::string("<EE") + c.login));
        EXPECT_TRUE(sim.FileLoggedIn());
        // The form chosen applies to successes only, so this short write still gets its ordinary
        // error frame.
        EXPECT_EQ(client->Exchange(F("<EE#3B0000000000000003"
                                     "01")),
                  F("<EE!43")); // the data ends short of the range
        EXPECT_EQ(client->Exchange(F("%EE#RCSR999E")), F("%EE$RC0"));
        EXPECT_EQ(client->Exchange(F("%EE#5W")), F("%EE$5W"));
    }
}

TEST_F(UnitSimTcp, LoginWithScrambledPassword) {
    // Pins PasswordFrame: "%EE#15A", the three scrambled bytes A7 67 27, then five pads.
    EXPECT_EQ(PasswordFrame('A', "abc"), F("%EE#15AA76727"
                                           "7F7F7F7F7F"));
    sim.SetPassword("abc");
    // Once a password is set, both block read and block write are refused until login.
    EXPECT_EQ(client->Exchange("<EE#3A00000000000000006D"), F("<EE!65"));
    EXPECT_EQ(client->Exchange(F("<EE#3B0000000000000000"
                                 "00")),
              F("<EE!65"));
    EXPECT_EQ(client->Exchange(PasswordFrame('A', "abd")), F("%EE!61"));
    EXPECT_FALSE(sim.LoggedIn());
    // Sub-command '8' sets a new password (see "xy" below) and is refused before login. '9' is
    // refused as well.
    EXPECT_EQ(client->Exchange(PasswordFrame('8', "new")), F("%EE!61")); // not logged in
    EXPECT_EQ(client->Exchange(F("%EE#159")), F("%EE!61"));

    EXPECT_EQ(client->Exchange(PasswordFrame('A', "abc")), F("%EE$15"));
    EXPECT_TRUE(sim.LoggedIn());
    // The program reads on a new connection.
    auto other = ConnectTcp(port);
    EXPECT_EQ(other->Exchange("<EE#3A00000000000000006D"), F("<EE$3A00"));

    // After the change, Password() reports "xy", and 'B' logs out.
    EXPECT_EQ(other->Exchange(PasswordFrame('8', "xy")), F("%EE$15"));
    EXPECT_EQ(sim.Password(), "xy");
    EXPECT_EQ(other->Exchange(F("%EE#15B")), F("%EE$15"));
    EXPECT_FALSE(sim.LoggedIn());
    // The old password no longer works. '9' then clears the password to "".
    EXPECT_EQ(other->Exchange(PasswordFrame('A', "abc")), F("%EE!61"));
    EXPECT_EQ(other->Exchange(PasswordFrame('A', "xy")), F("%EE$15"));
    EXPECT_EQ(other->Exchange(F("%EE#159")), F("%EE$15"));
    EXPECT_EQ(sim.Password(), "");
}

// Registers and the image are shared, but each connection keeps its own multi-frame transfer.
TEST_F(UnitSimTcp, TwoClientsShareOneUnit) {
    auto second = ConnectTcp(port);
    EXPECT_EQ(client->Exchange(F("%EE#WDD9005490054"
                                 "3412")),
              F("%EE$WD"));
    EXPECT_EQ(second->Exchange(F("%EE#RDD9005490054")), F("%EE$RD3412"));
    // Interleaved multi-frame reads keep their own place.
    sim.SetImage(Pattern());
    // Four characters, or two bytes, per '<' frame. Each client's continuation then resumes at its
    // own offset, 2 or 18.
    sim.SetReplyChunk(4, 64);
    EXPECT_EQ(client->Exchange(F("<EE#3A0000000000000003")),
              F("<EE$3A" + BytesHex(Pattern(), 0, 2), true));
    EXPECT_EQ(second->Exchange(F("<EE#3A0000001000000013")),
              F("<EE$3A" + BytesHex(Pattern(), 16, 2), true));
    EXPECT_EQ(client->Exchange("<EE3C&"), F("<EE" + BytesHex(Pattern(), 2, 2)));
    EXPECT_EQ(second->Exchange("<EE3C&"), F("<EE" + BytesHex(Pattern(), 18, 2)));
    // Counts accepted connections: both are still open here.
    EXPECT_EQ(sim.ConnectionCount(), 2);
}

// One table over the fault kinds: each case on a fresh simulator.
struct FaultCase {
    // Shown by SCOPED_TRACE, so a failure names its case.
    const char* name;
    Fault fault;
    // Runs against the client and the simulator it is connected to.
    std::function<void(RawClient&, UnitSimulator&)> check;
};

// Fields not set here keep Fault's defaults. skip and times are adjusted by callers where needed.
Fault MakeFault(FaultKind kind, const char* command, uint8_t code = 0,
                milliseconds delay = milliseconds(0)) {
    Fault f;
    f.kind = kind;
    f.command = command;
    f.errorCode = code;
    f.delay = delay;
    return f;
}
// Lets a test write a plain millisecond count such as 250.
Fault MakeFault(FaultKind kind, const char* command, uint8_t code, int delayMs) {
    return MakeFault(kind, command, code, milliseconds(delayMs));
}

// A delay of kHeld keeps the reply until a test releases it.
constexpr milliseconds kHeld = kHeldUntilReleased;
// How long a test waits for the simulator to have done something; it ends
// as soon as it has.
constexpr milliseconds kWithin{60000};

TEST(UnitSimFaults, EveryKind) {
    const std::string rt = "%EE#RT00";
    const std::string rtReply = F("%EE$RT9123202000000000");
    const std::string write = F("<EE#3B0000000000000003"
                                "0102",
                                true);
    const std::vector<FaultCase> cases = {
        {"NoReply", MakeFault(FaultKind::NoReply, "RT"),
         [&](RawClient& c, UnitSimulator& sim) {
             c.Send(rt);
             ASSERT_TRUE(sim.AwaitFaultsUsed(kWithin));
             EXPECT_FALSE(c.Receive(milliseconds(300)));
             EXPECT_EQ(c.Exchange(rt), rtReply); // once only
         }},
        {"Garbage", MakeFault(FaultKind::Garbage, "RT"),
         [&](RawClient& c, UnitSimulator&) { EXPECT_EQ(c.Exchange(rt), "??GARBAGE\xFF??"); }},
        {"WrongCheckCode", MakeFault(FaultKind::WrongCheckCode, "RT"),
         [&](RawClient& c, UnitSimulator&) {
             std::string r = c.Exchange(rt);
             // Everything but the last two characters, the check code, matches the normal reply.
             EXPECT_EQ(r.substr(0, r.size() - 2), rtReply.substr(0, rtReply.size() - 2));
             EXPECT_NE(r, rtReply);
         }},
        {"ErrorFrame", MakeFault(FaultKind::ErrorFrame, "RT", 0x63),
         [&](RawClient& c, UnitSimulator&) { EXPECT_EQ(c.Exchange(rt), F("%EE!63")); }},
        {"Busy", MakeFault(FaultKind::Busy, "3B"),
         [&](RawClient& c, UnitSimulator& sim) {
             // The busy reply stores nothing. The retry then goes through, and the transfer
             // completes over two frames.
             EXPECT_EQ(c.Exchange(write), F("<EE!81"));
             EXPECT_EQ(sim.Image()[0], 0); // not taken
             EXPECT_EQ(c.Exchange(write), F("<EE$3B", true));
             EXPECT_EQ(c.Exchange(F("<EE"
                                    "0304")),
                       F("<EE$3B"));
             EXPECT_EQ(sim.Image()[3], 4);
         }},
        {"Disconnect", MakeFault(FaultKind::Disconnect, "RT"),
         [&](RawClient& c, UnitSimulator&) {
             c.Send(rt);
             // Over TCP the simulator closes the socket, so Receive sees end of stream well before
             // its time-out.
             EXPECT_FALSE(c.Receive());
             EXPECT_TRUE(c.closed());
         }},
        {"LateReply", MakeFault(FaultKind::LateReply, "RT", 0, 250),
         [&](RawClient& c, UnitSimulator&) {
             auto t0 = Clock::now();
             EXPECT_EQ(c.Exchange(rt), rtReply);
             // The delay counts from when the request is processed, so the whole exchange takes at
             // least 250 ms.
             EXPECT_GE(Clock::now() - t0, milliseconds(250));
         }},
        {"LateReply, released", MakeFault(FaultKind::LateReply, "RT", 0, kHeld),
         [&](RawClient& c, UnitSimulator& sim) {
             c.Send(rt);
             // Held once the unit has it ready: then let go at once.
             ASSERT_TRUE(sim.AwaitHeldReply(kWithin));
             EXPECT_FALSE(c.Receive(milliseconds(100)));
             sim.ReleaseHeldReplies();
             EXPECT_EQ(c.Receive(), rtReply);
             // Confirms the simulator counts the reply as sent only after it is released and
             // written.
             EXPECT_TRUE(sim.AwaitRepliesSent(kWithin));
         }},
        {"LateReply, met by the next request", MakeFault(FaultKind::LateReply, "RT", 0, kHeld),
         [&](RawClient& c, UnitSimulator& sim) {
             c.Send(rt);
             ASSERT_TRUE(sim.AwaitHeldReply(kWithin));
             // The reply stays held with no new request. When the next line arrives, it is sent at
             // once, ahead of that request's own reply.
             sim.ReleaseHeldRepliesAtTheNextRequest();
             EXPECT_FALSE(c.Receive(milliseconds(100)));
             // The late reply first, then the next request's own.
             EXPECT_EQ(c.Exchange(F("%EE#RCSR999E")), rtReply);
             EXPECT_EQ(c.Receive(), F("%EE$RC0"));
         }},
        {"Oversize", MakeFault(FaultKind::Oversize, "RT"),
         [&](RawClient& c, UnitSimulator&) {
             std::string r = c.Exchange(rt);
             // The frame carries 4200 data characters after its header, well past 4096.
             EXPECT_GE(r.size(), 4096u);
             EXPECT_EQ(r.substr(0, 6), "%EE$RT");
         }},
        {"Oversize, late", MakeFault(FaultKind::Oversize, "RT", 0, 250),
         [&](RawClient& c, UnitSimulator&) {
             auto t0 = Clock::now();
             // The delay applies to the Oversize frame as well.
             EXPECT_GE(c.Exchange(rt).size(), 4096u);
             EXPECT_GE(Clock::now() - t0, milliseconds(250));
         }},
        {"Garbage, held", MakeFault(FaultKind::Garbage, "RT", 0, kHeld),
         [&](RawClient& c, UnitSimulator& sim) {
             c.Send(rt);
             ASSERT_TRUE(sim.AwaitHeldReply(kWithin));
             EXPECT_FALSE(c.Receive(milliseconds(100)));
             sim.ReleaseHeldReplies();
             EXPECT_EQ(c.Receive(), "??GARBAGE\xFF??");
         }},
        {"ShortReply", MakeFault(FaultKind::ShortReply, "3A"),
         [&](RawClient& c, UnitSimulator&) {
             // Eight bytes (16 characters) are requested, but half of that data is sent, and the
             // read ends there without '&'.
             EXPECT_EQ(c.Exchange(F("<EE#3A0000000000000007")), F("<EE$3A"
                                                                  "00000000"));
         }},
        {"EndEarly", MakeFault(FaultKind::EndEarly, "3B"),
         [&](RawClient& c, UnitSimulator&) { EXPECT_EQ(c.Exchange(write), F("<EE$3B")); }},
        {"EmptyFrame, after the first frame",
         [] {
             Fault f = MakeFault(FaultKind::EmptyFrame, "3A");
             // The initial read request uses up the skip, so the first continuation, counted under
             // 3A, gets the empty frame.
             f.skip = 1;
             return f;
         }(),
         [&](RawClient& c, UnitSimulator& sim) {
             sim.SetReplyChunk(4, 64);
             EXPECT_EQ(c.Exchange(F("<EE#3A0000000000000003")), F("<EE$3A0000", true));
             EXPECT_EQ(c.Exchange(F("<EE", true)), F("<EE", true)); // nothing yet
             // The empty frame held back nothing: the remaining two bytes follow in the next
             // frame.
             EXPECT_EQ(c.Exchange(F("<EE", true)), F("<EE0000"));   // then the rest
         }},
    };
    // Each case gets its own simulator and client, so one case's counters and state cannot reach
    // the next.
    for (const FaultCase& fc : cases) {
        SCOPED_TRACE(fc.name);
        UnitSimulator sim;
        // A port of 0 would make the connect fail, which is caught by ok().
        auto c = ConnectTcp(sim.StartTcp());
        ASSERT_TRUE(c->ok());
        sim.InjectFault(fc.fault);
        fc.check(*c, sim);
    }
}

TEST_F(UnitSimTcp, FaultCountersAndContinuationFrames) {
    Fault f = MakeFault(FaultKind::ErrorFrame, "RT", 0x63);
    f.skip = 1;
    // Skips are counted only on matching frames, so the RC command leaves them alone. The first RT
    // passes, the next two get the error, and the fault is then removed.
    f.times = 2;
    sim.InjectFault(f);
    const std::string ok = F("%EE$RT9123202000000000");
    EXPECT_EQ(client->Exchange(F("%EE#RCSR999E")), F("%EE$RC0")); // another command
    EXPECT_EQ(client->Exchange("%EE#RT00"), ok);
    EXPECT_EQ(client->Exchange("%EE#RT00"), F("%EE!63"));
    EXPECT_EQ(client->Exchange("%EE#RT00"), F("%EE!63"));
    EXPECT_EQ(client->Exchange("%EE#RT00"), ok);

    // A continuation request counts as the read it continues.
    sim.SetReplyChunk(2, 64);
    Fault d = MakeFault(FaultKind::Disconnect, "3A");
    d.skip = 1;
    sim.InjectFault(d);
    // At two characters a frame, the first frame holds byte 0, and the continuation triggers the
    // disconnect.
    EXPECT_EQ(client->Exchange(F("<EE#3A0000000000000003")), F("<EE$3A00", true));
    client->Send("<EE3C&");
    EXPECT_FALSE(client->Receive());
    EXPECT_TRUE(client->closed());
}

class UnitSimPty : public ::testing::Test {
protected:
    // Stop removes the link, but only while it still points at the simulator's own device.
    void TearDown() override {
        sim.Stop();
        EXPECT_NE(::access(path.c_str(), F_OK), 0); // the link is gone
    }
    UnitSimulator sim;
    std::string path = PtyPath();
};

TEST_F(UnitSimPty, OpenAndClosePerCommand) {
    ASSERT_TRUE(sim.StartPty(path));
    const auto image = Pattern();
    sim.SetImage(image);
    sim.SetReplyChunk(100, 64);
    for (int i = 0; i < 3; ++i) {
        auto c = OpenPty(path);
        ASSERT_TRUE(c->ok());
        // The simulator clears the exclusive mark through its slave side each time its thread
        // wakes. It wakes at least every 100 ms while the pty is open, so the mark is gone once
        // the reply has arrived.
        ASSERT_EQ(::ioctl(c->fd(), TIOCEXCL), 0); // as the program opens its port
        EXPECT_EQ(c->Exchange("%EE#RT00"), F("%EE$RT9123202000000000"));
        int exclusive = -1; // cleared by the simulator, so that a non-root reopen works
        ASSERT_EQ(::ioctl(c->fd(), TIOCGEXCL, &exclusive), 0);
        EXPECT_EQ(exclusive, 0);
    }
    {
        auto c = OpenPty(path);
        // 256 bytes is 512 characters, which arrive at 100 a '<' frame and are stitched together
        // by ReadAll.
        EXPECT_EQ(c->ReadAll(F("<EE#3A00000000000000FF")), BytesHex(image, 0, 256));
    }
    {
        auto c = OpenPty(path);
        EXPECT_EQ(c->Exchange(F("<EE#3B0000000000000001"
                                "AA",
                                true)),
                  F("<EE$3B", true));
        EXPECT_EQ(c->Exchange(F("<EE"
                                "BB")),
                  F("<EE$3B"));
    }
    // Range 0 to 1: AA went to byte 0 and BB to byte 1.
    EXPECT_EQ(sim.Image()[1], 0xBB);
    {
        auto c = OpenPty(path); // a request given up half-way
        // No CR follows, so the characters wait in the pty's line. The '%' of the next request
        // drops them, and that request stands on its own.
        c->SendRaw("%EE#RC");
    }
    auto c = OpenPty(path);
    EXPECT_EQ(c->Exchange("%EE#RCSR999E6A"), F("%EE$RC0"));
}

TEST_F(UnitSimPty, DisconnectDropsTheRestOfTheRequest) {
    ASSERT_TRUE(sim.StartPty(path));
    // On the pty the disconnect sends nothing and discards the rest of the request. Continuation
    // frames stay unanswered until a new command frame arrives.
    Fault f = MakeFault(FaultKind::Disconnect, "3B");
    f.skip = 1;
    sim.InjectFault(f);
    auto c = OpenPty(path);
    EXPECT_EQ(c->Exchange(F("<EE#3B0000000000000002"
                            "01",
                            true)),
              F("<EE$3B", true));
    c->Send(F("<EE"
              "02",
              true));
    EXPECT_FALSE(c->Receive(milliseconds(300)));
    c->Send(F("<EE"
              "03"));
    EXPECT_FALSE(c->Receive(milliseconds(300)));
    EXPECT_EQ(c->Exchange("%EE#RT00"), F("%EE$RT9123202000000000"));
}

// A held reply, once let go, is written whole and can be read at the far
// end of the line (the kernel hands it over on a worker of its own).
TEST_F(UnitSimPty, AReleasedReplyIsReadableOnceWritten) {
    ASSERT_TRUE(sim.StartPty(path));
    sim.InjectFault(MakeFault(FaultKind::LateReply, "RT", 0, kHeld));
    auto c = OpenPty(path);
    c->Send("%EE#RT00");
    ASSERT_TRUE(sim.AwaitHeldReply(kWithin));
    // A held reply must not count as sent.
    EXPECT_FALSE(sim.AwaitRepliesSent(milliseconds(100))) << "a held reply counted as sent";
    sim.ReleaseHeldReplies();
    ASSERT_TRUE(sim.AwaitRepliesSent(kWithin));
    ASSERT_TRUE(sim.AwaitPtyReadable(kWithin));
    int waiting = 0;
    // Counts bytes waiting on the client's side before reading, so the check does not depend on
    // Receive's own wait.
    ASSERT_EQ(::ioctl(c->fd(), FIONREAD, &waiting), 0);
    EXPECT_GT(waiting, 0);
    EXPECT_EQ(c->Receive(), F("%EE$RT9123202000000000"));
}

// Paced by the character's bits on the line: 10 for 8N1, 11 for 8O1.
TEST_F(UnitSimPty, PacedAtTheBaudRate) {
    const int baud = 38400;
    for (double bits : {10.0, 11.0}) {
        SCOPED_TRACE(bits);
        // Each character width gets its own simulator and link, so both runs start with an idle
        // line.
        UnitSimulator paced;
        const std::string at = path + "_" + std::to_string(static_cast<int>(bits));
        ASSERT_TRUE(paced.StartPty(at, baud, bits));
        auto c = OpenPty(at);
        // Range 0 to 0xC7 is 200 bytes, so the reply is a six-character header, 400 data
        // characters and a two-character check code.
        const std::string request = F("<EE#3A00000000000000C7"); // 200 bytes
        const auto t0 = Clock::now();
        std::string reply = c->Exchange(request);
        const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
        ASSERT_EQ(reply.size(), 6 + 400 + 2u);
        // Counts both lines with their CRs at the bits per character. For 24+1 and 408+1
        // characters, 434 × 10 / 38400 is about 113 ms.
        const double wire =
            static_cast<double>(request.size() + 1 + reply.size() + 1) * bits / baud;
        std::printf("paced exchange, %.0f bits a character: %.1f ms for %.1f ms of wire time "
                    "(%.3fx)\n",
                    bits, elapsed * 1000, wire * 1000, elapsed / wire);
        // The exchange may come in at most 5% under the computed wire time.
        EXPECT_GE(elapsed, 0.95 * wire);
    }
}

} // namespace
} // namespace unitsim
