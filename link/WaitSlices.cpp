#include "link/WaitSlices.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace qv {

namespace {

struct Pumps {
    std::vector<std::pair<const WaitPump*, std::function<void()>>> live;
    bool running = false; // a pump that waits itself is not pumped again
};

Pumps& ThreadPumps() {
    thread_local Pumps pumps;
    return pumps;
}

} // namespace

WaitPump::WaitPump(std::function<void()> pump) {
    ThreadPumps().live.emplace_back(this, std::move(pump));
}

WaitPump::~WaitPump() {
    auto& live = ThreadPumps().live;
    live.erase(std::remove_if(live.begin(), live.end(),
                              [this](const auto& entry) { return entry.first == this; }),
               live.end());
}

bool WaitIsSliced() {
    const Pumps& pumps = ThreadPumps();
    return !pumps.live.empty() && !pumps.running;
}

void RunWaitPump() {
    Pumps& pumps = ThreadPumps();
    if (pumps.live.empty() || pumps.running)
        return;
    // A copy: the pump may end a scope (the window closed meanwhile).
    const std::function<void()> pump = pumps.live.back().second;
    pumps.running = true;
    pump();
    pumps.running = false;
}

} // namespace qv
