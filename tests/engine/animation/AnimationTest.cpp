#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "engine/core/Animation.h"
#include "engine/core/AnimationClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Skeleton.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

constexpr double kFrame = 0.02;

float angleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b)));
}

// An arm of two bones under a root, a clip "raise" that swings the upper bone forward by 90
// degrees over 0.4 s and one "lower" of 0.3 s, events recorded by name and frame.
class AnimationTest : public ::testing::Test {
  protected:
    AnimationTest() {
        root = &GameObject::create("Figure");
        bones = buildSkeleton(*root, {{"Upper", "", {0, 2, 0}}, {"Lower", "Upper", {0, -1, 0}}});
        anim = &root->addComponent<Animation>();
        anim->fadeLength = 0;

        AnimationClip raise;
        raise.name = "raise";
        raise.length = 0.4f;
        raise.track("Upper",
                    {AnimationClip::key(0, {0, 0, 0}), AnimationClip::key(0.4f, {-90, 0, 0})});
        raise.addEvent(0.3f, "atRelease");
        raise.addEvent(0.4f, "atEnd");
        raise.addEvent(0.0f, "atStart");
        anim->addClip(raise);

        AnimationClip lower;
        lower.name = "lower";
        lower.length = 0.3f;
        lower.track("Lower",
                    {AnimationClip::key(0, {0, 0, 0}), AnimationClip::key(0.3f, {-40, 0, 0})});
        lower.addEvent(0.1f, "lowerEvent");
        anim->addClip(lower);

        for (const char* name : {"atStart", "atRelease", "atEnd", "lowerEvent"}) {
            const std::string n = name;
            recorder().onMessage(n,
                                 [this, n] { events.push_back(n + "@" + std::to_string(frame)); });
        }
        frames(1);  // awake and start
        frame = 0;
    }

    Component& recorder() {
        if (!recorder_)
            recorder_ = &root->addComponent<Component>();
        return *recorder_;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            engine.manualClock()->advance(kFrame);
            engine.frame();
        }
    }
    Transform& upper() const { return bones[0]->transform(); }
    Transform& lower() const { return bones[1]->transform(); }

    Engine engine;
    GameObject* root = nullptr;
    std::vector<GameObject*> bones;
    Animation* anim = nullptr;
    std::vector<std::string> events;
    int frame = 0;

  private:
    Component* recorder_ = nullptr;
};

TEST_F(AnimationTest, SamplingEasesBetweenKeysAndHoldsTheEnds) {
    const AnimationClip& raise = *anim->clip("raise");
    const BoneTrack& track = raise.tracks[0];
    struct Case {
        float time;
        float degrees;  // forward swing of the upper bone
    };
    for (const Case& c : {Case{-1.0f, 0.0f}, Case{0.0f, 0.0f}, Case{0.1f, 90.0f * 0.15625f},
                          Case{0.2f, 45.0f}, Case{0.4f, 90.0f}, Case{9.0f, 90.0f}}) {
        const glm::quat q = AnimationClip::sample(track, c.time).rotation;
        EXPECT_NEAR(angleBetween(glm::quat(1, 0, 0, 0), q), c.degrees, 0.05f) << "t=" << c.time;
    }
}

TEST_F(AnimationTest, BonesFollowTheirParentsThroughTheTransforms) {
    EXPECT_EQ(bones[1]->parent(), bones[0]);
    anim->sample("raise", 0.4f);
    // The upper bone turned 90 degrees forward carries the lower one from below it to in front.
    const glm::vec3 p = lower().position();
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    EXPECT_NEAR(p.z, 1.0f, 1e-4f);
    anim->resetPose();
    EXPECT_NEAR(lower().position().y, 1.0f, 1e-4f);
    EXPECT_TRUE(events.empty()) << "sampling raises no event";
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, EventsFireOncePerPlayOnTheFrameThatPassesThem) {
    ASSERT_TRUE(anim->play("raise"));
    frames(30);
    // 0.3 s is the 15th frame of 0.02 s, the end the 20th; the start fires with the first.
    EXPECT_EQ(events, (std::vector<std::string>{"atStart@1", "atRelease@15", "atEnd@20"}));
    EXPECT_FALSE(anim->isPlaying());
    events.clear();
    anim->play("raise");
    frames(30);
    EXPECT_EQ(events.size(), 3u) << "a second play fires them again, once each";
}

TEST_F(AnimationTest, QueuedClipFollowsAtTheFirstClipsEndEvenAcrossALongFrame) {
    anim->playQueued("raise");
    anim->playQueued("lower");
    EXPECT_TRUE(anim->isPlaying("raise"));
    frames(20);
    EXPECT_TRUE(anim->isPlaying("lower"));
    frames(5);  // 0.1 s into "lower"
    EXPECT_EQ(events.back(), "lowerEvent@25");
    frames(20);
    EXPECT_FALSE(anim->isPlaying());

    // Two long frames (0.25 s, the longest the engine allows) run through "raise" and 0.1 s
    // into "lower": every event fires once, in order, and "lower" keeps the time left over.
    events.clear();
    anim->playQueued("raise");
    anim->playQueued("lower");
    for (int i = 0; i < 2; ++i) {
        engine.manualClock()->advance(0.25);
        engine.frame();
    }
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].substr(0, 9), "atRelease");
    EXPECT_EQ(events[3].substr(0, 10), "lowerEvent");
    EXPECT_TRUE(anim->isPlaying("lower"));
    EXPECT_NEAR(anim->currentTime(), 0.1f, 1e-4f);
}

TEST_F(AnimationTest, AHandlerThatStartsAnotherClipEndsTheOldClipsEvents) {
    recorder().onMessage("atRelease", [this] { anim->play("lower"); });
    anim->play("raise");
    frames(20);
    EXPECT_TRUE(anim->isPlaying("lower"));
    for (const std::string& e : events)
        EXPECT_NE(e.substr(0, 5), "atEnd") << "the replaced clip's end never came";
}

TEST_F(AnimationTest, ChangesOfClipBlendFromThePoseOfThatMoment) {
    anim->fadeLength = 0.1f;
    anim->sample("raise", 0.4f);  // start from the raised pose
    const glm::quat raised = upper().localRotation();
    anim->play("lower");  // "lower" leaves the upper bone at rest
    frames(1);
    const float first = angleBetween(glm::quat(1, 0, 0, 0), upper().localRotation());
    EXPECT_GT(first, 45.0f) << "one frame into a 0.1 s fade the old pose still dominates";
    EXPECT_LT(first, 90.0f);
    frames(5);
    EXPECT_NEAR(angleBetween(glm::quat(1, 0, 0, 0), upper().localRotation()), 0.0f, 0.01f);
    EXPECT_GT(angleBetween(raised, upper().localRotation()), 89.0f);

    // After the last clip the bones blend back to rest rather than jumping.
    frames(12);
    EXPECT_FALSE(anim->isPlaying());
    frames(10);
    EXPECT_NEAR(angleBetween(glm::quat(1, 0, 0, 0), lower().localRotation()), 0.0f, 0.01f);
}

TEST_F(AnimationTest, SpeedScalesEveryClipAndUnknownClipsAreRefused) {
    anim->setSpeed(2.0f);
    anim->play("raise");
    frames(10);
    EXPECT_EQ(events, (std::vector<std::string>{"atStart@1", "atRelease@8", "atEnd@10"}));
    EXPECT_FALSE(anim->play("dance"));
    EXPECT_FALSE(anim->playQueued("dance"));
    EXPECT_EQ(anim->clip("dance"), nullptr);
}

}  // namespace
}  // namespace engine
