/*
 * Builds the reply datagrams of simulated units and answers the unit search over UDP.
 * SearchResponder::Start binds a nonblocking datagram socket and creates an eventfd, then starts a
 * thread of its own that polls both; each 3-byte search request gets every stored reply, in order,
 * sent either back to the sender or to the broadcast address, as replyTo_ says. mu_ guards the
 * replies, counters, last sender and stop flag, which that thread shares with the caller's setters
 * and getters. Stop wakes the thread through the eventfd, joins it and closes both descriptors, so
 * Start can bind again. The UnitSimulator members at the end create the responder on first use.
 */
#include "tools/unitsim/SimUdp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace unitsim {

namespace {

// Writes `a` most significant byte first into d[at..at+3]; e.g. 0x01020304 gives 01 02 03 04. The
// caller must have sized `d` to hold all four bytes.
void PutAddress(std::vector<uint8_t>& d, size_t at, uint32_t a) {
    d[at] = static_cast<uint8_t>(a >> 24);
    d[at + 1] = static_cast<uint8_t>(a >> 16);
    d[at + 2] = static_cast<uint8_t>(a >> 8);
    d[at + 3] = static_cast<uint8_t>(a);
}

constexpr uint16_t kSearchReplyPort = 9090;

} // namespace

std::vector<uint8_t> SearchReplyDatagram(const SearchUnit& u) {
    // A 32-byte fixed part, then the name, then the trailer; bytes 28 to 30 stay zero. E.g. a
    // 5-character name and a 4-byte trailer give 41 bytes.
    std::vector<uint8_t> d(32 + u.name.size() + u.trailer.size(), 0);
    d[0] = 0x88;
    d[1] = u.mark;
    d[2] = u.status;
    d[3] = u.onOff;
    PutAddress(d, 4, u.ip);
    PutAddress(d, 8, u.mask);
    PutAddress(d, 12, u.gateway);
    std::copy(u.mac.begin(), u.mac.end(), d.begin() + 16);
    d[22] = u.versionMajor;
    d[23] = u.versionMinor;
    d[24] = static_cast<uint8_t>(u.tcpPort >> 8);
    d[25] = static_cast<uint8_t>(u.tcpPort);
    d[26] = u.run;
    d[27] = u.model;
    // A nameLength of 0 or more is written as given, even when it disagrees with the name that
    // follows; values above 255 keep only their low byte. A negative one uses the name's real
    // size, capped at 255.
    d[31] = u.nameLength >= 0 ? static_cast<uint8_t>(u.nameLength)
                              : static_cast<uint8_t>(std::min<size_t>(u.name.size(), 255));
    std::copy(u.name.begin(), u.name.end(), d.begin() + 32);
    std::copy(u.trailer.begin(), u.trailer.end(), d.begin() + 32 + u.name.size());
    // The cut or padding applies to the whole datagram after the name and trailer are placed; e.g.
    // length 36 on a 41-byte datagram drops the last five trailer bytes.
    if (u.length != 0)
        d.resize(u.length, 0);
    return d;
}

// Gives the text that ParseSearchReplyTo accepts; a value outside the three enumerators falls
// through to the empty name.
const char* SearchReplyName(SearchReplyTo to) {
    switch (to) {
    case SearchReplyTo::Sender:
        return "sender";
    case SearchReplyTo::BroadcastToSenderPort:
        return "bcast-sender-port";
    case SearchReplyTo::BroadcastTo9090:
        return "bcast-9090";
    }
    return "";
}

// Compares against the name of each entry of kSearchReplyReadings; `to` is left untouched when
// nothing matches.
bool ParseSearchReplyTo(const std::string& text, SearchReplyTo& to) {
    for (const SearchReplyTo reading : kSearchReplyReadings)
        if (text == SearchReplyName(reading)) {
            to = reading;
            return true;
        }
    return false;
}

// Only an exact 3-byte datagram counts: a longer one beginning with the same bytes is not a
// request.
bool IsSearchRequest(const uint8_t* data, size_t size) {
    return size == 3 && data[0] == 0x88 && data[1] == 0x40 && data[2] == 0x00;
}

SearchResponder::SearchResponder() = default;

SearchResponder::~SearchResponder() {
    Stop();
}

// Returns 0 without touching the running socket when already started. A bad address, or a failing
// socket, bind, getsockname or eventfd, also returns 0 and leaves fd_ at -1; getsockname reads
// back the port the system chose when `port` is 0.
uint16_t SearchResponder::Start(const std::string& address, uint16_t port) {
    std::lock_guard<std::mutex> lock(mu_);
    if (fd_ >= 0)
        return 0;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1)
        return 0;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    socklen_t len = sizeof local;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0) {
        ::close(fd);
        return 0;
    }
    // Run polls this descriptor so that Stop can wake a thread that otherwise waits in poll with
    // no time limit.
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0) {
        ::close(fd);
        return 0;
    }
    fd_ = fd;
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
    return ntohs(local.sin_port);
}

// stopping_ is set under the lock before the eventfd is written, so the woken thread sees it and
// returns. When never started, wakeFd_ is -1 and the thread is not joinable, so only the flags are
// reset. The descriptors are closed only after the join, so the thread never polls a closed one.
void SearchResponder::Stop() {
    {
        std::lock_guard<std::mutex> lock(mu_);
        stopping_ = true;
    }
    if (wakeFd_ >= 0) {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
    if (thread_.joinable())
        thread_.join();
    std::lock_guard<std::mutex> lock(mu_);
    if (fd_ >= 0)
        ::close(fd_);
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
    fd_ = wakeFd_ = -1;
    stopping_ = false;
}

void SearchResponder::AddUnit(const SearchUnit& unit) {
    std::lock_guard<std::mutex> lock(mu_);
    // A copies value of 0 or below still adds one reply; copies 3 adds three identical datagrams,
    // all sent for every request.
    for (int i = 0; i < std::max(1, unit.copies); ++i)
        replies_.push_back(SearchReplyDatagram(unit));
}

void SearchResponder::AddDatagram(const std::vector<uint8_t>& datagram) {
    // A request of our own would be answered by ourselves again and again.
    if (datagram.empty() || IsSearchRequest(datagram.data(), datagram.size()))
        return;
    // The bytes are stored as given, with no check of the reply layout.
    std::lock_guard<std::mutex> lock(mu_);
    replies_.push_back(datagram);
}

// Only the replies go; the request and send counters and the last sender are kept.
void SearchResponder::Clear() {
    std::lock_guard<std::mutex> lock(mu_);
    replies_.clear();
}

void SearchResponder::SetReplyTo(SearchReplyTo to) {
    std::lock_guard<std::mutex> lock(mu_);
    replyTo_ = to;
}

int SearchResponder::RequestCount() const {
    std::lock_guard<std::mutex> lock(mu_);
    return requests_;
}

int SearchResponder::RepliesSent() const {
    std::lock_guard<std::mutex> lock(mu_);
    return sent_;
}

std::string SearchResponder::LastRequestFrom() const {
    std::lock_guard<std::mutex> lock(mu_);
    return lastFrom_;
}

// A poll failure other than EINTR ends the thread without setting stopping_; Stop still joins it.
// The lock is held while a whole batch is drained, so setters and getters wait until it is
// answered. An EINTR (ready below zero) or a wake with no datagram loops back to poll.
void SearchResponder::Run() {
    for (;;) {
        pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {fd_, POLLIN, 0}};
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno != EINTR)
            return;
        std::lock_guard<std::mutex> lock(mu_);
        if (stopping_)
            return;
        if (ready <= 0 || !(fds[1].revents & POLLIN))
            continue;
        // Drains every datagram queued on the nonblocking socket; recvfrom fails once it is empty,
        // ending the batch. A datagram longer than the buffer comes back cut to 2048 bytes and so
        // is never taken for a request.
        for (;;) {
            uint8_t buffer[2048];
            sockaddr_in from{};
            socklen_t fromLen = sizeof from;
            const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0,
                                         reinterpret_cast<sockaddr*>(&from), &fromLen);
            if (n < 0)
                break;
            // Replies of units, ours included, come by here too: only a
            // request is answered.
            if (!IsSearchRequest(buffer, static_cast<size_t>(n)))
                continue;
            char address[INET_ADDRSTRLEN] = {};
            ::inet_ntop(AF_INET, &from.sin_addr, address, sizeof address);
            lastFrom_ = std::string(address) + ":" + std::to_string(ntohs(from.sin_port));
            sockaddr_in to = from;
            if (replyTo_ != SearchReplyTo::Sender)
                to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
            if (replyTo_ == SearchReplyTo::BroadcastTo9090)
                to.sin_port = htons(kSearchReplyPort);
            // A failed send is neither retried nor counted. sent_ counts datagrams and requests_
            // requests: two replies and three requests give sent_ 6 when every send succeeds.
            for (const auto& reply : replies_)
                if (::sendto(fd_, reply.data(), reply.size(), MSG_NOSIGNAL,
                             reinterpret_cast<sockaddr*>(&to), sizeof to) >= 0)
                    ++sent_;
            ++requests_;
        }
    }
}

// ---- the simulator's calls ----

uint16_t UnitSimulator::StartUdp(const std::string& address, uint16_t port) {
    // A second StartUdp while the responder runs returns 0, as Start does.
    if (!search_)
        search_ = std::make_unique<SearchResponder>();
    return search_->Start(address, port);
}

void UnitSimulator::AddSearchUnit(const SearchUnit& unit) {
    // The add and reply-to setters create the responder themselves, so units can be set up before
    // StartUdp; Stop keeps them for the next start.
    if (!search_)
        search_ = std::make_unique<SearchResponder>();
    search_->AddUnit(unit);
}

void UnitSimulator::AddSearchDatagram(const std::vector<uint8_t>& datagram) {
    if (!search_)
        search_ = std::make_unique<SearchResponder>();
    search_->AddDatagram(datagram);
}

void UnitSimulator::ClearSearchUnits() {
    // Clearing never creates a responder: with none there is nothing to clear.
    if (search_)
        search_->Clear();
}

void UnitSimulator::SetSearchReplyTo(SearchReplyTo to) {
    if (!search_)
        search_ = std::make_unique<SearchResponder>();
    search_->SetReplyTo(to);
}

int UnitSimulator::SearchRequestCount() const {
    // The getters report 0, or an empty string, when no responder was ever created.
    return search_ ? search_->RequestCount() : 0;
}

int UnitSimulator::SearchRepliesSent() const {
    return search_ ? search_->RepliesSent() : 0;
}

std::string UnitSimulator::SearchRequestFrom() const {
    return search_ ? search_->LastRequestFrom() : std::string();
}

} // namespace unitsim
