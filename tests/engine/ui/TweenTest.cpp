/*
 * Runs tweens on a headless engine whose clock is moved by hand, so where a tween stands at a
 * given frame is known in advance. A test builds a widget, starts tweens on it, steps frames, then
 * reads the transform, the colour or what the callbacks recorded. The easing test calls the curves
 * directly and needs no engine. Several tests rest on whether a tween follows scaled or real time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/TweenRunner.h"
#include "engine/ui/Tweens.h"

using namespace engine;
using namespace engine::ui;
using engine::test::UIFixture;

namespace {

// Frames of 1/8 s keep the sums exact: a 0.5 s tween ends on the fourth frame after its own.
constexpr double kFrame = 0.125;

TEST(TweenTest, ATweenEndsOnItsValueAfterItsDurationOnEitherClock) {
    struct Case {
        float timeScale;
        bool ignoreTimeScale;
        int framesToEnd;  // frames of real time after the one that made the tween
    } cases[] = {
        {1.0f, false, 4},
        {0.5f, false, 8},  // scaled time runs at half speed
        {0.5f, true, 4},
        {0.0f, true, 4},  // a paused game's dialog still slides in
    };
    for (const Case& c : cases) {
        UIFixture f;
        f.engine.time().timeScale = c.timeScale;
        GameObject& o = f.widget("o", {0, 0}, {10, 10});
        o.transform().setLocalPosition({0, 100, 0});
        bool done = false;
        tween::moveLocal(o, {0, 0, 0}, 0.5f)
            ->setIgnoreTimeScale(c.ignoreTimeScale)
            ->setEase(Ease::OutQuad)
            ->onComplete([&] { done = true; });
        // Stops one frame short of the end, so that the step after the loop must be the very one
        // that completes the tween.
        for (int i = 1; i < c.framesToEnd; ++i) {
            f.step(kFrame);
            EXPECT_FALSE(done) << "frame " << i << " scale " << c.timeScale;
        }
        // OutQuad is 1 - (1 - t)^2: one frame before the end t is 3/4 in the four-frame cases,
        // which leaves 100 / 16 = 6.25, and 7/8 in the eight-frame one, which leaves about 1.56.
        EXPECT_GT(o.transform().localPosition().y, 0.0f);
        f.step(kFrame);
        EXPECT_TRUE(done) << "scale " << c.timeScale;
        EXPECT_EQ(o.transform().localPosition(), glm::vec3(0.0f));
    }
}

TEST(TweenTest, AScaledTweenStandsStillWhileTheGameIsPaused) {
    UIFixture f;
    f.engine.time().timeScale = 0.0f;
    GameObject& o = f.widget("o", {0, 0}, {10, 10});
    auto t = tween::scale(o, 2.0f, 1.0f);
    // 3.75 s of real time, well past the tween's 1 s, but no scaled time at all.
    f.steps(30, kFrame);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(1.0f));
    // Tells a tween that waits from one that was dropped: it must go on once the scale returns.
    EXPECT_TRUE(t->isActive());
    f.engine.time().timeScale = 1.0f;
    f.steps(10, kFrame);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(2.0f));
}

TEST(TweenTest, EasingShapesTheWayButNotTheEnds) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InOutBack, Ease::OutBack, Ease::OutBounce,
                   Ease::OutElastic, Ease::InOutSine}) {
        EXPECT_NEAR(evaluate(e, 0.0f), 0.0f, 1e-4f);
        EXPECT_NEAR(evaluate(e, 1.0f), 1.0f, 1e-4f);
    }
    EXPECT_NEAR(evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
    EXPECT_LT(evaluate(Ease::InOutBack, 0.1f), 0.0f) << "backs up first";
    EXPECT_GT(evaluate(Ease::InOutBack, 0.9f), 1.0f) << "overshoots before it settles";
}

TEST(TweenTest, ASequenceRunsItsStepsAndCallbacksInOrder) {
    UIFixture f;
    GameObject& o = f.widget("o", {0, 0}, {10, 10});
    auto& image = o.addComponent<ui::Image>();
    std::vector<std::string> log;
    auto s = tween::sequence();
    // The join runs the fade beside the move, not after it. Timeline: both from 0 to 0.5 s,
    // "moved", a gap to 0.75 s, the scale to 1.0 s, then "grown" and "done" in the same frame.
    s->append(tween::moveLocal(o, {100, 0, 0}, 0.5f)->setEase(Ease::Linear))
        ->join(tween::fade(image, 0.0f, 0.5f)->setEase(Ease::Linear))
        ->appendCallback([&] { log.push_back("moved"); })
        ->appendInterval(0.25f)
        ->append(tween::scale(o, 2.0f, 0.25f))
        ->appendCallback([&] { log.push_back("grown"); });
    s->onComplete([&] { log.push_back("done"); });
    s->setIgnoreTimeScale();
    f.engine.time().timeScale = 0.0f;  // the sequence runs on real time

    f.steps(2, kFrame);  // 0.25 s
    EXPECT_NEAR(o.transform().localPosition().x, 50.0f, 1e-3f);
    EXPECT_NEAR(image.color().a, 0.5f, 1e-4f);
    EXPECT_TRUE(log.empty());
    f.steps(2, kFrame);  // 0.5 s
    EXPECT_EQ(log, std::vector<std::string>{"moved"});
    f.steps(2, kFrame);  // 0.75 s: the interval is over, the scale starts from where it is now
    EXPECT_EQ(o.transform().localScale(), glm::vec3(1.0f));
    f.steps(2, kFrame);  // 1.0 s
    EXPECT_EQ(o.transform().localScale(), glm::vec3(2.0f));
    EXPECT_EQ(log, (std::vector<std::string>{"moved", "grown", "done"}));
}

TEST(TweenTest, ATweenOfADestroyedObjectStopsWithoutItsCallback) {
    UIFixture f;
    GameObject& o = f.widget("o", {0, 0}, {10, 10});
    bool called = false;
    auto t = tween::moveLocal(o, {50, 0, 0}, 0.5f)->onComplete([&] { called = true; });
    f.step(kFrame);
    GameObject::destroy(&o);
    f.steps(10, kFrame);
    EXPECT_FALSE(called);
    // The handle can still be asked after its object is gone.
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(UISystem::current().tweens().playingCount(), 0u);
}

TEST(TweenTest, KillingAnObjectsTweensCanJumpToTheirEnd) {
    UIFixture f;
    GameObject& o = f.widget("o", {0, 0}, {10, 10});
    int completions = 0;
    tween::moveLocal(o, {50, 0, 0}, 1.0f)->onComplete([&] { ++completions; });
    tween::scale(o, 3.0f, 1.0f);
    f.step(kFrame);
    // The result counts the tweens ended. Jumping to the end also runs the callback, which the
    // move has and the scale lacks, hence one completion.
    EXPECT_EQ(tween::killTweensOf(o, true), 2);
    EXPECT_EQ(o.transform().localPosition().x, 50.0f);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(3.0f));
    EXPECT_EQ(completions, 1);
    // 2.5 s more: a 1 s tween that survived the kill would finish here and count again.
    f.steps(20, kFrame);
    EXPECT_EQ(completions, 1);
}

}  // namespace
