#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "audio/Global.h"
#include "demo/UIFinger.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/GameController.h"
#include "game/GhostFinger.h"
#include "game/SwipeLesson.h"
#include "online/EventController.h"
#include "scenes/SceneList.h"
#include "sim/ZavBall.h"
#include "social/GameSDKManager.h"
#include "ui/UIController.h"
#include "ui/ZavGame.h"

namespace quarzo::testing_game {
namespace {

// The real game scenes on a fresh install, the ghost finger watched, shots made with a finger
// the way a player makes them; restart() starts the app again on the same data directory.
class SwipeLessonTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Preferences::setFile({});  // this test's own data directory
        startApp();
    }
    void TearDown() override {
        stopListening();
        finger.reset();
        GameFixture::TearDown();
    }
    void startApp() {
        engine::PhysicsWorld::install(*engine);
        Global::ensure();
        holder->addComponent<GameSDKManager>();
        finger.emplace(*engine);
        startAds();
        registerGameScenes();
        ASSERT_TRUE(engine->scenes().loadNow("Boot"));
        tokens[0] = ZavBall::OnBallIn.add([this](int score) { outcomes.push_back(score); });
        tokens[1] = ZavBall::OnFail.add([this] { outcomes.push_back(0); });
    }
    void stopListening() {
        ZavBall::OnBallIn.remove(tokens[0]);
        ZavBall::OnFail.remove(tokens[1]);
    }
    // A second start: the engine, the stores and the scenes anew, and the preference file read
    // again from disk (named afresh, as a new process finds it).
    void restart() {
        stopListening();
        finger.reset();
        close();
        engine::Preferences::setFile((dir / "." / "preferences.json").string());
        open();
        holder = &engine::GameObject::create("GameManager");
        holder->addComponent<EventController>();
        holder->addComponent<UIController>();
        startApp();
    }
    bool until(const std::string& scene, double limit = 5.0) {
        const double end = engine->time().unscaledTime + limit;
        while (engine->scenes().activeSceneName() != scene && engine->time().unscaledTime < end)
            frames(1);
        return engine->scenes().activeSceneName() == scene;
    }
    // The time-limit game through the loading scene, up to the end of its count-down.
    void enterGame() {
        ZavGame::playMode = ZavPlayMode::TIME;
        engine->scenes().loadScene("LoadingScene");
        ASSERT_TRUE(until("LoadingScene"));
        frames(2);
        loadingHint = textOf(engine::GameObject::find("LoadingHint"), &loadingHintLines);
        ASSERT_TRUE(until("GameTime"));
        frames(2);
        countDownLine = textOf(engine::GameObject::find("CountDownLayer"), &countDownLines);
        play(2.5);
        ASSERT_EQ(GameController::instance->gameStatus, Status_Normal);
    }
    // The text of the first label under `object`, and the words of each line it is laid out in.
    static std::string textOf(engine::GameObject* object,
                              std::vector<std::vector<std::u32string>>* lines) {
        auto* text = object ? object->getComponentInChildren<engine::ui::Text>(true) : nullptr;
        if (!text)
            return "";
        engine::ui::UISystem::of(text->engine()).refresh();
        text->relayout();
        lines->clear();
        for (const auto& line : text->layout().lines) {
            std::vector<std::u32string> words(1);
            for (const auto& glyph : line.glyphs) {
                if (glyph.codePoint != U' ')
                    words.back() += glyph.codePoint;
                else if (!words.back().empty())
                    words.emplace_back();
            }
            if (words.back().empty())
                words.pop_back();
            lines->push_back(words);
        }
        return text->text();
    }
    // The game canvas's finger, also when its object is inactive.
    GhostFinger* ghost() const {
        engine::GameObject* canvas = engine::GameObject::find("GameCanvas");
        return canvas ? canvas->getComponentInChildren<GhostFinger>(true) : nullptr;
    }
    glm::vec2 screenOf(glm::vec2 canvasPoint) const {
        engine::GameObject* object = engine::GameObject::find("GameCanvas");
        auto* canvas = object->getComponent<engine::ui::Canvas>();
        const glm::vec2 screen = glm::vec2(engine->screenSize());
        return canvasPoint * canvas->scaleFactor() + screen * 0.5f;
    }
    // A finger pressed at `from`, slid to `middle` at the ball's pace (when they differ), flicked
    // up to `to` over 0.25 s and lifted; then frames until the shot's outcome (at most 6 s).
    int swipe(glm::vec2 from, glm::vec2 middle, glm::vec2 to) {
        const size_t before = outcomes.size();
        engine::Input& input = engine->input();
        const auto moveTo = [&](glm::vec2 canvasPoint) {
            input.pointerMove(screenOf(canvasPoint));
            frames(1);
        };
        input.pointerMove(screenOf(from));
        input.pointerDown(screenOf(from));
        frames(1);
        if (middle != from) {
            for (int i = 1; i <= 30; ++i)
                moveTo(glm::mix(from, middle, i / 30.0f));
            for (int i = 0; i < 20; ++i)
                moveTo(middle);
        }
        for (int i = 1; i <= 15; ++i)
            moveTo(glm::mix(middle, to, i / 15.0f));
        input.pointerUp(screenOf(to));
        for (int i = 0; i < 360 && outcomes.size() == before; ++i)
            frames(1);
        return outcomes.size() > before ? outcomes.back() : -1;
    }
    int swipeAsShown() {
        GhostFinger* g = ghost();
        return swipe(g->swipeFrom(), g->swipeMiddle(), g->swipeTo());
    }
    // Frames until the finger shows fully again; false after `limit` seconds.
    bool untilShown(double limit) {
        const double end = engine->time().unscaledTime + limit;
        while (ghost()->presence() < 1.0f && engine->time().unscaledTime < end)
            frames(1);
        return ghost()->presence() >= 1.0f;
    }
    std::optional<int> storedOnDisk() const {
        std::ifstream in(dir / "preferences.json");
        nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
        if (!json.is_object() || !json.contains(SwipeLesson::kLearnedKey))
            return std::nullopt;
        return json[SwipeLesson::kLearnedKey].get<int>();
    }

    std::optional<UIFinger> finger;
    std::vector<int> outcomes;  // 3, 2, or 0 for a miss
    int tokens[2] = {0, 0};
    std::string loadingHint, countDownLine;
    std::vector<std::vector<std::u32string>> loadingHintLines, countDownLines;
};

TEST_F(SwipeLessonTest, AFirstGameShowsAShortStraightSwipeOnTheMiddleBallOverAndOver) {
    enterGame();
    EXPECT_EQ(loadingHint, SwipeLesson::kAdvice);
    EXPECT_EQ(countDownLine, SwipeLesson::kAdvice);
    GhostFinger* g = ghost();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(untilShown(1.0));
    EXPECT_TRUE(g->teaching());

    // On the front ball under the middle of the screen, straight up by about 220 px.
    ASSERT_NE(g->ball(), nullptr);
    const glm::vec3 ball = g->ball()->transform().position();
    EXPECT_NEAR(ball.x, 0.0f, 0.1f);
    for (const auto& other : GameController::instance->balls)
        EXPECT_LE(ball.z, other->transform().position().z + 0.05f);
    EXPECT_EQ(g->swipeMiddle(), g->swipeFrom()) << "a ball in the middle is not slid";
    EXPECT_FLOAT_EQ(g->swipeTo().x, g->swipeFrom().x);
    EXPECT_NEAR(g->swipeTo().y - g->swipeFrom().y, 225.0f, 20.0f);

    // The fingertip runs from the ball to the end of the swipe and starts over each loop.
    EXPECT_FLOAT_EQ(g->loopSeconds(), GhostFinger::kLoopSeconds);
    const int loop = static_cast<int>(std::lround(GhostFinger::kLoopSeconds * 60));
    float lowest = 1e9f, highest = -1e9f;
    std::vector<glm::vec2> firstLoop;
    for (int i = 0; i < loop; ++i) {
        frames(1);
        firstLoop.push_back(g->fingertip());
        lowest = std::min(lowest, g->fingertip().y);
        highest = std::max(highest, g->fingertip().y);
    }
    EXPECT_LE(lowest, g->swipeFrom().y);
    EXPECT_NEAR(highest, g->swipeTo().y, 1.0f);
    for (int i = 0; i < loop; i += 9) {
        frames(9);
        EXPECT_NEAR(g->fingertip().y, firstLoop[i + 8].y, 1.0f) << "frame " << i;
    }
    EXPECT_FALSE(SwipeLesson::learned());
}

TEST_F(SwipeLessonTest, ItFadesOnAThrowReturnsAfterAMissAndAFirstCleanShotEndsItForGood) {
    enterGame();
    ASSERT_TRUE(untilShown(1.0));
    GhostFinger* g = ghost();

    // A swipe far too short misses; the finger fades as the ball leaves and comes back.
    const glm::vec2 from = g->swipeFrom();
    finger->swipe(screenOf(from), screenOf(from + glm::vec2(0, 60)), 15);
    for (int i = 0; i < 16; ++i) {
        finger->update();
        frames(1);
    }
    EXPECT_FALSE(g->teaching());
    EXPECT_LT(g->presence(), 1.0f);
    EXPECT_GT(g->presence(), 0.0f) << "it fades rather than vanishes";
    play(GhostFinger::kFadeOutSeconds);
    EXPECT_EQ(g->presence(), 0.0f);
    while (outcomes.empty() && engine->time().unscaledTime < 60)
        frames(1);
    ASSERT_EQ(outcomes, std::vector<int>{0});
    ASSERT_TRUE(untilShown(6.0)) << "the next ball gets the finger again";
    EXPECT_FALSE(storedOnDisk().has_value());

    // The swipe it shows, made by a finger, goes in clean: the lesson is over.
    ASSERT_EQ(swipeAsShown(), 3);
    EXPECT_TRUE(SwipeLesson::learned());
    EXPECT_EQ(storedOnDisk(), 1);
    play(6.0);
    EXPECT_EQ(g->presence(), 0.0f) << "not on the next ball";
    EXPECT_FALSE(g->teaching());

    // The next game of this run neither shows it nor says it.
    enterGame();
    EXPECT_EQ(countDownLine, "60 seconds - score all you can");
    EXPECT_NE(loadingHint, SwipeLesson::kAdvice);
    ASSERT_NE(ghost(), nullptr);
    EXPECT_FALSE(ghost()->gameObject().activeSelf());
}

TEST_F(SwipeLessonTest, ABallBesideTheMiddleIsSlidUnderTheHoopFirstAndThatGoesInClean) {
    enterGame();
    ASSERT_TRUE(untilShown(1.0));
    GhostFinger* g = ghost();
    g->ball()->setActive(false);  // the middle ball is gone: the nearest one is beside it
    play(g->loopSeconds());
    ASSERT_NE(g->ball(), nullptr);
    EXPECT_GT(std::abs(g->ball()->transform().position().x), 0.2f);
    EXPECT_GT(std::abs(g->swipeMiddle().x - g->swipeFrom().x), 50.0f);
    EXPECT_FLOAT_EQ(g->swipeMiddle().y, g->swipeFrom().y) << "slid at the height it was pressed";
    EXPECT_FLOAT_EQ(g->swipeTo().x, g->swipeMiddle().x) << "then flicked straight up";
    EXPECT_GT(g->loopSeconds(), GhostFinger::kLoopSeconds);
    ASSERT_EQ(swipeAsShown(), 3);
}

TEST_F(SwipeLessonTest, AfterARestartAPlayerWhoScoredCleanSeesNoLesson) {
    enterGame();
    ASSERT_TRUE(untilShown(1.0));
    ASSERT_EQ(swipeAsShown(), 3);
    restart();
    enterGame();
    EXPECT_TRUE(SwipeLesson::learned());
    EXPECT_EQ(countDownLine, "60 seconds - score all you can");
    EXPECT_EQ(loadingHint, "A clean swish scores 3, off the ring scores 2");
    ASSERT_NE(ghost(), nullptr);
    EXPECT_FALSE(ghost()->gameObject().activeSelf());
    play(3.0);
    EXPECT_EQ(ghost()->presence(), 0.0f);
}

TEST_F(SwipeLessonTest, TheAdviceFillsTwoLinesWithoutALoneWordOnTheLoadingScreenAndInTheCountDown) {
    enterGame();
    for (const auto* lines : {&loadingHintLines, &countDownLines}) {
        ASSERT_EQ(lines->size(), 2u);
        for (const auto& words : *lines)
            EXPECT_GE(words.size(), 3u);
    }
}

}  // namespace
}  // namespace quarzo::testing_game
