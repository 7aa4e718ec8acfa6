// The real clock's pacing rules, computed for given wall-clock moments: nothing here sleeps.

#include "platform/paced_timer.h"

#include <gtest/gtest.h>

namespace vonalor::test {
namespace {

// Exposes PacedTimer's protected members to the test, and counts rearm calls instead of arming a
// real clock.
struct ProbeTimer final : PacedTimer {
    using PacedTimer::nextPeriod;
    using PacedTimer::PacedTimer;
    using PacedTimer::periodChangesAfterTick;
    using PacedTimer::tick;
    int rearms = 0;
    void rearm() override { ++rearms; }
};

TEST(PacedTimerTest, ACoarseTimerWakesJustAfterTheWholeSecondItsPaceReaches) {
    // The periods below are in ms and include 2 ms past the whole second. From second + 300, no
    // pace wakes at second + 1000, 700 + 2 = 702. A pace of 4650 reaches second + 4950 and waits
    // for second + 5000, also 4702.
    constexpr std::int64_t second = 1'700'000'000'000; // a whole second of the wall clock
    const struct {
        const char* what;
        bool woken;
        int pace;
        std::int64_t wall;
        int period;
    } cases[] = {
        {"no pace: the next second", false, 0, second + 300, 702},
        {"no pace, on a whole second", false, 0, second, 1002},
        {"no pace, just before one", false, 0, second + 999, 3},
        {"a pace to a whole second", false, 4700, second + 300, 4702},
        {"a pace within a second", false, 4650, second + 300, 4702},
        {"a pace of one: the next second", false, 1, second + 300, 702},
        {"a minute", false, 60'000, second, 60'002},
        {"woken: the next second, whatever the pace", true, 60'000, second + 300, 702},
    };
    // A fresh timer for each case, so no pace or dormancy carries over between cases.
    for (const auto& c : cases) {
        ProbeTimer timer("TimerFeladatok", 1, true, [] {});
        timer.setCoarse(true);
        timer.setPace(c.pace);
        if (c.woken) {
            // Sleeping and waking again puts the timer in its just-woken state, in which the pace
            // is not yet applied.
            timer.setDormant(true);
            timer.setDormant(false);
        }
        EXPECT_EQ(timer.nextPeriod(c.wall), c.period) << c.what;
        EXPECT_TRUE(timer.periodChangesAfterTick()) << c.what; // aligned anew at every tick
    }
}

TEST(PacedTimerTest, AWokenCoarseTimerTakesItsPaceAfterItsFirstTick) {
    constexpr std::int64_t wall = 1'700'000'000'300;
    ProbeTimer timer("TimerFeladatok", 1, true, [] {});
    timer.setCoarse(true);
    timer.setDormant(true);
    // A dormant timer has no next period.
    EXPECT_EQ(timer.nextPeriod(wall), std::nullopt);
    timer.setDormant(false);
    const int before = timer.rearms;
    timer.setPace(30'000);
    EXPECT_EQ(timer.rearms, before + 1); // a new pace arms the clock again at once
    timer.setPace(30'000);
    // Setting the same pace again does not arm the clock.
    EXPECT_EQ(timer.rearms, before + 1);
    // The first period after waking ignores the pace: 1000 - 300 + 2.
    EXPECT_EQ(timer.nextPeriod(wall), 702);
    timer.tick();
    // After a tick the pace counts: 300 + 30000 reaches second + 30300, whose next whole second is
    // second + 31000, so 30700 + 2.
    EXPECT_EQ(timer.nextPeriod(wall), 30'702);
}

} // namespace
} // namespace vonalor::test
