#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/DateTime.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/platform/AdEvent.h"
#include "engine/platform/AdRequest.h"

namespace engine {
class AdBanner;
class AdInterstitial;
class AdRewarded;
class AdService;
struct AdError;
}  // namespace engine

namespace quarzo {

// The one place where the game talks to the ad service: one banner, two interstitial slots and
// one rewarded ad, loaded at start-up, reloaded after they are shown, retried after failures
// with growing delays, and interstitials paced against the last interstitial and the last
// rewarded ad. A persistent singleton.
//
// Rewarded ads follow one protocol for every caller: test isRewardedAdLoaded(), add a reward
// and a closed handler, ShowRewardedAd(); the reward handler only sets a flag and the closed
// handler grants the reward from a deferred task 0.1 s later.
class AdController : public engine::Component {
  public:
    using HandlerId = engine::AdEvent<>::Id;

    static AdController* instance;

    std::shared_ptr<engine::AdBanner> bannerView;
    std::shared_ptr<engine::AdInterstitial> normalInterstitial;
    std::shared_ptr<engine::AdInterstitial> videoInterstitial;
    std::shared_ptr<engine::AdRewarded> rewardedAd;
    bool _isRewardedAdRequesting = false;
    bool _isBannerViewLoaded = false;
    std::int32_t bannerFailLoadNum = 0;
    std::int32_t interstitialFailLoadNum = 0;
    std::int32_t rewardedAdFailLoadNum = 0;
    DateTime lastInterstitialTime;
    DateTime lastRewardedShowTime;
    // Settings: the app id and the ad unit ids of each mobile platform, taken from the
    // settings file on creation. This platform reads the android ones, as the Android build
    // does.
    std::string appId = "sim-app-quarzo";
    std::string androidBanner = "sim-banner";
    std::string iOSBanner = "sim-banner-ios";
    std::string androidInterstitial = "sim-interstitial";
    std::string iOSInterstitial = "sim-interstitial-ios";
    std::string androidRewardAd = "sim-rewarded";
    std::string iOSRewardAd = "sim-rewarded-ios";
    std::int32_t interstitialInterval = 180;
    std::int32_t rewardedInterval = 210;
    std::int32_t _toRequestRewardedAdTime = 0;
    std::int32_t _cntMs = 0;
    std::int32_t _lastCheckMs = 0;

    std::string typeName() const override { return "AdController"; }
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    std::shared_ptr<engine::AdRewarded> getRewardedAd() const { return rewardedAd; }
    bool isRewardedAdLoaded() const;
    bool ShowRewardedAd();
    // Handlers go on the current rewarded ad and are discarded with it. Without a rewarded ad
    // nothing is added and 0 is returned.
    HandlerId addRewardedAdOnUserEarnedReward(std::function<void()> handler);
    void removeRewardedAdOnUserEarnedReward(HandlerId id);
    HandlerId addRewardedAdOnAdClosed(std::function<void()> handler);
    void removeRewardedAdOnAdClosed(HandlerId id);

    void ShowBanner();
    void HideBanner();
    // Interstitial result codes.
    static constexpr int INTER_SHOWN = 1;
    static constexpr int INTER_NOT_LOADED = 2;
    static constexpr int INTER_TOO_SOON = 3;
    static constexpr int INTER_REMOVED_ADS = 99;
    int TryShowInterstitial(bool onlyCheck);
    bool ShowInterstitial(bool video, bool onlyCheck);
    void ShowInterstitial(const std::shared_ptr<engine::AdInterstitial>& ad);

    void RequestBanner();
    void RequestInterstitial(bool video, bool showAfterLoaded);
    void RequestRewardedAd();
    void RequestBannerLater(int seconds);
    void RequestInterstitialLater(int seconds);
    void RequestRewardedAdAfter(int seconds);

    static engine::AdRequest createAdRequest();
    // Retry delay after the n-th failure of a kind: 10, 20, then 30 seconds.
    static int retryDelaySeconds(int failures);

  private:
    engine::AdService& service();
    void HandleBannerLoaded();
    void HandleBannerFailedToLoad(const engine::AdError& error);
    void HandleInterstitialLoaded();
    void HandleInterstitialLoadedAndShow(const std::weak_ptr<engine::AdInterstitial>& ad);
    void HandleInterstitialFailedToLoad(const engine::AdError& error);
    void HandleInterstitialClosed();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const engine::AdError& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const engine::AdError& error);
    void HandleRewardedAdClosed();
    engine::Task requestLater(std::string what, int seconds, std::function<void()> request);

    // The callers' handlers on the current rewarded ad, dropped when a show fails so that the
    // next show of the same ad does not also pay the caller that gave up.
    std::vector<HandlerId> _callerRewardHandlers;
    std::vector<HandlerId> _callerClosedHandlers;
};

}  // namespace quarzo
