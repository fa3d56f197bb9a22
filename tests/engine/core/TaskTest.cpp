/*
 * Runs coroutine tasks on a host component and checks when they resume, how they end and what they
 * log. startTask runs a task at once up to its first wait, and engine.frame() resumes it from
 * there. A task belongs to the component that started it and ends when that object is destroyed or
 * deactivated. The fixture drives time by hand in frames of 1/60 s, so results can be given in
 * whole frames.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

struct Host : Component {};

class TaskTest : public ::testing::Test {
  protected:
    // Runs frames of 1/60 s until `seconds` of unscaled time have passed.
    void runFor(double seconds) {
        // Adding 0.5 rounds to the nearest frame; without it a product such as 9.999 would be cut
        // to 9 frames.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine.manualClock()->advance(1.0 / 60.0);
            engine.frame();
        }
    }
    Engine engine;
    // Must stay below engine: members are built in order, and creating an object needs the engine
    // to exist.
    Host& host = GameObject::create("host").addComponent<Host>();
};

// Notes the unscaled time whichever clock the wait used, so that both kinds can be compared. The
// task writes through markedAt, which must outlive it.
Task waitThenMark(double seconds, double* markedAt, bool realtime) {
    if (realtime)
        co_await waitRealtime(seconds);
    else
        co_await waitSeconds(seconds);
    *markedAt = engine::time().unscaledTime;
}

struct WaitCase {
    float timeScale;
    bool realtime;
    double expectedUnscaled;  // < 0: never within the run
};

class WaitAtScaleTest : public TaskTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitAtScaleTest, ResumesAfterTheRightAmountOfItsClock) {
    const WaitCase c = GetParam();
    engine.time().timeScale = c.timeScale;
    double markedAt = -1;
    host.startTask(waitThenMark(1.0, &markedAt, c.realtime));
    runFor(3.0);
    // The -1 set above is still there if the task never resumed. A wait ends only on a frame,
    // hence the slack of one frame below.
    if (c.expectedUnscaled < 0)
        EXPECT_LT(markedAt, 0) << "a scaled wait stands still at time scale 0";
    else
        EXPECT_NEAR(markedAt, c.expectedUnscaled, 1.0 / 60.0 + 1e-9);
}

// A scaled wait of 1 s takes 0.5 s of unscaled time at scale 2 and never ends at scale 0, while a
// realtime wait takes 1 s at either.
INSTANTIATE_TEST_SUITE_P(Scales, WaitAtScaleTest,
                         ::testing::Values(WaitCase{1.0f, false, 1.0}, WaitCase{2.0f, false, 0.5},
                                           WaitCase{0.0f, false, -1.0}, WaitCase{0.0f, true, 1.0},
                                           WaitCase{2.0f, true, 1.0}));

TEST_F(TaskTest, ZeroWaitAtScaleZeroResumesEveryFrame) {
    engine.time().timeScale = 0;
    int ticks = 0;
    auto loop = [](int* ticks) -> Task {
        for (;;) {
            // At scale 0 this waits 0 s and must still give way until the next frame, or the loop
            // would never return.
            co_await waitSeconds(0.5 * engine::time().timeScale);
            ++*ticks;
        }
    };
    host.startTask(loop(&ticks));
    runFor(10.0 / 60.0);
    EXPECT_EQ(ticks, 10);
}

TEST_F(TaskTest, TaskEndsWithItsComponent) {
    int ticks = 0;
    auto loop = [](int* ticks) -> Task {
        for (;;) {
            co_await nextFrame();
            ++*ticks;
        }
    };
    host.startTask(loop(&ticks));
    runFor(5.0 / 60.0);
    EXPECT_EQ(ticks, 5);
    GameObject::destroy(&host.gameObject());
    runFor(5.0 / 60.0);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(engine.tasks().runningCount(), 0u);
}

TEST_F(TaskTest, DeactivatingTheObjectEndsItsTasks) {
    int ticks = 0;
    auto loop = [](int* ticks) -> Task {
        for (;;) {
            co_await nextFrame();
            ++*ticks;
        }
    };
    host.startTask(loop(&ticks));
    runFor(2.0 / 60.0);
    host.gameObject().setActive(false);
    // No frame runs between the two switches, yet the loop is gone for good: being active again
    // does not bring a task back.
    host.gameObject().setActive(true);
    runFor(2.0 / 60.0);
    EXPECT_EQ(ticks, 2);
}

TEST_F(TaskTest, ExceptionEndsOnlyThatTaskAndIsLogged) {
    std::vector<std::string> lines;
    auto previous = Log::setCapture([&](std::string_view l) { lines.emplace_back(l); });
    auto failing = []() -> Task {
        co_await nextFrame();
        throw std::runtime_error("lost");
    };
    double markedAt = -1;
    host.startTask(failing());
    // Shares its host with the failing task, so its mark shows that the component's other tasks go
    // on.
    host.startTask(waitThenMark(0.1, &markedAt, false));
    runFor(0.5);
    Log::setCapture(previous);
    EXPECT_GT(markedAt, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Host.task failed: lost");
}

TEST_F(TaskTest, AwaitingATaskRunsItInlineAndPassesItsException) {
    std::string trace;
    auto child = [](std::string* t, bool fail) -> Task {
        *t += "c";
        co_await nextFrame();
        if (fail)
            throw std::runtime_error("child");
        *t += "C";
    };
    auto parent = [&](std::string* t) -> Task {
        co_await child(t, false);
        *t += "p";
        try {
            co_await child(t, true);
        } catch (const std::runtime_error&) {
            *t += "!";
        }
    };
    host.startTask(parent(&trace));
    EXPECT_EQ(trace, "c");
    runFor(3.0 / 60.0);
    // The start gives "c". The first frame ends that child and goes straight on to the second one,
    // adding "Cpc", and the second frame throws into the parent, adding "!". The third has nothing
    // left to do.
    EXPECT_EQ(trace, "cCpc!");
}

TEST_F(TaskTest, WaitUntilAndFutures) {
    Promise<int> promise;
    int got = 0;
    auto waiter = [](Future<int> f, int* got) -> Task { *got = co_await f; };
    host.startTask(waiter(promise.future(), &got));
    runFor(3.0 / 60.0);
    EXPECT_EQ(got, 0);
    promise.set(42);
    runFor(1.0 / 60.0);
    EXPECT_EQ(got, 42);
}

TEST_F(TaskTest, InactiveObjectRefusesToStartATask) {
    host.gameObject().setActive(false);
    int ticks = 0;
    auto once = [](int* t) -> Task {
        ++*t;
        co_return;
    };
    host.startTask(once(&ticks));
    // Not even the part of the body before a first wait has run.
    EXPECT_EQ(ticks, 0);
}

}  // namespace
