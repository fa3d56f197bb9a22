/*
 * Checks the frame pacing arithmetic with made-up times, so no test really sleeps. A schedule is
 * given the moment a frame ends and returns how long to wait.
 */
#include <gtest/gtest.h>

#include "engine/platform/FrameCap.h"

namespace engine {
namespace {

// Frame ends on a steady clock at 50 frames a second (a 20 ms period), and the wait each gets.
TEST(FrameSchedule, WaitsOutThePeriodAndRestartsAfterAStall) {
    // The stall at 0.5 is far past the beat due at 0.1. The restart makes the next beat 0.52, so a
    // frame ending at 0.505 waits 0.015.
    const struct {
        double end, wait;
        const char* what;
    } frames[] = {
        {0.000, 0.000, "the first frame starts the schedule"},
        {0.005, 0.015, "a 5 ms frame waits the rest of its 20 ms"},
        {0.021, 0.019, "due at 0.02, took 1 ms"},
        {0.070, 0.000, "due at 0.04, overran by 10 ms: no wait, the schedule keeps its beat"},
        {0.075, 0.005, "started at once, ended at 0.075: due at 0.08 again"},
        {0.500, 0.000, "a stall of more than a period: a new schedule from now"},
        {0.505, 0.015, "20 ms after the restart"},
    };
    FrameSchedule schedule(50);
    for (const auto& f : frames)
        EXPECT_NEAR(schedule.waitAt(f.end), f.wait, 1e-9) << f.what;
}

TEST(FrameSchedule, HoldsTheAverageRateWhenFramesVary) {
    FrameSchedule schedule(60);
    double now = 0;
    const double work[] = {0.004, 0.012, 0.002, 0.016, 0.009};
    // Starts the schedule without a wait, so the 600 frames below span 600 full periods.
    schedule.waitAt(now);
    for (int i = 0; i < 600; ++i) {
        now += work[i % 5];
        now += schedule.waitAt(now);
    }
    EXPECT_NEAR(now, 10.0, 1e-6) << "600 frames at 60 a second take ten seconds";
}

}  // namespace
}  // namespace engine
