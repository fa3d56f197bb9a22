/*
 * Runs the ad controller against a simulated ad service, on a clock that moves only when a test
 * steps it. The fixture builds the engine, the service and the player data; `startAds` then adds
 * the controller, and `step` or `runFor` plays frames until loads, retries and videos fall due.
 * Tests read the outcome from the controller's return values, the service's load counts and the
 * analytics events kept in memory. The last two press the buttons of the ad panels instead of
 * calling the service.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdController.h"
#include "common/LocalClock.h"
#include "data/DBController.h"
#include "data/DataBooking.h"
#include "data/DataLevelsTry.h"
#include "data/DataPlayer.h"
#include "demo/UIFinger.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AdRewarded.h"
#include "engine/platform/AdService.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/ui/Text.h"
#include "online/EventController.h"
#include "support/TempDataDir.h"
#include "ui/AdPanels.h"

using namespace quarzo;
using engine::AdFormat;

namespace {

// The controller is not created with the fixture but by `startAds`, so that a test can first
// remove the ads, stop the time scale or choose a failing simulation.
class AdControllerTest : public ::testing::Test {
  protected:
    // The order matters: the sink is installed before anything can report an event, and the tables
    // are set up before the player data is initialised.
    AdControllerTest() {
        engine::AnalyticsSink::install(sink);
        // Equal bounds make each load take exactly one second, which is why the tests wait two
        // seconds before they expect an ad.
        simulation.minLatency = simulation.maxLatency = 1.0;
        simulation.rewardedVideoSeconds = 5.0;
        service = &engine.addSubsystem<engine::AdService>(engine, simulation);
        holder = &engine::GameObject::create("GameManager");
        holder->addComponent<EventController>();
        holder->addComponent<DBController>();
        DBController::instance->initTables();
        DataPlayer::getInstance().initData();
    }
    // These singletons outlive the fixture's own members, so they are destroyed here to keep one
    // test's player, booking and level data out of the next.
    ~AdControllerTest() override {
        DataPlayer::destroyInstance();
        DataBooking::destroyInstance();
        DataLevelsTry::destroyInstance();
    }

    AdController& startAds(const engine::AdSimulation& sim) {
        // Set before the controller is added, so that its very first requests already follow the
        // simulation the test asked for.
        service->setSimulation(sim);
        ads = &holder->addComponent<AdController>();
        AdPanels::ensure(holder->engine());  // as the persistent singletons draw the ads
        step(1);
        return *ads;
    }
    AdController& startAds() { return startAds(simulation); }
    // The clock advances before the frame runs, so a frame sees the time it stands for. Each one
    // is a sixtieth of a second.
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.manualClock()->advance(1.0 / 60.0);
            engine.frame();
        }
    }
    // Rounds to the nearest whole frame: 9.9 s is 594 frames and 0.2 s is 12. Without the added
    // half, a product just under a whole number would lose a frame.
    void runFor(double seconds) { step(static_cast<int>(seconds * 60.0 + 0.5)); }
    int events(const std::string& name) const {
        int n = 0;
        for (const auto& e : sink->events)
            n += e.name == name;
        return n;
    }
    // Expects each "banner_ad" event to carry its outcome as a string in the first parameter. An
    // event without one throws here and fails the test.
    std::vector<std::string> bannerOutcomes() const {
        std::vector<std::string> out;
        for (const auto& e : sink->events)
            if (e.name == "banner_ad")
                out.push_back(std::get<std::string>(e.parameters->at(0).second));
        return out;
    }
    // Pacing clocks far in the past, so that only the ad's state decides.
    void longAgo() {
        ads->lastInterstitialTime = LocalClock::now() - TimeSpan::fromSeconds(1000);
        ads->lastRewardedShowTime = LocalClock::now() - TimeSpan::fromSeconds(1000);
    }
    // No latency, so a failure arrives at once and the waits measured in the retry tests are those
    // of the retry delay alone.
    static engine::AdSimulation failing() {
        engine::AdSimulation sim = *engine::AdSimulation::forMode("nofill");
        sim.minLatency = sim.maxLatency = 0.0;
        return sim;
    }

    // Members are destroyed from the last to the first, so the engine goes before the sink and the
    // data directory that its components may still use.
    test::TempDataDir dir;
    std::shared_ptr<engine::MemoryAnalyticsSink> sink =
        std::make_shared<engine::MemoryAnalyticsSink>();
    engine::AdSimulation simulation;
    engine::Engine engine;
    engine::AdService* service = nullptr;
    engine::GameObject* holder = nullptr;
    AdController* ads = nullptr;
};

// The checks fall at about 2, 208 and 211 seconds, on either side of the 210 second limit.
TEST_F(AdControllerTest, FreshRunIsTooSoonFor210SecondsThenShowsALoadedInterstitial) {
    startAds();
    runFor(2);
    EXPECT_EQ(ads->TryShowInterstitial(false), AdController::INTER_TOO_SOON);
    runFor(206);
    EXPECT_EQ(ads->TryShowInterstitial(false), AdController::INTER_TOO_SOON);
    runFor(3);
    const DateTime before = ads->lastInterstitialTime;
    // With `true` the call only asks whether an interstitial could be shown. It is made twice
    // because a check that used up the ad or recorded a time would change the second answer.
    EXPECT_EQ(ads->TryShowInterstitial(true), AdController::INTER_SHOWN);
    EXPECT_EQ(ads->TryShowInterstitial(true), AdController::INTER_SHOWN);
    EXPECT_EQ(ads->lastInterstitialTime, before) << "a check records no time";
    EXPECT_EQ(service->fullScreen(), nullptr) << "a check shows nothing";
    EXPECT_EQ(ads->TryShowInterstitial(false), AdController::INTER_SHOWN);
    EXPECT_NE(service->fullScreen(), nullptr);
    EXPECT_EQ(ads->TryShowInterstitial(true), AdController::INTER_TOO_SOON);
}

// At 211 seconds the pacing no longer holds the ad back, so the result can come only from the
// failed load.
TEST_F(AdControllerTest, NothingLoadedAfterThePacingGivesNotLoaded) {
    startAds(failing());
    runFor(211);
    EXPECT_EQ(ads->TryShowInterstitial(false), AdController::INTER_NOT_LOADED);
}

TEST_F(AdControllerTest, ARewardedAdOpeningHoldsInterstitialsBackFor210Seconds) {
    startAds();
    runFor(2);
    longAgo();
    // Shows that an interstitial was ready beforehand, so the "too soon" after the video comes
    // from the rewarded ad and not from a missing load.
    EXPECT_EQ(ads->TryShowInterstitial(true), AdController::INTER_SHOWN);
    ASSERT_TRUE(ads->ShowRewardedAd());
    step(2);
    service->closeFullScreen();
    EXPECT_EQ(ads->TryShowInterstitial(true), AdController::INTER_TOO_SOON);
    runFor(209);
    EXPECT_EQ(ads->TryShowInterstitial(true), AdController::INTER_TOO_SOON);
    runFor(2);
    EXPECT_EQ(ads->TryShowInterstitial(true), AdController::INTER_SHOWN);
}

TEST_F(AdControllerTest, AClockSetBackStaysTooSoonUntilItPassesTheRecordedTimeByTheInterval) {
    startAds();
    runFor(2);
    longAgo();
    // The recorded time lies 60 seconds ahead, as after a clock set back. After 239 seconds it is
    // 179 seconds past and still too soon; after 241 it is 181 seconds past and the check
    // succeeds. The wait after an interstitial alone thus ends near 180 seconds, sooner than the
    // 210 after a rewarded ad.
    ads->lastInterstitialTime = LocalClock::now() + TimeSpan::fromSeconds(60);
    EXPECT_EQ(ads->TryShowInterstitial(true), AdController::INTER_TOO_SOON);
    runFor(239);
    EXPECT_EQ(ads->TryShowInterstitial(true), AdController::INTER_TOO_SOON);
    runFor(2);
    EXPECT_EQ(ads->TryShowInterstitial(true), AdController::INTER_SHOWN);
}

TEST_F(AdControllerTest, RemovedAdsShowNoBannerAndNoInterstitialButKeepRewardedAds) {
    // Set before `startAds`, since the controller makes its first banner attempt in the frame that
    // call runs.
    DataPlayer::getInstance().setIsRmAd(true);
    startAds();
    runFor(2);
    longAgo();
    EXPECT_EQ(bannerOutcomes(), std::vector<std::string>{"rm"});
    EXPECT_EQ(service->bannerOnScreen(), nullptr);
    EXPECT_EQ(ads->TryShowInterstitial(false), AdController::INTER_REMOVED_ADS);
    EXPECT_TRUE(ads->isRewardedAdLoaded());
}

TEST_F(AdControllerTest, BannerIsShownOnceLoadedAndReportsEachAttempt) {
    startAds();
    // The first attempt comes in the opening frame, before the one second load can finish, so it
    // is reported as "cant".
    EXPECT_EQ(bannerOutcomes(), std::vector<std::string>{"cant"});
    runFor(2);
    ads->ShowBanner();
    EXPECT_EQ(bannerOutcomes(), (std::vector<std::string>{"cant", "show"}));
    EXPECT_NE(service->bannerOnScreen(), nullptr);
    ads->HideBanner();
    EXPECT_EQ(service->bannerOnScreen(), nullptr);
}

TEST_F(AdControllerTest, LoadFailuresRetryAfter10Then20Then30SecondsWithOneAnalyticsEvent) {
    startAds(failing());
    step(1);  // the first failures arrive
    // Added up, the checks fall at 9.9, 10.1, 29.9, 30.1, 59.9, 60.1 and 90.1 seconds. Loads are
    // therefore due at 0, 10, 30, 60 and 90: the gap grows by ten seconds and then stays at
    // thirty.
    const struct {
        double wait;
        int expected;
    } schedule[] = {{9.9, 1}, {0.2, 2}, {19.8, 2}, {0.2, 3}, {29.8, 3}, {0.2, 4}, {30.0, 5}};
    for (const auto& s : schedule) {
        runFor(s.wait);
        EXPECT_EQ(service->loadCount(AdFormat::Banner), s.expected);
        EXPECT_EQ(service->loadCount(AdFormat::Interstitial), s.expected);
    }
    EXPECT_EQ(events("ad_fail_load"), 3) << "one per kind: banner, interstitial, reward";
    EXPECT_EQ(ads->bannerFailLoadNum, 5);
    EXPECT_EQ(ads->interstitialFailLoadNum, 5);
    EXPECT_EQ(bannerOutcomes().size(), 5u) << "every banner request ends with a show attempt";
}

// With the time scale at 0, scaled time stands still. The second load at 10.2 seconds shows that
// these two retries count unscaled time.
TEST_F(AdControllerTest, BannerAndInterstitialRetriesWaitRealSecondsWhilePaused) {
    engine.time().timeScale = 0.0f;
    startAds(failing());
    runFor(9.9);
    EXPECT_EQ(service->loadCount(AdFormat::Banner), 1) << "no retry every frame at scale 0";
    EXPECT_EQ(service->loadCount(AdFormat::Interstitial), 1);
    runFor(0.3);
    EXPECT_EQ(service->loadCount(AdFormat::Banner), 2);
    EXPECT_EQ(service->loadCount(AdFormat::Interstitial), 2);
}

TEST_F(AdControllerTest, RewardedRetryRunsOnScaledTimeAndWaitsWhilePaused) {
    engine.time().timeScale = 0.0f;
    startAds(failing());
    // A minute passes for the clock but none in scaled time, so the ten second wait of the
    // rewarded retry has not begun to run down.
    runFor(60);
    EXPECT_EQ(service->loadCount(AdFormat::Rewarded), 1);
    engine.time().timeScale = 1.0f;
    runFor(10.0);
    EXPECT_EQ(service->loadCount(AdFormat::Rewarded), 1);
    runFor(1.6);
    EXPECT_EQ(service->loadCount(AdFormat::Rewarded), 2);
    step(1);
    EXPECT_EQ(ads->rewardedAdFailLoadNum, 2) << "the retry failed too";
    // Banner and interstitial went on retrying during the pause, so this count would be higher if
    // later failures were reported too.
    EXPECT_EQ(events("ad_fail_load"), 3) << "only the first failure of each kind is reported";
}

TEST_F(AdControllerTest, RequestingARewardedAdWhileOneIsLoadingOrLoadedOnlyLogs) {
    startAds();
    ads->RequestRewardedAd();
    EXPECT_EQ(service->loadCount(AdFormat::Rewarded), 1);
    runFor(2);
    ASSERT_TRUE(ads->isRewardedAdLoaded());
    const auto ad = ads->getRewardedAd();
    ads->RequestRewardedAd();
    EXPECT_EQ(service->loadCount(AdFormat::Rewarded), 1);
    EXPECT_EQ(ads->getRewardedAd(), ad);
}

TEST_F(AdControllerTest, RewardedProtocolPaysAWatchedVideoAndRequestsTheNextAd) {
    startAds();
    runFor(2);
    std::vector<std::string> calls;
    ads->addRewardedAdOnUserEarnedReward([&] { calls.push_back("reward"); });
    // Notes whether the controller already holds an ad when the handler runs, so the expected text
    // fixes the order: the next request comes before the caller hears of the close.
    ads->addRewardedAdOnAdClosed([&] {
        calls.push_back(ads->getRewardedAd() ? "closed after the next ad was requested"
                                             : "closed with no ad");
    });
    const auto shown = ads->getRewardedAd();
    ASSERT_TRUE(ads->ShowRewardedAd());
    // Just past the five second video, so the reward is earned before the ad is closed.
    runFor(5.2);
    service->closeFullScreen();
    step(1);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"reward", "closed after the next ad was requested"}));
    EXPECT_NE(ads->getRewardedAd(), shown);
    EXPECT_EQ(service->loadCount(AdFormat::Rewarded), 2);
}

TEST_F(AdControllerTest, AFailedShowDropsTheCallersHandlersSoALaterShowPaysOnlyTheNextCaller) {
    startAds();
    runFor(2);
    std::vector<std::string> calls;
    engine::AdSimulation sim = simulation;
    sim.showFailureRate = 1.0;
    service->setSimulation(sim);
    ads->addRewardedAdOnUserEarnedReward([&] { calls.push_back("revive reward"); });
    ads->addRewardedAdOnAdClosed([&] { calls.push_back("revive closed"); });
    // True means only that the show was started. Its failure arrives with the next frame, and that
    // is when the handlers registered above must be dropped.
    ASSERT_TRUE(ads->ShowRewardedAd());
    step(1);
    ASSERT_TRUE(ads->isRewardedAdLoaded()) << "the ad stays after a failed show";

    service->setSimulation(simulation);
    ads->addRewardedAdOnUserEarnedReward([&] { calls.push_back("double reward"); });
    ads->addRewardedAdOnAdClosed([&] { calls.push_back("double closed"); });
    ASSERT_TRUE(ads->ShowRewardedAd());
    runFor(5.2);
    service->closeFullScreen();
    step(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"double reward", "double closed"}));
}

TEST_F(AdControllerTest, AVideoClosedEarlyCallsOnlyTheClosedHandler) {
    startAds();
    runFor(2);
    std::vector<std::string> calls;
    ads->addRewardedAdOnUserEarnedReward([&] { calls.push_back("reward"); });
    ads->addRewardedAdOnAdClosed([&] { calls.push_back("closed"); });
    ASSERT_TRUE(ads->ShowRewardedAd());
    runFor(2);
    service->closeFullScreen();
    // Runs beyond the moment the five second video would have ended, so a reward paid late, after
    // the early close, would be caught.
    runFor(6);
    EXPECT_EQ(calls, std::vector<std::string>{"closed"});
}

// Ten seconds per failure in a row, capped at thirty: the ninth gives 30, not 90.
TEST(AdControllerRetryTest, DelayGrowsTo30Seconds) {
    EXPECT_EQ(AdController::retryDelaySeconds(1), 10);
    EXPECT_EQ(AdController::retryDelaySeconds(2), 20);
    EXPECT_EQ(AdController::retryDelaySeconds(3), 30);
    EXPECT_EQ(AdController::retryDelaySeconds(9), 30);
}

}  // namespace

namespace {

// The simulated ad panels as a player meets them: the video's count-down, the collect button
// that appears only once the reward is earned, the close button, all pressed through the UI.
TEST_F(AdControllerTest, TheVideoPanelCountsDownAndOffersCollectOnlyAtTheEnd) {
    startAds();
    runFor(2);
    UIFinger finger(engine);
    // A tap is played over several frames, so the finger is updated and the engine stepped until
    // the button has reacted. A failed assertion in here leaves only the lambda, not the test.
    auto tap = [&](const char* name) {
        ASSERT_TRUE(finger.tap(name)) << name;
        for (int i = 0; i < 4; ++i) {
            finger.update();
            step(1);
        }
    };
    bool rewarded = false, closed = false;
    ads->addRewardedAdOnUserEarnedReward([&] { rewarded = true; });
    ads->addRewardedAdOnAdClosed([&] { closed = true; });
    ASSERT_TRUE(ads->ShowRewardedAd());
    runFor(1.0);
    ASSERT_TRUE(finger.visible(AdPanels::CLOSE_BUTTON));
    EXPECT_FALSE(finger.visible(AdPanels::COLLECT_BUTTON));
    engine::GameObject* panel = engine::GameObject::find("AdVideo");
    ASSERT_NE(panel, nullptr);
    bool countdownShown = false;
    for (auto* text : panel->getComponentsInChildren<engine::ui::Text>())
        countdownShown |= text->text() == "4";
    EXPECT_TRUE(countdownShown) << "5 s video, 1 s in";
    // Brings the video to 5.2 seconds, past its end, so the collect button must now be on screen.
    runFor(4.2);
    EXPECT_TRUE(finger.visible(AdPanels::COLLECT_BUTTON));
    tap(AdPanels::COLLECT_BUTTON);
    EXPECT_TRUE(rewarded);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(engine::GameObject::find("AdVideo"));
}

TEST_F(AdControllerTest, TheInterstitialClosesWithItsCloseButton) {
    startAds();
    runFor(2);
    longAgo();
    ASSERT_EQ(ads->TryShowInterstitial(false), AdController::INTER_SHOWN);
    step(1);
    UIFinger finger(engine);
    ASSERT_TRUE(finger.tap(AdPanels::CLOSE_BUTTON));
    for (int i = 0; i < 4; ++i) {
        finger.update();
        step(1);
    }
    EXPECT_EQ(service->fullScreen(), nullptr);
    // Outlasts the one second load of the next interstitial, so only the pacing can refuse it.
    runFor(1.1);
    EXPECT_EQ(ads->TryShowInterstitial(true), AdController::INTER_TOO_SOON)
        << "the next interstitial is loaded, but the interval starts again";
}

}  // namespace
