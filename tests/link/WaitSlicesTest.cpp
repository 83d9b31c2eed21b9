// The link's waits for the unit run the window's pump between slices while
// a pump lives, and only then: a poll() wait for a reply that does not come
// and a sleep before a retry, each pumped and each still as long as asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <poll.h>
#include <unistd.h>

#include "link/LinkServices.h"
#include "link/PosixIo.h"
#include "link/WaitSlices.h"

namespace qv {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kWait = std::chrono::milliseconds(200);

struct Road {
    const char* name;
    std::function<void()> wait; // waits kWait for nothing
};

class WaitSlicesTest : public ::testing::Test {
protected:
    int fds[2] = {-1, -1};
    void SetUp() override { ASSERT_EQ(::pipe(fds), 0); }
    void TearDown() override {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    std::vector<Road> Roads() {
        return {{"a reply waited for",
                 [this] {
                     short revents = 0;
                     EXPECT_EQ(posix_io::PollUntil(fds[0], POLLIN, Clock::now() + kWait, revents),
                               0);
                 }},
                {"a sleep before a retry", [] { SystemSleeper().SleepMs(200); }}};
    }
};

TEST_F(WaitSlicesTest, EachWaitPumpsBetweenItsSlicesAndLastsAsLongAsAsked) {
    for (const Road& road : Roads()) {
        SCOPED_TRACE(road.name);
        int pumps = 0;
        {
            WaitPump pump([&] { ++pumps; });
            const auto start = Clock::now();
            road.wait();
            EXPECT_GE(Clock::now() - start, kWait);
        }
        EXPECT_GE(pumps, 1) << "the window was not pumped while the link waited";
        // Without a pump the wait is one piece.
        pumps = 0;
        road.wait();
        EXPECT_EQ(pumps, 0);
    }
}

TEST_F(WaitSlicesTest, APumpThatWaitsIsNotPumpedFromInside) {
    for (const Road& road : Roads()) {
        SCOPED_TRACE(road.name);
        int depth = 0, deepest = 0, pumps = 0;
        WaitPump pump([&] {
            ++pumps;
            deepest = std::max(deepest, ++depth);
            if (pumps == 1)
                SystemSleeper().SleepMs(60); // the pump's own wait
            --depth;
        });
        road.wait();
        EXPECT_EQ(deepest, 1);
    }
}

TEST_F(WaitSlicesTest, TheNewestPumpRunsAndScopesEndInAnyOrder) {
    int first = 0, second = 0;
    auto older = std::make_unique<WaitPump>([&] { ++first; });
    auto newer = std::make_unique<WaitPump>([&] { ++second; });
    Roads()[1].wait();
    EXPECT_EQ(first, 0);
    EXPECT_GE(second, 1);
    older.reset(); // the older ends first: the newer still pumps
    second = 0;
    Roads()[1].wait();
    EXPECT_EQ(first, 0);
    EXPECT_GE(second, 1);
    newer.reset();
    EXPECT_FALSE(WaitIsSliced());
}

} // namespace
} // namespace qv
