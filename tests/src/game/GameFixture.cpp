/*
 * Assembles a game session on the store fixture's engine and drives it without a court: time moves
 * through the manual clock, and ball outcomes enter through the static events of ZavBall. The
 * video helpers use the ad service, so startAds() has to come before them. A test that plays
 * several games destroys the previous session's objects itself.
 */
#include "GameFixture.h"

#include "ads/AdController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AdService.h"
#include "game/GameController.h"
#include "game/GameControllerEndless.h"
#include "game/GameControllerTime.h"
#include "game/ZavCountDownLayer.h"
#include "game/ZavReviveLayer.h"
#include "game/ZavSingleOverLayer.h"
#include "online/EventController.h"
#include "sim/ZavBall.h"
#include "ui/UIController.h"

namespace quarzo::testing_game {

void GameFixture::SetUp() {
    StoreFixture::SetUp();
    sink = std::make_shared<engine::MemoryAnalyticsSink>();
    // Installed before open() and the components, so events are recorded from start-up on.
    engine::AnalyticsSink::install(sink);
    open();
    holder = &engine::GameObject::create("GameManager");
    holder->addComponent<EventController>();
    holder->addComponent<UIController>();
}

void GameFixture::TearDown() {
    // The engine shuts down while this test's sink is still installed; the fresh sink then keeps
    // later events out of its record.
    StoreFixture::TearDown();
    engine::AnalyticsSink::install(std::make_shared<engine::MemoryAnalyticsSink>());
}

engine::AdSimulation GameFixture::quickAds() {
    engine::AdSimulation sim;
    // Equal bounds make the load time fixed instead of random.
    sim.minLatency = sim.maxLatency = 0.5;
    sim.rewardedVideoSeconds = 1.0;
    return sim;
}

void GameFixture::startAds(engine::AdSimulation simulation) {
    ads = &engine->addSubsystem<engine::AdService>(*engine, simulation);
    holder->addComponent<AdController>();
    play(0.6);  // the first frame requests, the network answers
}

GameController& GameFixture::startGame(Mode mode, bool skipCountDown) {
    engine::GameObject& scene = engine::GameObject::create("GameController");
    engine->beginBuild();
    game = &scene.addComponent<GameController>();
    game->levelCode = mode == Mode::Time ? 9902 : 9901;
    // Just the chosen mode's pointer is set; the other keeps the value it had before.
    if (mode == Mode::Time)
        time = &scene.addComponent<GameControllerTime>();
    else
        endless = &scene.addComponent<GameControllerEndless>();
    countDownLayer = &engine::GameObject::create("CountDownLayer");
    countDownLayer->addComponent<ZavCountDownLayer>();
    countDownLayer->setActive(false);
    reviveLayer = &engine::GameObject::create("ReviveLayer");
    reviveLayer->addComponent<ZavReviveLayer>();
    reviveLayer->setActive(false);
    overLayer = &engine::GameObject::create("OverLayer");
    overLayer->addComponent<ZavSingleOverLayer>();
    overLayer->setActive(false);
    // Without a count-down layer the game is in play after the first frame, ready for raised
    // events.
    if (!skipCountDown)
        game->countDownLayer = countDownLayer;
    // The overlays are assigned before endBuild() and the first frame, so the session never runs a
    // frame half wired.
    game->reviveLayer = reviveLayer;
    game->overLayer = overLayer;
    engine->endBuild();
    frames(1);
    return *game;
}

void GameFixture::frames(int count, double frame) {
    for (int i = 0; i < count; ++i) {
        engine->manualClock()->advance(frame);
        engine->frame();
    }
}

void GameFixture::play(double seconds, double frame) {
    // Rounded to whole frames: 0.95 s at 1/60 s is 57 frames.
    frames(static_cast<int>(seconds / frame + 0.5), frame);
}

void GameFixture::ballIn(int score) {
    ZavBall::OnBallIn.raise(score);
}

void GameFixture::fail() {
    ZavBall::OnFail.raise();
}

void GameFixture::throwBall() {
    ZavBall::OnThrow.raise();
}

void GameFixture::watchVideo() {
    // Stops when the reward is earned or the ad has left the screen; the null check has to come
    // first.
    while (ads->fullScreen() && !ads->fullScreen()->rewardEarned)
        frames(1);
    ads->closeFullScreen();
    play(0.3);  // the close arrives, the reward is granted 0.1 s later
}

void GameFixture::closeVideoEarly() {
    // Five frames are about 0.08 s, well short of the 1 s after which a quickAds() video pays.
    frames(5);
    ads->closeFullScreen();
    play(0.3);
}

int GameFixture::analytics(const std::string& name) const {
    int n = 0;
    for (const auto& e : sink->events)
        n += e.name == name;
    return n;
}

}  // namespace quarzo::testing_game
