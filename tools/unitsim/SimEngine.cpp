// The simulator's transports and its one thread. Every descriptor is
// non-blocking and waited on with ppoll(); the thread sleeps only in ppoll,
// whose time-out is the next moment something is due (a paced character, a
// late reply, a request whose characters are still "on the wire"). Stop()
// wakes it through an eventfd and joins it.
//
// Each connection (a TCP client, or the pseudo-terminal) is a Channel: the
// characters received so far, complete request lines waiting to be taken,
// at most one reply being written, and the multi-frame exchange in progress.
// A channel takes its next request only after its last reply is fully
// written, as a unit answers one request at a time.
#include "tools/unitsim/SimEngine.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "tools/unitsim/SimFrames.h"
#include "tools/unitsim/SimUdp.h"

namespace unitsim {
namespace {

// The program opens its serial port exclusively (TIOCEXCL). A real port loses
// that mark at its last close; a pseudo-terminal keeps it while its master is
// open, and a second open by anyone but root then fails with EBUSY. So the
// simulator clears the mark through its own slave descriptor whenever it
// wakes, and wakes at least this often while the pty is open.
constexpr std::chrono::milliseconds kExclusiveClearPeriod{100};
constexpr size_t kTranscriptLimit = 200000; // entries; beyond it the oldest half goes
constexpr size_t kOversizeData = 4200;      // data characters of the Oversize fault's frame
const std::string kGarbage = "??GARBAGE\xFF??";

// A success reply to a frame of a chunked request in the form the unit uses.
void ShapeAcknowledgement(frames::Reply& r, AckForm form) {
    if (r.kind != frames::Reply::Kind::Success)
        return;
    if (form == AckForm::Mark) {
        r.echo.clear();
    } else if (form == AckForm::Bare) {
        r.kind = frames::Reply::Kind::Continuation;
        r.data.clear();
    }
}

} // namespace

void UnitSimulator::Impl::Wake() {
    if (wakeFd >= 0) {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
    }
}

// Called with mu held.
bool UnitSimulator::Impl::EnsureThread() {
    if (thread.joinable())
        return true;
    if (wakeFd < 0)
        wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd < 0)
        return false;
    stopping = false;
    thread = std::thread([this] { Run(); });
    return true;
}

// Called with mu held and the thread stopped.
void UnitSimulator::Impl::CloseTransports() {
    for (Channel& c : clients)
        CloseFd(c.fd);
    clients.clear();
    CloseFd(listenFd);
    port = 0;
    if (pty) {
        CloseFd(pty->fd);
        pty.reset();
    }
    CloseFd(ptySlaveFd);
    if (!ptyLink.empty()) {
        char target[PATH_MAX];
        ssize_t n = ::readlink(ptyLink.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, static_cast<size_t>(n)) == ptyDevice)
            ::unlink(ptyLink.c_str());
    }
    ptyLink.clear();
    ptyDevice.clear();
    charTime = std::chrono::nanoseconds(0);
}

void UnitSimulator::Impl::Record(bool fromUnit, const std::string& frame) {
    if (transcript.size() >= kTranscriptLimit)
        transcript.erase(transcript.begin(), transcript.begin() + kTranscriptLimit / 2);
    transcript.push_back({fromUnit, frame});
}

// The first active fault for this frame's command; counts skips and uses.
std::optional<Fault> UnitSimulator::Impl::TakeFault(const std::string& code) {
    std::optional<Fault> chosen;
    for (auto it = faults.begin(); it != faults.end();) {
        if (!it->command.empty() && it->command != code) {
            ++it;
            continue;
        }
        if (it->skip > 0) {
            --it->skip;
            ++it;
            continue;
        }
        if (chosen) { // one fault per frame; a later one waits for the next frame
            ++it;
            continue;
        }
        chosen = *it;
        if (it->times > 0 && --it->times == 0)
            it = faults.erase(it);
        else
            ++it;
    }
    return chosen;
}

void UnitSimulator::Impl::Send(Channel& ch, const std::string& frame, Clock::time_point at) {
    Record(true, frame);
    Output o;
    o.bytes = frame + '\r';
    o.start = at;
    if (Paced(ch)) {
        o.start = std::max(at, ch.txWire);
        ch.txWire = o.start + charTime * static_cast<int64_t>(o.bytes.size());
    }
    ch.out = std::move(o);
}

void UnitSimulator::Impl::Process(Channel& ch, const std::string& line, Clock::time_point now) {
    Record(false, line);
    frames::Request q = frames::ParseRequest(line);
    if (!q.isFrame)
        return; // noise without a start character: a unit does not answer it
    if (ch.muted) {
        if (!q.isCommand)
            return;
        ch.muted = false;
    }
    const std::string code = EffectiveCode(ch.transfer, q);
    const bool chunked = IsChunkedRequestFrame(ch.transfer, q);
    const std::optional<Fault> f = TakeFault(code);
    const Clock::time_point at = f ? now + f->delay : now;
    if (f) {
        switch (f->kind) {
        case FaultKind::NoReply:
            return;
        case FaultKind::Garbage:
            Send(ch, kGarbage, at);
            return;
        case FaultKind::ErrorFrame:
            Send(ch, frames::Serialize(frames::ErrorReply(q.start, f->errorCode)), at);
            return;
        case FaultKind::Busy:
            Send(ch, frames::Serialize(frames::ErrorReply(q.start, frames::kErrBusy)), at);
            return;
        case FaultKind::Disconnect:
            if (!ch.pty) {
                ch.closed = true;
            } else { // no answer; the rest of this request is dropped
                ch.transfer.Reset();
                ch.lines.clear();
                ch.rx.clear();
                ch.muted = true;
            }
            return;
        case FaultKind::EmptyFrame:
            if (q.checkOk && !q.isCommand && q.args.empty() && q.more &&
                ch.transfer.kind == Transfer::Kind::Read) {
                Send(ch, frames::Serialize(frames::ContinuationReply(q.start, {}, true)), at);
                return;
            }
            break;
        case FaultKind::Oversize: {
            std::string body = std::string(1, q.start) + "EE$" + code.substr(0, 2) +
                               std::string(kOversizeData, '0');
            Send(ch, body + frames::HexByte(frames::CheckCode(body)), at);
            return;
        }
        default:
            break;
        }
    }

    frames::Reply r = Handle(unit, ch.transfer, q);
    if (chunked)
        ShapeAcknowledgement(r, ackForm);
    bool wrongCheck = false;
    if (f) {
        switch (f->kind) {
        case FaultKind::WrongCheckCode:
            wrongCheck = true;
            break;
        case FaultKind::ShortReply:
            if (!r.data.empty())
                r.data.resize(r.data.size() / 2);
            else
                r.clipHeader = true;
            if (ch.transfer.kind == Transfer::Kind::Read) { // the reply ends here
                r.more = false;
                ch.transfer.Reset();
            }
            break;
        case FaultKind::EndEarly:
            if (r.more && (ch.transfer.kind == Transfer::Kind::Write ||
                           ch.transfer.kind == Transfer::Kind::FileText)) {
                r.more = false;
                ch.transfer.Reset();
            }
            break;
        default:
            break;
        }
    }
    Send(ch, frames::Serialize(r, wrongCheck), at);
}

// Takes in received characters; a CR ends a line. A start character in
// the middle of a line drops what came before it (a request the program
// gave up half-way, or noise), so the next request stands on its own.
void UnitSimulator::Impl::Feed(Channel& ch, const char* data, size_t n, Clock::time_point t) {
    for (size_t i = 0; i < n; ++i) {
        const char c = data[i];
        Clock::time_point arrived = t;
        if (Paced(ch)) {
            ch.rxWire = std::max(ch.rxWire, t) + charTime;
            arrived = ch.rxWire;
        }
        if (c == '\r') {
            if (!ch.rx.empty())
                ch.lines.push_back({std::move(ch.rx), arrived});
            ch.rx.clear();
        } else if ((c == '%' || c == '<') && !ch.rx.empty()) {
            ch.rx.assign(1, c);
        } else if (ch.rx.size() >= frames::kMaxRequestChars) {
            ch.rx.clear();
        } else {
            ch.rx.push_back(c);
        }
    }
}

void UnitSimulator::Impl::ReadInput(Channel& ch) {
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(ch.fd, buf, sizeof buf);
        if (n > 0) {
            Feed(ch, buf, static_cast<size_t>(n), Clock::now());
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // End of the connection, or an error. The pty cannot hang up
        // while we hold its slave; should it fail anyway, it stays.
        if (!ch.pty)
            ch.closed = true;
        return;
    }
}

// Writes what is due of the current reply; true when it is all out.
bool UnitSimulator::Impl::WriteOut(Channel& ch, Clock::time_point now) {
    Output& o = *ch.out;
    size_t limit = 0;
    if (now >= o.start) {
        limit = o.bytes.size();
        if (Paced(ch))
            limit = std::min<size_t>(limit, static_cast<size_t>((now - o.start) / charTime));
    }
    while (o.pos < limit) {
        ssize_t n = ch.pty ? ::write(ch.fd, o.bytes.data() + o.pos, limit - o.pos)
                           : ::send(ch.fd, o.bytes.data() + o.pos, limit - o.pos, MSG_NOSIGNAL);
        if (n > 0) {
            o.pos += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            ch.blocked = true;
            return false;
        }
        if (!ch.pty)
            ch.closed = true;
        o.pos = o.bytes.size(); // the reply is lost
    }
    return o.pos == o.bytes.size();
}

void UnitSimulator::Impl::Pump(Channel& ch, Clock::time_point now) {
    if (Held(ch, now) && ch.out->atNextRequest && !ch.lines.empty())
        ch.out->start = now;
    while (!ch.closed) {
        if (ch.out) {
            if (!WriteOut(ch, now))
                return;
            ch.out.reset();
        }
        if (ch.lines.empty() || ch.lines.front().due > now)
            return;
        PendingLine next = std::move(ch.lines.front());
        ch.lines.pop_front();
        Process(ch, next.line, now);
    }
}

std::optional<Clock::time_point> UnitSimulator::Impl::NextDue(const Channel& ch) const {
    if (ch.closed)
        return std::nullopt;
    if (ch.out) {
        if (ch.blocked)
            return std::nullopt;
        if (Paced(ch))
            return ch.out->start + charTime * static_cast<int64_t>(ch.out->pos + 1);
        return ch.out->start;
    }
    if (!ch.lines.empty())
        return ch.lines.front().due;
    return std::nullopt;
}

void UnitSimulator::Impl::Accept() {
    for (;;) {
        int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        clients.emplace_back();
        clients.back().fd = fd;
        ++connectionCount;
    }
}

void UnitSimulator::Impl::Run() {
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL); // pacing wants precise wake-ups
    std::unique_lock<std::mutex> lock(mu);
    std::vector<pollfd> fds;
    std::vector<Channel*> owners;
    while (!stopping) {
        fds.clear();
        owners.clear();
        fds.push_back({wakeFd, POLLIN, 0});
        owners.push_back(nullptr);
        if (listenFd >= 0) {
            fds.push_back({listenFd, POLLIN, 0});
            owners.push_back(nullptr);
        }
        std::optional<Clock::time_point> due;
        auto add = [&](Channel& ch) {
            fds.push_back({ch.fd, static_cast<short>(POLLIN | (ch.blocked ? POLLOUT : 0)), 0});
            owners.push_back(&ch);
            auto t = NextDue(ch);
            if (t && (!due || *t < *due))
                due = t;
        };
        for (Channel& c : clients)
            add(c);
        if (pty) {
            add(*pty);
            auto housekeeping = Clock::now() + kExclusiveClearPeriod;
            if (!due || housekeeping < *due)
                due = housekeeping;
        }

        timespec ts{};
        timespec* timeout = nullptr;
        if (due) {
            auto wait = std::max(*due - Clock::now(), Clock::duration::zero());
            auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
            ts.tv_sec = static_cast<time_t>(ns / 1000000000);
            ts.tv_nsec = static_cast<long>(ns % 1000000000);
            timeout = &ts;
        }
        lock.unlock();
        int ready = ::ppoll(fds.data(), fds.size(), timeout, nullptr);
        lock.lock();
        if (stopping)
            break;
        if (ready > 0) {
            for (size_t i = 0; i < fds.size(); ++i) {
                const short ev = fds[i].revents;
                if (!ev)
                    continue;
                if (fds[i].fd == wakeFd) {
                    uint64_t count;
                    [[maybe_unused]] ssize_t n = ::read(wakeFd, &count, sizeof count);
                } else if (!owners[i]) {
                    Accept();
                } else {
                    Channel& ch = *owners[i];
                    if (ev & POLLOUT)
                        ch.blocked = false;
                    if (ev & (POLLIN | POLLHUP | POLLERR))
                        ReadInput(ch);
                }
            }
        }
        if (ptySlaveFd >= 0)
            ::ioctl(ptySlaveFd, TIOCNXCL);
        const Clock::time_point now = Clock::now();
        for (Channel& c : clients)
            Pump(c, now);
        if (pty)
            Pump(*pty, now);
        for (auto it = clients.begin(); it != clients.end();) {
            if (it->closed) {
                CloseFd(it->fd);
                it = clients.erase(it);
            } else {
                ++it;
            }
        }
        ++rounds;
        changed.notify_all();
    }
}

} // namespace unitsim
