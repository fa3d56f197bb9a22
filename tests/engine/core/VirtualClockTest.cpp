#include <gtest/gtest.h>

#include "engine/core/Clock.h"

namespace engine {
namespace {

TEST(VirtualClockTest, HoldsWhileBusyAndGoesOnWhenIdleOrPastTheBound) {
    bool busy = false;
    VirtualClock clock(0.5);
    clock.holdWhile([&busy] { return busy; }, 3600.0);
    EXPECT_DOUBLE_EQ(clock.now(), 0.0);
    EXPECT_DOUBLE_EQ(clock.now(), 0.5);
    busy = true;
    EXPECT_DOUBLE_EQ(clock.now(), 0.5) << "a reply awaited: time stands";
    EXPECT_DOUBLE_EQ(clock.now(), 0.5);
    busy = false;
    EXPECT_DOUBLE_EQ(clock.now(), 1.0) << "the reply came: one frame on";

    VirtualClock bounded(0.5);
    bounded.holdWhile([] { return true; }, 0.0);
    bounded.now();
    EXPECT_DOUBLE_EQ(bounded.now(), 0.5) << "past its bound a hold lets time run";
}

}  // namespace
}  // namespace engine
