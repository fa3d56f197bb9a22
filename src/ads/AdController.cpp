/*
 * Requests and renews the banner, interstitial and rewarded ads, and decides when an interstitial
 * may appear. start() initialises the ad service and makes the first requests; from then on the
 * ads' own events drive the work: a closed interstitial or rewarded ad leads to a new request, and
 * a failed load to a delayed retry. Banner and interstitial retries wait in a task, while the
 * rewarded retry is a due time that update() polls. TryShowInterstitial() reads the times of the
 * last interstitial and the last rewarded ad to keep ads apart.
 */
#include "ads/AdController.h"

#include <algorithm>

#include "common/LocalClock.h"
#include "config/GameSettings.h"
#include "data/DataPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AdBanner.h"
#include "engine/platform/AdInterstitial.h"
#include "engine/platform/AdRewarded.h"
#include "engine/platform/AdService.h"
#include "online/EventController.h"

namespace quarzo {

// Null before awake() and after the live controller is destroyed, so code that uses it has to
// check.
AdController* AdController::instance = nullptr;

namespace {

void sendBannerAd(const std::string& outcome) {
    if (EventController::instance)
        EventController::instance->bannerAd(outcome);
}

void sendAdFailToLoad(const std::string& name, int cnt) {
    if (EventController::instance)
        EventController::instance->adFailToLoad(name, cnt);
}

}  // namespace

void AdController::awake() {
    // Counting both times from the start means that the first interstitial offered by
    // TryShowInterstitial() also has to wait out both intervals.
    if (!instance) {
        lastInterstitialTime = LocalClock::now();
        lastRewardedShowTime = LocalClock::now();
    }
    if (instance && instance != this) {
        engine::GameObject::destroy(&gameObject());
        return;
    }
    instance = this;
    const GameSettings& settings = GameSettings::current();
    appId = settings.adAppId;
    androidBanner = settings.adBanner;
    androidInterstitial = settings.adInterstitial;
    androidRewardAd = settings.adRewarded;
    rewardedAdFailLoadNum = 0;
    engine::GameObject::dontDestroyOnLoad(gameObject());
}

void AdController::onDestroy() {
    engine::log("AdController destructor");
    // The test matters for a duplicate destroyed by awake(): it must not clear the pointer to the
    // live controller.
    if (instance == this)
        instance = nullptr;
    // The ads go before the service that the engine tears down after the objects.
    bannerView.reset();
    normalInterstitial.reset();
    videoInterstitial.reset();
    rewardedAd.reset();
}

engine::AdService& AdController::service() {
    return engine::AdService::of(engine());
}

void AdController::start() {
    engine::log("AdController.Start");
    // The service comes first because each request below creates its ad from it.
    service().initialize(appId);
    RequestBanner();
    RequestInterstitial(false, false);
    RequestRewardedAd();
}

engine::AdRequest AdController::createAdRequest() {
    return engine::AdRequest::Builder()
        .addKeyword("game")
        .tagForChildDirectedTreatment(false)
        .addExtra("color_bg", "9B30FF")
        .build();
}

// The wait grows by 10 seconds per failure and stops at 30: 10, 20, 30, 30.
int AdController::retryDelaySeconds(int failures) {
    return std::min(10 * failures, 30);
}

void AdController::update() {
    // _cntMs is a clock of summed frame times in milliseconds; the rewarded retry time is set on
    // this same clock.
    _cntMs += static_cast<std::int32_t>(engine().time().deltaTime * 1000.0f);
    // Lets the check below run about once a second. A retry due at 10000, with the last check at
    // 9500, is seen on the first frame after 10500.
    if (_cntMs <= _lastCheckMs + 1000)
        return;
    // 0 means that no retry is waiting; RequestRewardedAd() sets it back to 0 when it begins a
    // request.
    if (_toRequestRewardedAdTime >= 1 && _cntMs >= _toRequestRewardedAdTime)
        RequestRewardedAd();
    _lastCheckMs = _cntMs;
}

// Rewarded ad.

bool AdController::isRewardedAdLoaded() const {
    return rewardedAd && rewardedAd->isLoaded();
}

// true says that show() was called, not that the ad was watched; the reward comes through
// onUserEarnedReward.
bool AdController::ShowRewardedAd() {
    if (isRewardedAdLoaded()) {
        rewardedAd->show();
        return true;
    }
    engine::log("ShowRewardedAd not loaded");
    return false;
}

AdController::HandlerId AdController::addRewardedAdOnUserEarnedReward(
    std::function<void()> handler) {
    engine::log("addRewardedAdOnUserEarnedReward");
    // The handler is attached to the present ad object, not to the controller, so callers add
    // theirs anew for each ad. 0 means there was no ad to attach it to.
    if (!rewardedAd)
        return 0;
    const HandlerId id = rewardedAd->onUserEarnedReward.add(
        [h = std::move(handler)](const engine::AdReward&) { h(); });
    // The id is kept so that a failed show can take off the callers' handlers and leave the
    // controller's own in place.
    _callerRewardHandlers.push_back(id);
    return id;
}

void AdController::removeRewardedAdOnUserEarnedReward(HandlerId id) {
    engine::log("removeRewardedAdOnUserEarnedReward");
    if (rewardedAd)
        rewardedAd->onUserEarnedReward.remove(id);
    std::erase(_callerRewardHandlers, id);
}

AdController::HandlerId AdController::addRewardedAdOnAdClosed(std::function<void()> handler) {
    engine::log("addRewardedAdOnAdClosed");
    if (!rewardedAd)
        return 0;
    const HandlerId id = rewardedAd->onAdClosed.add(std::move(handler));
    _callerClosedHandlers.push_back(id);
    return id;
}

void AdController::removeRewardedAdOnAdClosed(HandlerId id) {
    engine::log("removeRewardedAdOnAdClosed");
    if (rewardedAd)
        rewardedAd->onAdClosed.remove(id);
    std::erase(_callerClosedHandlers, id);
}

void AdController::RequestRewardedAd() {
    const bool exists = isRewardedAdLoaded();
    engine::logf("AdController.RequestRewardedAd {}{}", exists ? "exists " : "",
                 _isRewardedAdRequesting ? " requesting" : "");
    // Replacing the object during a load or while an ad is ready would throw that ad away,
    // together with the handlers callers had added.
    if (exists || _isRewardedAdRequesting)
        return;
    _isRewardedAdRequesting = true;
    _toRequestRewardedAdTime = 0;
    rewardedAd = engine::AdRewarded::create(service(), androidRewardAd);
    _callerRewardHandlers.clear();
    _callerClosedHandlers.clear();
    // Handlers are attached before loadAd() so that no result can arrive unheard.
    rewardedAd->onAdLoaded.add([this] { HandleRewardedAdLoaded(); });
    rewardedAd->onAdFailedToLoad.add(
        [this](const engine::AdError& e) { HandleRewardedAdFailedToLoad(e); });
    rewardedAd->onAdOpening.add([this] { HandleRewardedAdOpening(); });
    rewardedAd->onAdFailedToShow.add(
        [this](const engine::AdError& e) { HandleRewardedAdFailedToShow(e); });
    rewardedAd->onAdClosed.add([this] { HandleRewardedAdClosed(); });
    rewardedAd->loadAd(createAdRequest());
}

void AdController::HandleRewardedAdLoaded() {
    engine::log("HandleRewardedAdLoaded event received");
    _isRewardedAdRequesting = false;
}

void AdController::HandleRewardedAdFailedToLoad(const engine::AdError& error) {
    engine::log("HandleRewardedAdFailedToLoad event received with message: " + error.message);
    ++rewardedAdFailLoadNum;
    if (rewardedAdFailLoadNum == 1)
        sendAdFailToLoad("reward", 1);
    // Must be cleared, or the retry would return at the guard in RequestRewardedAd().
    _isRewardedAdRequesting = false;
    // With _cntMs at 5000 and a second failure, the retry is due at 5000 + 20 * 1000 = 25000.
    _toRequestRewardedAdTime = _cntMs + retryDelaySeconds(rewardedAdFailLoadNum) * 1000;
    engine::logf("_toRequestRewardedAdTime: {}", _toRequestRewardedAdTime);
}

void AdController::HandleRewardedAdOpening() {
    engine::log("HandleRewardedAdOpening event received");
    lastRewardedShowTime = LocalClock::now();
}

void AdController::HandleRewardedAdFailedToShow(const engine::AdError& error) {
    engine::log("HandleRewardedAdFailedToShow event received with message: " + error.message);
    if (!rewardedAd)
        return;
    // The callers' handlers come off so that a later show of the same object does not call them
    // for this failed attempt.
    for (HandlerId id : _callerRewardHandlers)
        rewardedAd->onUserEarnedReward.remove(id);
    for (HandlerId id : _callerClosedHandlers)
        rewardedAd->onAdClosed.remove(id);
    _callerRewardHandlers.clear();
    _callerClosedHandlers.clear();
}

void AdController::HandleRewardedAdClosed() {
    engine::log("HandleRewardedAdClosed event received");
    // The used ad is let go first; isRewardedAdLoaded() is then false and the request below is not
    // turned away as "exists".
    rewardedAd.reset();
    _callerRewardHandlers.clear();
    _callerClosedHandlers.clear();
    RequestRewardedAd();
}

// Banner.

void AdController::RequestBanner() {
    engine::log("AdController.RequestBanner");
    bannerView = engine::AdBanner::create(service(), androidBanner, engine::AdSize::Banner(),
                                          engine::AdPosition::Top);
    bannerView->onAdLoaded.add([this] { HandleBannerLoaded(); });
    bannerView->onAdFailedToLoad.add(
        [this](const engine::AdError& e) { HandleBannerFailedToLoad(e); });
    bannerView->onAdOpening.add([] { engine::log("HandleBannerOpened event received"); });
    bannerView->onAdClosed.add([] { engine::log("HandleBannerClosed event received"); });
    bannerView->onAdLeavingApplication.add(
        [] { engine::log("HandleBannerLeftApplication event received"); });
    bannerView->loadAd(createAdRequest());
    ShowBanner();
}

void AdController::ShowBanner() {
    std::string outcome;
    if (DataPlayer::getInstance().IsRmAd()) {
        outcome = "rm";
    } else if (!bannerView) {
        outcome = "err";
    } else {
        bannerView->show();
        // show() is called either way; the outcome only tells whether a load had been reported by
        // then. RequestBanner() comes here right after loadAd(), when a first load may still be
        // under way and the outcome is then "cant".
        outcome = _isBannerViewLoaded ? "show" : "cant";
    }
    sendBannerAd(outcome);
}

void AdController::HideBanner() {
    if (bannerView)
        bannerView->hide();
}

void AdController::HandleBannerLoaded() {
    _isBannerViewLoaded = true;
    engine::log("HandleBannerLoaded event received.");
}

void AdController::HandleBannerFailedToLoad(const engine::AdError& error) {
    engine::log("HandleBannerFailedToLoad event received with message: " + error.message);
    ++bannerFailLoadNum;
    if (bannerFailLoadNum == 1)
        sendAdFailToLoad("banner", 1);
    RequestBannerLater(retryDelaySeconds(bannerFailLoadNum));
}

// Interstitials.

void AdController::RequestInterstitial(bool video, bool showAfterLoaded) {
    engine::log("AdController.RequestInterstitial");
    auto ad = engine::AdInterstitial::create(service(), androidInterstitial);
    // The ad owns its handler, so a shared_ptr captured there would keep the ad alive through
    // itself. The weak one breaks that circle.
    std::weak_ptr<engine::AdInterstitial> weak = ad;
    if (showAfterLoaded)
        ad->onAdLoaded.add([this, weak] { HandleInterstitialLoadedAndShow(weak); });
    else
        ad->onAdLoaded.add([this] { HandleInterstitialLoaded(); });
    ad->onAdFailedToLoad.add(
        [this](const engine::AdError& e) { HandleInterstitialFailedToLoad(e); });
    ad->onAdOpening.add([] { engine::log("HandleInterstitialOpened event received"); });
    ad->onAdClosed.add([this] { HandleInterstitialClosed(); });
    ad->onAdLeavingApplication.add(
        [] { engine::log("HandleInterstitialLeftApplication event received"); });
    ad->loadAd(createAdRequest());
    (video ? videoInterstitial : normalInterstitial) = std::move(ad);
}

void AdController::HandleInterstitialLoaded() {
    engine::log("HandleInterstitialLoaded event received.");
}

void AdController::HandleInterstitialLoadedAndShow(
    const std::weak_ptr<engine::AdInterstitial>& ad) {
    // lock() gives null when the ad is already gone; the overload called here accepts null and
    // shows nothing.
    ShowInterstitial(ad.lock());
    engine::log("HandleInterstitialLoaded event received.");
}

void AdController::HandleInterstitialFailedToLoad(const engine::AdError& error) {
    engine::log("HandleInterstitialFailedToLoad event received with message: " + error.message);
    ++interstitialFailLoadNum;
    if (interstitialFailLoadNum == 1)
        sendAdFailToLoad("interstitial", 1);
    RequestInterstitialLater(retryDelaySeconds(interstitialFailLoadNum));
}

void AdController::HandleInterstitialClosed() {
    engine::log("HandleInterstitialClosed event received");
    RequestInterstitial(false, false);
}

bool AdController::ShowInterstitial(bool video, bool onlyCheck) {
    const auto& slot = video ? videoInterstitial : normalInterstitial;
    engine::log(onlyCheck ? "ShowInterstitial onlyCheck" : "ShowInterstitial");
    if (!slot || !slot->isLoaded())
        return false;
    // onlyCheck stops short of show() and of the time stamp, so asking does not restart the
    // interval.
    if (!onlyCheck) {
        slot->show();
        lastInterstitialTime = LocalClock::now();
        engine::log("ShowInterstitial");
    }
    engine::log("ShowInterstitial ret true");
    return true;
}

void AdController::ShowInterstitial(const std::shared_ptr<engine::AdInterstitial>& ad) {
    if (ad && ad->isLoaded())
        ad->show();
}

// The caller gets the first reason that applies: ads removed, then too soon, then not loaded. With
// onlyCheck the same checks run, and INTER_SHOWN means that an ad could be shown now.
int AdController::TryShowInterstitial(bool onlyCheck) {
    if (DataPlayer::getInstance().IsRmAd())
        return INTER_REMOVED_ADS;
    const DateTime now = LocalClock::now();
    // A gap equal to the interval is enough, as the comparison is strict: with an interval of 60,
    // 59 is too soon and 60 passes.
    if ((now - lastInterstitialTime).totalSeconds() < interstitialInterval)
        return INTER_TOO_SOON;
    if ((now - lastRewardedShowTime).totalSeconds() < rewardedInterval)
        return INTER_TOO_SOON;
    return ShowInterstitial(false, onlyCheck) ? INTER_SHOWN : INTER_NOT_LOADED;
}

// Deferred retries. They wait in real seconds: a retry scheduled while the game is paused
// (time scale 0) must not fire on the next frame and then every frame after.

engine::Task AdController::requestLater(std::string what, int seconds,
                                        std::function<void()> request) {
    engine::logf("{} after {} seconds", what, seconds);
    // what and request are taken by value because they live on in the coroutine across this wait;
    // references to the caller's temporaries would be dead by then.
    co_await engine::waitRealtime(seconds);
    request();
}

void AdController::RequestBannerLater(int seconds) {
    startTask(requestLater("RequestBannerLater", seconds, [this] { RequestBanner(); }));
}

void AdController::RequestInterstitialLater(int seconds) {
    startTask(requestLater("RequestInterstitialLater", seconds,
                           [this] { RequestInterstitial(false, false); }));
}

// A request that has become needless during the wait is dropped by the guard in
// RequestRewardedAd().
void AdController::RequestRewardedAdAfter(int seconds) {
    startTask(requestLater("RequestRewardedAdLater", seconds, [this] { RequestRewardedAd(); }));
}

}  // namespace quarzo
