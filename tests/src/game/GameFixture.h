#pragma once
#include <memory>
#include <string>

#include "StoreFixture.h"
#include "engine/platform/AdSimulation.h"
#include "engine/platform/AnalyticsSink.h"

namespace engine {
class AdService;
class GameObject;
}  // namespace engine

namespace quarzo {
class GameController;
class GameControllerEndless;
class GameControllerTime;
}  // namespace quarzo

namespace quarzo::testing_game {

// A game scene without court or widgets on a fresh store: the persistent singletons the
// session needs (analytics, database, dialogs, optionally ads) and a session core with its
// mode add-on and the four overlays as bare panels. Ball outcomes are raised by hand.
class GameFixture : public testing_store::StoreFixture {
  protected:
    enum class Mode { Time, Endless };

    void SetUp() override;
    void TearDown() override;

    // Ads with a quick network: loads answer in 0.5 s, videos pay after 1 s.
    void startAds(engine::AdSimulation simulation = quickAds());
    static engine::AdSimulation quickAds();
    // The game scene; the count-down runs its real 2.3 s unless `skipCountDown`.
    GameController& startGame(Mode mode, bool skipCountDown = true);
    // Frames of `frame` seconds until `seconds` have passed.
    void play(double seconds, double frame = 1.0 / 60.0);
    void frames(int count, double frame = 1.0 / 60.0);

    // Shots, raised as the balls raise them.
    static void ballIn(int score);
    static void fail();
    static void throwBall();

    // Watches the rewarded video that is on screen to its end, or closes it early.
    void watchVideo();
    void closeVideoEarly();

    int analytics(const std::string& name) const;
    std::int64_t ledger(const std::string& where = "1") {
        return count("t_booking WHERE " + where);
    }

    engine::GameObject* holder = nullptr;
    engine::AdService* ads = nullptr;
    GameController* game = nullptr;
    GameControllerTime* time = nullptr;
    GameControllerEndless* endless = nullptr;
    engine::GameObject* countDownLayer = nullptr;
    engine::GameObject* reviveLayer = nullptr;
    engine::GameObject* overLayer = nullptr;
    std::shared_ptr<engine::MemoryAnalyticsSink> sink;
};

}  // namespace quarzo::testing_game
