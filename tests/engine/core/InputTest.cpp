/*
 * Feeds pointer, wheel and key events to Input and checks what the engine's frames make of them.
 * Events go in between frames or from a script, and engine.frame() turns them into the answers for
 * that frame. Physics steps do not keep pace with frames, so they read pointer edges through
 * separate calls that hold an edge until a step has seen it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

struct EdgeCounter : Component {
    int downs = 0, ups = 0;
    void fixedUpdate() override {
        Input& in = engine().input();
        // Adds a bool as 0 or 1, so an edge reported to two steps would be counted twice and one
        // that was lost not at all.
        downs += in.pointerWentDown();
        ups += in.pointerWentUp();
    }
};

TEST(InputTest, EdgesAreLatchedUntilAPhysicsStepReadsThem) {
    Engine engine;
    auto& counter = GameObject::create("c").addComponent<EdgeCounter>();
    // 5 ms frames: most run no physics step, yet every press and release must be seen once.
    int pressed = 0;
    for (int frame = 0; frame < 200; ++frame) {
        // Presses come 35 ms apart, longer than a 20 ms physics step, so two of them never wait
        // for the same step. Frames 0 to 196 give 29 presses.
        if (frame % 7 == 0) {
            engine.input().pointerDown({100, 100});
            engine.input().pointerUp({100, 300});
            ++pressed;
        }
        engine.manualClock()->advance(0.005);
        engine.frame();
    }
    // One more frame, a whole physics step long, so that an edge still waiting is read before the
    // totals are compared.
    engine.manualClock()->advance(0.02);
    engine.frame();
    EXPECT_EQ(counter.downs, pressed);
    EXPECT_EQ(counter.ups, pressed);
}

TEST(InputTest, SecondPointerIsNotThePrimary) {
    Engine engine;
    Input& in = engine.input();
    in.pointerDown({10, 10}, 0);
    engine.frame();
    in.pointerDown({500, 500}, 1);
    in.pointerMove({600, 600}, 1);
    in.pointerUp({600, 600}, 1);
    engine.frame();
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_FALSE(in.pointerUpThisFrame());
    EXPECT_EQ(in.pointerPosition(), glm::vec2(10, 10));
    in.pointerUp({20, 20}, 0);
    engine.frame();
    EXPECT_TRUE(in.pointerUpThisFrame());
    EXPECT_FALSE(in.pointerHeld());
}

TEST(InputTest, WheelTravelIsSummedForOneFrameAndLeavesThePointerAlone) {
    Engine engine;
    Input& in = engine.input();
    in.pointerMove({40, 50});
    in.scroll({0.0f, -1.0f});
    in.scroll({0.25f, -0.5f});  // a trackpad's fractions add up
    engine.frame();
    EXPECT_EQ(in.scrollThisFrame(), glm::vec2(0.25f, -1.5f));
    EXPECT_EQ(in.pointerPosition(), glm::vec2(40, 50));
    EXPECT_FALSE(in.pointerDownThisFrame());
    engine.frame();
    EXPECT_EQ(in.scrollThisFrame(), glm::vec2(0.0f)) << "a frame without wheel events";
}

TEST(InputTest, ScriptFeedsEventsAtItsFrames) {
    Engine engine;
    engine.input().setScript([](Input& in, long long frame) {
        if (frame == 3)
            in.keyDown(Key::Back);
    });
    int backs = 0;
    for (int i = 0; i < 5; ++i) {
        engine.frame();
        // Five frames are summed to show that the key counts in one frame only and does not
        // repeat.
        backs += engine.input().backKeyDown();
    }
    EXPECT_EQ(backs, 1);
}

TEST(InputTest, WheelTravelIsSummedPerFrameAndMovesNoPointer) {
    Engine engine;
    Input& in = engine.input();
    in.pointerMove({40, 50});
    in.scroll({0, -1});
    in.scroll({0.25f, -0.5f});
    engine.frame();
    EXPECT_EQ(in.scrollThisFrame(), glm::vec2(0.25f, -1.5f));
    EXPECT_EQ(in.pointerPosition(), glm::vec2(40, 50));
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_FALSE(in.pointerDownThisFrame());
    engine.frame();
    EXPECT_EQ(in.scrollThisFrame(), glm::vec2(0.0f)) << "a frame's wheel lasts one frame";
}

}  // namespace
