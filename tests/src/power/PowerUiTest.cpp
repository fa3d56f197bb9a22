/*
 * Tests the power court's screen controls: the shoot button, the power meter and the buttons that
 * lead to and from the start menu. Pointer input is queued and then takes effect as frames run, so
 * each press, move or release is followed by at least one frame before anything is checked. The
 * meter's arithmetic is also tested alone, without a court.
 */
#include <gtest/gtest.h>

#include <string>

#include "PowerCourtFixture.h"
#include "demo/UIFinger.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/PowerMeter.h"
#include "sim/ZavShooter.h"

namespace quarzo {
namespace {

// The shoot button through the engine's pointer input and the UI event system.
class ShootButtonTest : public PowerCourtFixture {
  protected:
    glm::vec2 button() {
        // When the button is not found, the expectation records a failure and the test goes on
        // with the origin, so the empty optional is never read.
        const std::optional<glm::vec2> at = UIFinger(engine).centreOf("ShootButton");
        EXPECT_TRUE(at.has_value());
        return at.value_or(glm::vec2(0.0f));
    }
    // A failed ASSERT here leaves only this helper, not the test that called it.
    void pressButton() {
        ASSERT_TRUE(runUntil([this] { return ballReady(); }, 10.0));
        engine.input().pointerMove(button());
        engine.input().pointerDown(button());
        frames(1);
        ASSERT_TRUE(shooter().shootStart);
    }
};

TEST_F(ShootButtonTest, LettingGoOnTheButtonFreezesThePower) {
    pressButton();
    frames(9);
    engine.input().pointerUp(button());
    frames(1);
    EXPECT_FALSE(shooter().shootStart);
    const float power = shooter().power;
    // Still well before the release on the 40th frame, so a charge that was not frozen would show
    // as growth.
    frames(5);
    EXPECT_FLOAT_EQ(shooter().power, power);
}

TEST_F(ShootButtonTest, SlidingOffTheButtonKeepsThePowerGrowing) {
    pressButton();
    frames(3);
    // A point off the button: the pointer goes up there, so no click is made.
    engine.input().pointerMove({100, 640});
    frames(1);
    engine.input().pointerUp({100, 640});
    frames(1);
    EXPECT_TRUE(shooter().shootStart) << "no click: the charge goes on to the release";
    const float power = shooter().power;
    frames(1);
    EXPECT_GT(shooter().power, power);
}

TEST_F(ShootButtonTest, TheMeterFillsToFullAtMaxPowerThenMarksTheOvercharge) {
    auto* fill = dynamic_cast<engine::ui::Image*>(
        engine::GameObject::find("PowerFill")->getComponent<engine::ui::Image>());
    auto* over = engine::GameObject::find("OverFill")->getComponent<engine::ui::Image>();
    ASSERT_NE(fill, nullptr);
    ASSERT_NE(over, nullptr);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f) << "empty before the first shot";
    pressButton();
    frames(8);  // nine ticks with the press frame: half the meter
    EXPECT_NEAR(fill->fillAmount, 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(over->fillAmount, 0.0f);
    // Now 18 ticks of 0.8 / 18 each: 2.0 + 0.8 reaches maxPower, 2.8.
    frames(9);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);
    // After 28 ticks the power is about 3.24, past maxPower and inside the overcharge zone.
    frames(10);
    EXPECT_GT(over->fillAmount, 0.0f);
}

struct LevelCase {
    float power;
    float full, over;
    int percent;
};

TEST(PowerMeterLevels, FullAtMaxPowerAndTheOverchargeBeyond) {
    // minPower 2, maxPower 2.8, the overcharge zone up to 3.8.
    for (const LevelCase& c :
         {LevelCase{1.5f, 0, 0, 0}, LevelCase{2.0f, 0, 0, 0}, LevelCase{2.4f, 0.5f, 0, 50},
          LevelCase{2.8f, 1, 0, 100}, LevelCase{3.3f, 1, 0.5f, 163}, LevelCase{4.5f, 1, 1, 313}}) {
        // For 3.3, full stops at 1, over is (3.3 - 2.8) / (3.8 - 2.8) = 0.5, and percent is 1.3 /
        // 0.8 = 162.5, rounded to 163. Both fills stop at 1, but percent keeps rising: 4.5 gives
        // 313.
        const PowerMeter::Levels l = PowerMeter::levelsFor(c.power, 2.0f, 2.8f, 3.8f);
        EXPECT_NEAR(l.full, c.full, 1e-5f) << c.power;
        EXPECT_NEAR(l.over, c.over, 1e-5f) << c.power;
        EXPECT_EQ(l.percent, c.percent) << c.power;
    }
}

}  // namespace
}  // namespace quarzo

namespace quarzo {
namespace {

// The start menu's practice entry opens the power court; its home button returns.
TEST_F(PowerCourtFixture, ThePracticeEntryOpensThePowerCourtAndHomeLeadsBack) {
    UIFinger finger(engine);
    const auto tapAndSettle = [&](const char* name) {
        ASSERT_TRUE(finger.tap(name)) << name;
        // The finger is updated before each frame, so that its input is there for that frame to
        // handle; five rounds let the tap and the scene change finish.
        for (int i = 0; i < 5; ++i) {
            finger.update();
            frames(1);
        }
    };
    tapAndSettle("HomeButton");
    EXPECT_EQ(engine.scenes().activeSceneName(), "StartScene");
    EXPECT_EQ(ZavShooter::shooter, nullptr);
    tapAndSettle("PracticeButton");
    EXPECT_EQ(engine.scenes().activeSceneName(), "PowerCourt");
    EXPECT_NE(ZavShooter::shooter, nullptr);
}

}  // namespace
}  // namespace quarzo
