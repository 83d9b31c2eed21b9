// The simulator's public side: starting and stopping its transports, the
// unit's state as a test sets and reads it, the faults it injects and the
// waits for what the engine (SimEngine) has done.
#include "tools/unitsim/UnitSimulator.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "tools/unitsim/SimEngine.h"
#include "tools/unitsim/SimUdp.h"

namespace unitsim {
// Impl holds every piece of shared state; no thread or transport exists until StartTcp or
// StartPty.
UnitSimulator::UnitSimulator() : impl_(std::make_unique<Impl>()) {}

UnitSimulator::~UnitSimulator() {
    // Joins the engine thread and stops the search responder before impl_ and search_ are
    // destroyed.
    Stop();
}

// Listens on loopback only. A second call while listening returns the existing port and ignores
// the requested one; port 0 lets the system pick, read back with getsockname. Any failure returns
// 0.
uint16_t UnitSimulator::StartTcp(uint16_t port) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    if (impl_->listenFd >= 0)
        return impl_->port;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return 0;
    }
    impl_->listenFd = fd;
    impl_->port = ntohs(addr.sin_port);
    // If the engine thread cannot be started, the listening socket is closed again, so a later
    // call starts from scratch.
    if (!impl_->EnsureThread()) {
        CloseFd(impl_->listenFd);
        return 0;
    }
    impl_->Wake();
    return impl_->port;
}

bool UnitSimulator::StartPty(const std::string& linkPath, int baud, double bitsPerChar) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    // The negated test also turns away a NaN bitsPerChar.
    if (impl_->pty || linkPath.empty() || !(bitsPerChar > 0))
        return false;
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return false;
    // ptsname_r fails, and so the start fails, when the slave's path does not fit in 128 bytes.
    char device[128];
    int slave = -1;
    bool ok = ::grantpt(master) == 0 && ::unlockpt(master) == 0 &&
              ::ptsname_r(master, device, sizeof device) == 0;
    if (ok)
        slave = ::open(device, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    ok = ok && slave >= 0 && ::tcgetattr(slave, &tio) == 0;
    // CLOCAL makes the line ignore modem control lines and CREAD enables receiving.
    if (ok) { // raw: no CR/LF translation, no echo, no line editing
        ::cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        ok = ::tcsetattr(slave, TCSANOW, &tio) == 0;
    }
    // The master is nonblocking so the engine thread never waits on a read or write of the pty.
    ok = ok && ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK) == 0;
    // A stale symlink from an earlier run is replaced; any other file is left alone.
    struct stat st {};
    // lstat examines the path itself, so even a dangling link is found and replaced; a regular
    // file or directory there makes the start fail.
    if (ok && ::lstat(linkPath.c_str(), &st) == 0)
        ok = S_ISLNK(st.st_mode) && ::unlink(linkPath.c_str()) == 0;
    ok = ok && ::symlink(device, linkPath.c_str()) == 0;
    if (!ok) {
        CloseFd(slave);
        CloseFd(master);
        return false;
    }
    impl_->pty.emplace();
    impl_->pty->fd = master;
    impl_->pty->pty = true;
    impl_->ptySlaveFd = slave;
    impl_->ptyLink = linkPath;
    impl_->ptyDevice = device;
    // One character takes bitsPerChar / baud seconds; e.g. 9600 baud and 10 bits give 1e9 x 10 /
    // 9600 = 1041667 ns. A baud of 0 or below leaves pacing off.
    impl_->charTime =
        std::chrono::nanoseconds(baud > 0 ? std::llround(1e9 * bitsPerChar / baud) : 0);
    // On failure CloseTransports tears down what was just stored, and false is returned.
    if (!impl_->EnsureThread()) {
        impl_->CloseTransports();
        return false;
    }
    impl_->Wake();
    return true;
}

// The stop flag is set under the lock, then the thread is woken and joined without holding mu, so
// it can finish a round that takes the lock. A second Stop finds no joinable thread and only
// closes what is left. The search responder stops too but keeps its replies.
void UnitSimulator::Stop() {
    {
        std::lock_guard<std::mutex> lock(impl_->mu);
        impl_->stopping = true;
    }
    impl_->Wake();
    if (impl_->thread.joinable())
        impl_->thread.join();
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->stopping = false;
    impl_->CloseTransports();
    if (search_)
        search_->Stop();
}

std::vector<uint8_t> UnitSimulator::Image() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->unit.image;
}

void UnitSimulator::SetImage(const std::vector<uint8_t>& image) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->unit.image = image;
    // SetImage always leaves exactly kImageSize bytes.
    impl_->unit.image.resize(kImageSize, 0); // a short image is zero-filled, a long one cut
}

void UnitSimulator::SetPassword(const std::string& password) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    // A longer password is cut to its first 8 bytes, e.g. "abcdefghij" becomes "abcdefgh".
    impl_->unit.password = password.substr(0, 8);
    impl_->unit.loggedIn = false; // a unit given a new password asks for it
}

std::string UnitSimulator::Password() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->unit.password;
}

bool UnitSimulator::LoggedIn() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->unit.loggedIn;
}

void UnitSimulator::SetRunMode(bool run) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->unit.run = run;
    // Setting the mode directly cancels a mode command still waiting for its status requests, so
    // that delayed switch no longer happens.
    impl_->unit.modePending = false;
}

bool UnitSimulator::RunMode() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->unit.run;
}

void UnitSimulator::SetUnitType(uint8_t code) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->unit.unitType = code;
}

void UnitSimulator::SetDataRegister(int number, uint16_t value) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    // A number outside 0 to 99999 is ignored here and reads back as 0 below.
    if (number >= 0 && number < kDataRegisters)
        impl_->unit.dt[static_cast<size_t>(number)] = value;
}

uint16_t UnitSimulator::DataRegister(int number) const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    if (number < 0 || number >= kDataRegisters)
        return 0;
    return impl_->unit.dt[static_cast<size_t>(number)];
}

void UnitSimulator::SetContact(const std::string& contact, bool on) {
    int word = 0, bit = 0;
    // ParseContact touches no shared state, so it runs before the lock is taken. An unparsable
    // contact is ignored when set and reads as off. E.g. "R999E" is word 999, bit 14, so turning
    // it on sets 0x4000.
    if (!ParseContact(contact, word, bit))
        return;
    std::lock_guard<std::mutex> lock(impl_->mu);
    uint16_t& w = impl_->unit.r[static_cast<size_t>(word)];
    w = on ? static_cast<uint16_t>(w | 1u << bit) : static_cast<uint16_t>(w & ~(1u << bit));
}

bool UnitSimulator::Contact(const std::string& contact) const {
    int word = 0, bit = 0;
    if (!ParseContact(contact, word, bit))
        return false;
    std::lock_guard<std::mutex> lock(impl_->mu);
    return (impl_->unit.r[static_cast<size_t>(word)] >> bit) & 1;
}

int UnitSimulator::ClearCount() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->unit.clearCount;
}

void UnitSimulator::SetModeSwitchDelay(int statusRequests) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    // Anything below -1 is taken as -1, that is, never switching.
    impl_->unit.modeSwitchDelay = std::max(-1, statusRequests);
}

void UnitSimulator::SetClearResult(ClearResult result) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    // NoAnswer leaves both relays off; Failed turns on done and error; any other result turns on
    // done only.
    impl_->unit.clearSetsDone = result != ClearResult::NoAnswer;
    impl_->unit.clearSetsError = result == ClearResult::Failed;
}

void UnitSimulator::SetFirmwareFails(bool fails) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->unit.firmwareFails = fails;
}

std::vector<uint8_t> UnitSimulator::FirmwareReceived() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->unit.firmware;
}

void UnitSimulator::SetReplyChunk(size_t extendedChars, size_t ordinaryChars) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    // Each chunk is at least one character, so a read always moves forward.
    impl_->unit.extendedChunk = std::max<size_t>(1, extendedChars);
    impl_->unit.ordinaryChunk = std::max<size_t>(1, ordinaryChars);
}

void UnitSimulator::SetAckForm(AckForm form) {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->ackForm = form;
}

void UnitSimulator::InjectFault(const Fault& fault) {
    // A fault with no uses is dropped; AwaitFaultsUsed would count it as used anyway.
    if (fault.times == 0)
        return;
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->faults.push_back(fault);
}

void UnitSimulator::ClearFaults() {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->faults.clear();
    // Emptying the list can make AwaitFaultsUsed's test true, so waiters are told; adding a fault
    // never can, so InjectFault does not notify.
    impl_->changed.notify_all();
}

void UnitSimulator::ReleaseHeldReplies() {
    // Moving the start to now makes the reply no longer held, so it can begin going out. The
    // variant below keeps it held and only marks it to go out with the next request.
    impl_->ForHeldReplies([](Output& out, Clock::time_point now) { out.start = now; });
}

void UnitSimulator::ReleaseHeldRepliesAtTheNextRequest() {
    impl_->ForHeldReplies([](Output& out, Clock::time_point) { out.atNextRequest = true; });
}

// True as soon as no fault has a use left, at once for an empty list; false when the limit passes
// first.
bool UnitSimulator::AwaitFaultsUsed(std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(impl_->mu);
    return impl_->changed.wait_for(lock, limit, [this] {
        return std::none_of(impl_->faults.begin(), impl_->faults.end(),
                            [](const Fault& f) { return f.times > 0; });
    });
}

// True once any open channel has a reply whose delay has not yet run out. now is read afresh each
// time the test is checked, which happens on each notification of `changed`.
bool UnitSimulator::AwaitHeldReply(std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(impl_->mu);
    return impl_->changed.wait_for(lock, limit, [this] {
        const auto now = Clock::now();
        return impl_->AnyChannel([now](const Channel& ch) { return Held(ch, now); });
    });
}

bool UnitSimulator::AwaitRepliesSent(std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> lock(impl_->mu);
    // After a round that reads what has come by now: the thread reads, with
    // the lock, whatever has come before it takes its next round's results.
    const uint64_t after = impl_->rounds;
    // The wake starts a new round now; e.g. with rounds 7 here, the wait needs round 8 to finish,
    // or no thread running, and then no channel holding a reply or queued lines.
    impl_->Wake();
    return impl_->changed.wait_for(lock, limit, [this, after] {
        return (impl_->rounds > after || !impl_->thread.joinable()) &&
               !impl_->AnyChannel(
                   [](const Channel& ch) { return ch.out.has_value() || !ch.lines.empty(); });
    });
}

// Polls the slave end without mu, so the engine keeps running; nothing is read, so the data stays
// for the test to read.
bool UnitSimulator::AwaitPtyReadable(std::chrono::milliseconds limit) const {
    int fd;
    {
        std::lock_guard<std::mutex> lock(impl_->mu);
        fd = impl_->ptySlaveFd;
    }
    if (fd < 0)
        return false;
    pollfd p{fd, POLLIN, 0};
    const auto end = Clock::now() + limit;
    for (;;) {
        // Recomputed after each EINTR; a limit already passed polls once with 0 rather than a
        // negative wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        const int n = ::poll(&p, 1, static_cast<int>(std::max<int64_t>(0, left.count())));
        if (n < 0 && errno == EINTR)
            continue;
        return n > 0 && (p.revents & POLLIN);
    }
}

std::vector<TranscriptEntry> UnitSimulator::Transcript() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return {impl_->transcript.begin(), impl_->transcript.end()};
}

void UnitSimulator::ClearTranscript() {
    std::lock_guard<std::mutex> lock(impl_->mu);
    impl_->transcript.clear();
}

int UnitSimulator::ConnectionCount() const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    return impl_->connectionCount;
}

// fn runs with mu held, keeping the engine thread out while it runs; since std::mutex is not
// recursive, fn must not call back into this simulator's members.
void UnitSimulator::WithFiles(const std::function<void(FileStore&)>& fn) const {
    std::lock_guard<std::mutex> lock(impl_->mu);
    fn(impl_->unit.files);
}

} // namespace unitsim
