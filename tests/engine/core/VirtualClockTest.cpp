/*
 * Steps VirtualClock by reading it, as each now() after the first moves it on by one frame of 0.5
 * s, and checks how a hold delays that.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"

namespace engine {
namespace {

TEST(VirtualClockTest, TheNextFrameWaitsWhileBusyAndGoesOnWhenIdleOrPastTheBound) {
    VirtualClock clock(0.5);
    int asked = 0;
    int busyFor = 0;
    clock.holdWhile(
        [&] {
            ++asked;
            return busyFor-- > 0;
        },
        3600.0);
    EXPECT_DOUBLE_EQ(clock.now(), 0.0);
    EXPECT_DOUBLE_EQ(clock.now(), 0.5);
    asked = 0;
    // The condition answers busy at 3, 2 and 1 and idle at 0, so one call of now() asks four
    // times.
    busyFor = 3;
    EXPECT_DOUBLE_EQ(clock.now(), 1.0)
        << "a reply awaited: the frame starts once it came, one frame on, with no frame of "
           "zero time in between";
    EXPECT_EQ(asked, 4) << "asked until idle, so the caller moves its requests on meanwhile";
    EXPECT_DOUBLE_EQ(clock.now(), 1.5);

    VirtualClock bounded(0.5);
    bounded.holdWhile([] { return true; }, 0.0);
    bounded.now();
    EXPECT_DOUBLE_EQ(bounded.now(), 0.5) << "past its bound a hold lets time run";
    EXPECT_DOUBLE_EQ(bounded.now(), 1.0) << "and does not wait again while the stretch lasts";
}

}  // namespace
}  // namespace engine
