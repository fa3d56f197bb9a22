#include <functional>
#include <memory>

#include "audio/ZavBallAudio.h"
#include "audio/ZavSoundController.h"
#include "config/ZavGameConfig.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "game/CourtFixture.h"

using namespace quarzo;
using Events = std::vector<std::string>;

namespace {

// Shots dropped onto the real hoop: 1 m above the ring, at a sideways offset from its centre.
constexpr float kDropHeight = 1.0f;
constexpr float kSwish = 0.0f;    // through the middle
constexpr float kRimIn = 0.30f;   // onto the rim, rolls in
constexpr float kRimOut = 0.70f;  // onto the rim's outer half, falls outside

class ZavBallTest : public CourtFixture {
  public:
    void SetUp() override {
        run(4);  // the rack settles
        events.clear();
        ball = balls()[0];
    }
    void drop(float offset) { launch(ball, ringCenter() + glm::vec3(offset, kDropHeight, 0)); }
    engine::GameObject* ball = nullptr;
};

TEST_F(ZavBallTest, CleanDropInScoresThreeAndLaterContactsRaiseNothing) {
    drop(kSwish);
    run(6);  // falls through, bounces on the floor, rolls back to the glass
    EXPECT_EQ(events, (Events{"throw", "in3"}));
    EXPECT_TRUE(zav(ball).goaled);
    EXPECT_TRUE(zav(ball).floored);
    // A dead zone after the ball-in changes nothing either.
    ball->transform().setPosition({0, 5, 8});
    run(1);
    EXPECT_EQ(events, (Events{"throw", "in3"}));
}

TEST_F(ZavBallTest, RingTouchThenDropInScoresTwoAndClearsAgain) {
    drop(kRimIn);
    run(6);
    EXPECT_EQ(events, (Events{"throw", "in2"}));
    EXPECT_TRUE(zav(ball).clear);
}

TEST_F(ZavBallTest, CleanThrowAfterARingTouchMissScoresThree) {
    drop(kRimOut);
    run(6);
    EXPECT_EQ(events, (Events{"throw", "fail"}));
    EXPECT_FALSE(zav(ball).clear);
    // The same ball again, clean: the miss's ring touch must not cost this shot a point.
    drop(kSwish);
    run(6);
    EXPECT_EQ(events, (Events{"throw", "fail", "throw", "in3"}));
}

TEST_F(ZavBallTest, BallRisingUpThroughTheHoopCannotScoreOnTheWayDown) {
    launch(ball, ringCenter() - glm::vec3(0, 1.0f, 0), {0, 5.5f, 0});
    bool wentAbove = false;
    for (int i = 0; i < 300; ++i) {
        frames(1);
        wentAbove = wentAbove || ball->transform().position().y > ringCenter().y + 0.3f;
    }
    EXPECT_TRUE(wentAbove);
    EXPECT_EQ(events, (Events{"throw", "fail"}));
}

struct FailCase {
    const char* name;
    std::function<void(ZavBallTest&, engine::GameObject*)> setUp;
};

class FailRuleTest : public ZavBallTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailRuleTest, FailsTheShotExactlyOnce) {
    GetParam().setUp(*this, ball);
    run(8);
    EXPECT_EQ(events, (Events{"throw", "fail"}));
}

INSTANTIATE_TEST_SUITE_P(
    ZavBall, FailRuleTest,
    ::testing::Values(
        // Falls through the far dead zone and then the one below the court.
        FailCase{"DeadZone",
                 [](ZavBallTest& t, engine::GameObject* b) {
                     t.launch(b, {0, 5, 8});
                 }},
        // Without the play zone only the floor rule is left: the second bounce fails it.
        FailCase{"SecondFloorContact",
                 [](ZavBallTest& t, engine::GameObject* b) {
                     engine::GameObject::find("PlayZone")->setActive(false);
                     t.launch(b, {0, 4.5f, 2.0f});
                     t.run(0.75);
                     EXPECT_TRUE(t.zav(b).floored);
                     EXPECT_FALSE(t.zav(b).failed);
                     t.run(0.75);  // the second bounce, long before it could rest and sleep
                     EXPECT_TRUE(t.zav(b).failed);
                 }},
        // Slow and low in the play zone, before it even reaches the floor.
        FailCase{"SlowLowInPlayZone",
                 [](ZavBallTest& t, engine::GameObject* b) {
                     t.launch(b, {0, 2.4f, 1.0f});
                     t.frames(3);
                     EXPECT_TRUE(t.zav(b).failed);
                     EXPECT_FALSE(t.zav(b).floored);
                 }},
        // A rack ball asleep against the glass, then marked thrown: the next frame fails it.
        FailCase{"Sleeping",
                 [](ZavBallTest& t, engine::GameObject* b) {
                     t.run(4);
                     ASSERT_TRUE(t.body(b).isSleeping());
                     t.zav(b).SetThrown();
                     t.frames(1);
                     EXPECT_TRUE(t.zav(b).failed);
                     EXPECT_TRUE(t.body(b).isSleeping());
                 }}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

TEST_F(CourtFixture, RackBallsThatWereNeverThrownNeverFail) {
    // Dropped from the rack points they bounce on the floor and settle: no throw, no miss.
    run(10);
    EXPECT_TRUE(events.empty());
    for (engine::GameObject* b : balls()) {
        EXPECT_TRUE(zav(b).floored);
        EXPECT_FALSE(zav(b).failed);
    }
}

// Contact sounds on a recording device.
class ZavBallSoundTest : public ZavBallTest {
  protected:
    ZavBallSoundTest() {
        auto null = std::make_unique<engine::NullAudioDevice>();
        device = null.get();
        engine.addSubsystem<engine::AudioSubsystem>(std::move(null));
        engine::Preferences::deleteAll();
    }
    ~ZavBallSoundTest() override { engine::Preferences::deleteAll(); }
    const engine::NullAudioDevice::Call& lastPlay() const {
        for (auto it = device->calls().rbegin(); it != device->calls().rend(); ++it)
            if (it->kind == engine::NullAudioDevice::CallKind::Play)
                return *it;
        throw std::runtime_error("nothing played");
    }
    static ZavBallAudio& audio(engine::GameObject* ball) {
        return *ball->getComponent<ZavBallAudio>();
    }
    engine::NullAudioDevice* device = nullptr;
    std::vector<std::shared_ptr<engine::AudioClip>> thud{
        std::make_shared<engine::AudioClip>("thud", 22050, 1, std::vector<std::int16_t>(2205))};
};

TEST_F(ZavBallSoundTest, PitchAndLoudnessFollowTheSpeedUpToFifteen) {
    struct Case {
        float speed, pitch, gain;
    };
    const Case cases[] = {{0, 1.15f, 0.0f}, {10, 0.95f, 2.5f}, {20, 0.85f, 3.75f}};
    for (const Case& c : cases) {
        body(ball).setVelocity({c.speed, 0, 0});
        audio(ball).PlayRandomClip(thud);
        EXPECT_EQ(lastPlay().clip, "thud");
        EXPECT_NEAR(lastPlay().settings.pitch, c.pitch, 1e-5f) << c.speed;
        EXPECT_NEAR(lastPlay().settings.gain, c.gain, 1e-5f) << c.speed;
    }
}

TEST_F(ZavBallSoundTest, EffectsOffPlaysSilentlyWithThePitchStillFollowingTheSpeed) {
    ZavGameConfig::SaveAudioPrefs(0);
    body(ball).setVelocity({0, -5, 0});
    audio(ball).PlayRandomClip(thud);
    EXPECT_EQ(lastPlay().settings.gain, 0.0f);
    EXPECT_NEAR(lastPlay().settings.pitch, 1.05f, 1e-5f);
    device->clearCalls();
    audio(ball).PlayRandomClip({});  // an empty set is skipped
    EXPECT_TRUE(device->calls().empty());
}

TEST_F(ZavBallSoundTest, ContactsPlayTheSetOfWhatTheBallHits) {
    engine::Resources::setRoot(QUARZO_ASSETS_DIR);
    auto& sounds = engine::GameObject::create("Sounds").addComponent<ZavSoundController>();
    ASSERT_FALSE(sounds.ballImpactRing.empty());
    device->clearCalls();
    drop(kRimIn);
    run(3);
    std::vector<std::string> played;
    for (const auto& call : device->calls())
        if (call.kind == engine::NullAudioDevice::CallKind::Play)
            played.push_back(call.clip);
    auto firstFrom = [&](const std::vector<std::shared_ptr<engine::AudioClip>>& set) {
        for (size_t i = 0; i < played.size(); ++i)
            for (const auto& clip : set)
                if (played[i] == clip->name())
                    return static_cast<int>(i);
        return -1;
    };
    const int ring = firstFrom(sounds.ballImpactRing);
    const int net = firstFrom(sounds.ballImpactNet);
    const int floor = firstFrom(sounds.ballImpactFloor);
    ASSERT_GE(ring, 0);
    ASSERT_GE(net, 0);
    ASSERT_GE(floor, 0);
    EXPECT_LT(ring, net);  // off the rim, through the net, onto the floor
    EXPECT_LT(net, floor);
}

}  // namespace
