// The simulator's engine: its connections (channels) and the one thread
// that serves them (SimEngine.cpp), behind UnitSimulator's members.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

#include "tools/unitsim/SimUnit.h"
#include "tools/unitsim/UnitSimulator.h"

namespace unitsim {

using Clock = std::chrono::steady_clock;

struct PendingLine {
    std::string line;
    Clock::time_point due; // when its last character has arrived (paced) or was read
};

struct Output {
    std::string bytes; // frame and CR
    size_t pos = 0;
    Clock::time_point start;    // character i may go out at start + (i + 1) x character time
    bool atNextRequest = false; // held: goes out when the next request comes
};

struct Channel {
    int fd = -1;
    bool pty = false;
    bool closed = false; // TCP: close and forget at the end of this round
    std::string rx;
    Clock::time_point rxWire{}; // paced: when the last received character finished arriving
    std::deque<PendingLine> lines;
    std::optional<Output> out;
    bool blocked = false;       // the last write would have blocked: wait for POLLOUT
    Clock::time_point txWire{}; // paced: when the last character sent is through
    Transfer transfer;
    bool muted = false; // pty after a Disconnect fault: further frames of that request are dropped
};

// A reply waiting for its delay (and not yet begun) at `now`.
inline bool Held(const Channel& ch, Clock::time_point now) {
    return ch.out && ch.out->pos == 0 && ch.out->start > now;
}

inline void CloseFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

struct UnitSimulator::Impl {
    mutable std::mutex mu;
    // Told after every round of the thread and every change by a test: what
    // the Await members wait on.
    mutable std::condition_variable changed;
    uint64_t rounds = 0; // of the thread, each after it read what had come
    UnitState unit;
    std::deque<Fault> faults;
    AckForm ackForm = AckForm::Echo;
    std::deque<TranscriptEntry> transcript;
    int connectionCount = 0;

    int wakeFd = -1;
    std::thread thread;
    bool stopping = false;

    int listenFd = -1;
    uint16_t port = 0;
    std::list<Channel> clients;

    std::optional<Channel> pty;
    int ptySlaveFd = -1; // held open so that the master never sees a hang-up
    std::string ptyLink;
    std::string ptyDevice;
    std::chrono::nanoseconds charTime{0}; // one character at the pty's baud rate; 0 = not paced

    ~Impl() { CloseFd(wakeFd); }

    bool Paced(const Channel& ch) const { return ch.pty && charTime.count() > 0; }

    void Wake();
    // Called with mu held.
    bool EnsureThread();
    // Called with mu held and the thread stopped.
    void CloseTransports();
    void Record(bool fromUnit, const std::string& frame);
    // The first active fault for this frame's command; counts skips and uses.
    std::optional<Fault> TakeFault(const std::string& code);
    void Send(Channel& ch, const std::string& frame, Clock::time_point at);
    void Process(Channel& ch, const std::string& line, Clock::time_point now);
    // Takes in received characters; a CR ends a line. A start character in
    // the middle of a line drops what came before it (a request the program
    // gave up half-way, or noise), so the next request stands on its own.
    void Feed(Channel& ch, const char* data, size_t n, Clock::time_point t);
    void ReadInput(Channel& ch);
    // Writes what is due of the current reply; true when it is all out.
    bool WriteOut(Channel& ch, Clock::time_point now);
    void Pump(Channel& ch, Clock::time_point now);
    std::optional<Clock::time_point> NextDue(const Channel& ch) const;
    void Accept();
    void Run();

    // Acts on each reply held back for its delay, then wakes the thread.
    // Takes mu.
    template <class Act> void ForHeldReplies(Act act) {
        std::lock_guard<std::mutex> lock(mu);
        const auto now = Clock::now();
        for (Channel& c : clients)
            if (Held(c, now))
                act(*c.out, now);
        if (pty && Held(*pty, now))
            act(*pty->out, now);
        Wake();
    }

    // Called with mu held.
    template <class Test> bool AnyChannel(Test test) const {
        for (const Channel& c : clients)
            if (!c.closed && test(c))
                return true;
        return pty && test(*pty);
    }
};

} // namespace unitsim
