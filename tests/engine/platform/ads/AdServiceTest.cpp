/*
 * Drives a simulated ad service through loading, showing, clicking and closing, and checks the
 * events each ad raises. Ads are created against the service and asked to load; the answers arrive
 * in later engine frames, so tests call runFor between an action and its expected event. A
 * presenter that only records its calls stands where drawing would happen, which lets tests
 * compare screen changes with ad events. The last test exercises the event type by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/AdBanner.h"
#include "engine/platform/AdInterstitial.h"
#include "engine/platform/AdRewarded.h"
#include "engine/platform/AdService.h"

using namespace engine;

namespace {

AdRequest gameRequest() {
    return AdRequest::Builder()
        .addKeyword("game")
        .tagForChildDirectedTreatment(false)
        .addExtra("color_bg", "9B30FF")
        .build();
}

// Records what the service asks to draw.
struct RecordingPresenter : AdPresenter {
    void showBanner(const AdBannerSlot& slot) override {
        calls.push_back("banner " + slot.adUnitId);
    }
    void hideBanner() override { calls.push_back("hide banner"); }
    void showFullScreen(const AdFullScreen& ad) override {
        // Any kind other than Rewarded is recorded as "interstitial".
        calls.push_back(ad.kind == AdFullScreen::Kind::Rewarded ? "video" : "interstitial");
    }
    void hideFullScreen() override { calls.push_back("hide full screen"); }
    std::vector<std::string> calls;
};

class AdServiceTest : public ::testing::Test {
  protected:
    AdServiceTest() {
        AdSimulation sim;
        // Equal bounds take the chance out of the latency: a load answers after one second, so
        // runFor(0.9) falls short of it and runFor(1.1) passes it.
        sim.minLatency = sim.maxLatency = 1.0;
        sim.rewardedVideoSeconds = 5.0;
        service = &engine.addSubsystem<AdService>(engine, sim);
        service->initialize("app-test");
        service->setPresenter(&presenter);
    }
    // The presenter is declared after the engine and so is destroyed first. Detaching it here
    // keeps the service from holding a pointer to a dead object while the engine shuts down.
    ~AdServiceTest() override { service->setPresenter(nullptr); }
    void runFor(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame instead of cutting off: 1.1 s gives 66
        // frames and 0.05 s gives 3.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine.manualClock()->advance(1.0 / 60.0);
            engine.frame();
        }
    }
    // The handlers hold a reference to log, so it must outlive the ad. The caller must also keep
    // the returned pointer, because a dropped ad gets no further events.
    std::shared_ptr<AdRewarded> loadedRewarded(std::vector<std::string>& log) {
        auto ad = AdRewarded::create(*service, "rewarded-unit");
        ad->onAdLoaded.add([&log] { log.push_back("loaded"); });
        ad->onAdOpening.add([&log] { log.push_back("opening"); });
        ad->onUserEarnedReward.add([&log](const AdReward&) { log.push_back("reward"); });
        ad->onAdClosed.add([&log] { log.push_back("closed"); });
        ad->onAdFailedToShow.add(
            [&log](const AdError& e) { log.push_back("failed to show: " + e.message); });
        ad->loadAd(gameRequest());
        runFor(1.1);
        return ad;
    }

    Engine engine;
    AdService* service = nullptr;
    RecordingPresenter presenter;
};

TEST_F(AdServiceTest, LoadAnswersAfterItsLatencyAndNeverInsideTheCall) {
    auto ad = AdInterstitial::create(*service, "inter-unit");
    int loaded = 0;
    ad->onAdLoaded.add([&] { ++loaded; });
    ad->loadAd(gameRequest());
    // The handler must not run inside loadAd, so callers can finish their own setup after the
    // call.
    EXPECT_EQ(loaded, 0);
    runFor(0.9);
    EXPECT_EQ(loaded, 0);
    runFor(0.2);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(service->loadCount(AdFormat::Interstitial), 1);
}

TEST_F(AdServiceTest, LatencyRunsInRealTimeWhileTheGameIsPaused) {
    // Stops game time altogether; the load still completes because it does not wait on scaled
    // time.
    engine.time().timeScale = 0.0f;
    auto ad = AdRewarded::create(*service, "rewarded-unit");
    ad->loadAd(gameRequest());
    runFor(1.1);
    EXPECT_TRUE(ad->isLoaded());
}

struct FailureCase {
    const char* name;
    bool initialise;
    std::string adUnitId;
    double fillRate;
    int expectedCode;
    const char* expectedMessage;
};

// Stands apart from AdServiceTest because that fixture always initialises its service, and one
// case here needs a service that was not.
class AdLoadFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AdLoadFailureTest, FailsWithTheSdkErrorCodeAndMessage) {
    const FailureCase c = GetParam();
    Engine engine;
    AdSimulation sim;
    sim.fillRate = c.fillRate;
    AdService& service = engine.addSubsystem<AdService>(engine, sim);
    if (c.initialise)
        service.initialize("app");
    auto banner = AdBanner::create(service, c.adUnitId);
    std::vector<AdError> errors;
    banner->onAdFailedToLoad.add([&](const AdError& e) { errors.push_back(e); });
    banner->loadAd(AdRequest::Builder().build());
    // Two seconds of frames. The check for exactly one error afterwards also catches a failure
    // that is reported twice.
    for (int i = 0; i < 120; ++i) {
        engine.manualClock()->advance(1.0 / 60.0);
        engine.frame();
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, c.expectedCode);
    EXPECT_EQ(errors[0].message, c.expectedMessage);
    EXPECT_FALSE(banner->isLoaded());
}

// Each case spoils one setting and leaves the others good: the fill rate is 0 only in NoFill, so
// the other two cannot fail for lack of an ad. The name becomes part of the test's name, where
// GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Failures, AdLoadFailureTest,
    ::testing::Values(FailureCase{"NoFill", true, "unit", 0.0, AdError::NO_FILL, "No fill."},
                      FailureCase{"NotInitialised", false, "unit", 1.0, AdError::INTERNAL_ERROR,
                                  "The ad service is not initialised."},
                      FailureCase{"NoUnitId", true, "", 1.0, AdError::INVALID_REQUEST,
                                  "Invalid request: no ad unit id."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdServiceTest, AnAdThatWasDroppedGetsNoEvents) {
    int events = 0;
    {
        // The only owner goes out of scope while the load is still pending. Both outcomes are
        // counted, so neither a success nor a failure may reach the handlers later.
        auto ad = AdRewarded::create(*service, "rewarded-unit");
        ad->onAdLoaded.add([&] { ++events; });
        ad->onAdFailedToLoad.add([&](const AdError&) { ++events; });
        ad->loadAd(gameRequest());
    }
    runFor(2.0);
    EXPECT_EQ(events, 0);
}

TEST_F(AdServiceTest, RewardedVideoWatchedToTheEndPaysThenCloses) {
    std::vector<std::string> log;
    auto ad = loadedRewarded(log);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    EXPECT_FALSE(ad->isLoaded()) << "an ad is shown once";
    ASSERT_NE(service->fullScreen(), nullptr);
    // Stops 0.5 s before the end of the 5 s video. The next 0.6 s carries it to 5.1 s, just past
    // the point where the reward is due.
    runFor(4.5);
    EXPECT_EQ(log, (std::vector<std::string>{"loaded", "opening"}));
    EXPECT_NEAR(service->fullScreen()->secondsLeft(), 0.5, 0.05);
    runFor(0.6);
    EXPECT_EQ(log.back(), "reward");
    // Finishing the video does not close it: the ad stays on screen with its reward marked until
    // closeFullScreen is called.
    EXPECT_TRUE(service->fullScreen()->rewardEarned);
    service->closeFullScreen();
    EXPECT_EQ(log.back(), "reward") << "the close is delivered from the next frame";
    runFor(0.05);
    EXPECT_EQ(log, (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
    EXPECT_EQ(presenter.calls, (std::vector<std::string>{"video", "hide full screen"}));
}

TEST_F(AdServiceTest, RewardedVideoClosedEarlyPaysNothing) {
    std::vector<std::string> log;
    auto ad = loadedRewarded(log);
    ad->show();
    runFor(2.0);
    service->closeFullScreen();
    // Runs to 7 s in total, beyond the video's full length, so a reward still being counted down
    // after the close would show up in the log.
    runFor(5.0);
    EXPECT_EQ(log, (std::vector<std::string>{"loaded", "opening", "closed"}));
    EXPECT_EQ(service->fullScreen(), nullptr);
}

TEST_F(AdServiceTest, ShowFailuresKeepALoadedAdLoaded) {
    std::vector<std::string> log;
    auto ad = AdRewarded::create(*service, "rewarded-unit");
    ad->onAdFailedToShow.add([&](const AdError& e) { log.push_back(e.message); });
    // Nothing has been loaded yet. The refusal arrives as an event in a later frame, hence the
    // short run before the check.
    ad->show();
    runFor(0.05);
    EXPECT_EQ(log, (std::vector<std::string>{"The ad is not ready to be shown."}));

    ad->loadAd(gameRequest());
    runFor(1.1);
    // The settings are copied, changed and handed back only after the load has finished, so the
    // failure rate affects just the show.
    AdSimulation failing = service->simulation();
    failing.showFailureRate = 1.0;
    service->setSimulation(failing);
    ad->show();
    runFor(0.05);
    EXPECT_EQ(log.back(), "Internal error while showing the ad.");
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(service->fullScreen(), nullptr);
}

TEST_F(AdServiceTest, OneFullScreenAdAtATime) {
    std::vector<std::string> log;
    auto video = loadedRewarded(log);
    auto inter = AdInterstitial::create(*service, "inter-unit");
    int interOpened = 0, interClosed = 0, leftApp = 0;
    inter->onAdOpening.add([&] { ++interOpened; });
    inter->onAdClosed.add([&] { ++interClosed; });
    inter->onAdLeavingApplication.add([&] { ++leftApp; });
    inter->loadAd(gameRequest());
    runFor(1.1);
    // Both ads are loaded by now, so the video can be refused only because the interstitial took
    // the screen first.
    inter->show();
    video->show();
    runFor(0.05);
    EXPECT_EQ(log.back(), "failed to show: Another full-screen ad is showing.");
    EXPECT_TRUE(video->isLoaded());
    // The click reports leaving the application but does not close the ad; the separate close
    // below does that.
    service->clickFullScreen();
    service->closeFullScreen();
    runFor(0.05);
    EXPECT_EQ(interOpened, 1);
    EXPECT_EQ(leftApp, 1);
    EXPECT_EQ(interClosed, 1);
    EXPECT_FALSE(inter->isLoaded());
}

TEST_F(AdServiceTest, BannerIsOnScreenOnlyOnceLoadedAndShown) {
    auto banner = AdBanner::create(*service, "banner-unit");
    // Showing before loading displays nothing, yet the wish is remembered: the banner appears
    // after the load without a second show().
    banner->show();
    EXPECT_EQ(service->bannerOnScreen(), nullptr);
    banner->loadAd(gameRequest());
    runFor(1.1);
    ASSERT_NE(service->bannerOnScreen(), nullptr);
    EXPECT_EQ(service->bannerOnScreen()->position, AdPosition::Top);
    banner->hide();
    EXPECT_EQ(service->bannerOnScreen(), nullptr);
    banner->show();
    // Releases the last owner while the banner is visible, which accounts for the final "hide
    // banner" in the recorded calls.
    banner.reset();
    EXPECT_EQ(service->bannerOnScreen(), nullptr) << "a dropped banner leaves the screen";
    EXPECT_EQ(presenter.calls, (std::vector<std::string>{"banner banner-unit", "hide banner",
                                                         "banner banner-unit", "hide banner"}));
}

TEST_F(AdServiceTest, BannerClickOpensLeavesAndReturns) {
    auto banner = AdBanner::create(*service, "banner-unit");
    std::vector<std::string> log;
    banner->onAdOpening.add([&] { log.push_back("opening"); });
    banner->onAdLeavingApplication.add([&] { log.push_back("left"); });
    banner->onAdClosed.add([&] { log.push_back("closed"); });
    banner->loadAd(gameRequest());
    banner->show();
    runFor(1.1);
    // One click yields all three events in order; unlike a full-screen ad, the banner needs no
    // separate close call.
    service->clickBanner();
    runFor(0.05);
    EXPECT_EQ(log, (std::vector<std::string>{"opening", "left", "closed"}));
}

TEST(AdEventTest, HandlersMayRemoveThemselvesWhileRaised) {
    AdEvent<> event;
    std::vector<int> calls;
    // Declared before add so the handler can capture it by reference: the id is known only once
    // add has returned, and the handler reads it later, during raise.
    AdEvent<>::Id first = 0;
    first = event.add([&] {
        calls.push_back(1);
        event.remove(first);
    });
    event.add([&] { calls.push_back(2); });
    // The first raise calls both handlers, giving 1 and 2, although the first removes itself
    // midway. The second raise adds only another 2.
    event.raise();
    event.raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    EXPECT_FALSE(event.remove(first));
}

}  // namespace
