/*
 * Provides the process-wide Sleeper. It sleeps the whole time at once, or, when waits are sliced,
 * in kPumpSliceMs pieces with the wait pump run between them.
 */
#include <algorithm>
#include <chrono>
#include <thread>

#include "link/LinkServices.h"
#include "link/WaitSlices.h"

namespace qv {

namespace {
class ThreadSleeper final : public Sleeper {
public:
    void SleepMs(int milliseconds) override {
        using Clock = std::chrono::steady_clock;
        // A negative request counts as zero, so the loop does not run.
        const auto end = Clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
        // In slices where the window waits with us, so it keeps answering.
        for (auto now = Clock::now(); now < end; now = Clock::now()) {
            const auto left = end - now;
            if (!WaitIsSliced() || left <= std::chrono::milliseconds(kPumpSliceMs)) {
                std::this_thread::sleep_for(left);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kPumpSliceMs));
            RunWaitPump();
        }
    }
};
} // namespace

Sleeper& SystemSleeper() {
    // There is one instance for the process, built on the first call.
    static ThreadSleeper sleeper;
    return sleeper;
}

} // namespace qv
