/*
 * Runs a one-shot full-screen ad: loadAd fills it through the service, show presents it and uses
 * it up, and another load is needed before the next show. The callbacks hold weak pointers, so
 * events for a destroyed ad are dropped.
 */
#include "engine/platform/AdInterstitial.h"

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<AdInterstitial> AdInterstitial::create(AdService& service, std::string adUnitId) {
    return std::shared_ptr<AdInterstitial>(new AdInterstitial(service, std::move(adUnitId)));
}

AdInterstitial::AdInterstitial(AdService& service, std::string adUnitId)
    : service_(service), adUnitId_(std::move(adUnitId)) {}

void AdInterstitial::loadAd(const AdRequest& request) {
    // A second load is refused while one is running or an unshown ad is waiting.
    if (loading_ || loaded_) {
        logf("AdInterstitial.loadAd {}: already {}", adUnitId_, loaded_ ? "loaded" : "loading");
        return;
    }
    service_.loadAd(AdFormat::Interstitial, adUnitId_, request, weak_from_this(), loading_, loaded_,
                    onAdLoaded, onAdFailedToLoad);
}

void AdInterstitial::show() {
    if (!loaded_) {
        logf("AdInterstitial.show {}: not loaded", adUnitId_);
        return;
    }
    std::weak_ptr<AdInterstitial> self = weak_from_this();
    AdFullScreen view;
    view.kind = AdFullScreen::Kind::Interstitial;
    view.adUnitId = adUnitId_;
    AdService::FullScreenCallbacks callbacks;
    callbacks.onClick = [self] {
        if (auto ad = self.lock())
            ad->onAdLeavingApplication.raise();
    };
    callbacks.onClosed = [self] {
        if (auto ad = self.lock())
            ad->onAdClosed.raise();
    };
    if (!service_.presentFullScreen(std::move(view), std::move(callbacks))) {
        logf("AdInterstitial.show {}: another full-screen ad is showing", adUnitId_);
        return;
    }
    // Cleared only after the service accepted the ad, so one refused because another is showing
    // stays loaded for a later show().
    loaded_ = false;  // an ad is shown once
    // Posted to the service rather than raised inside show().
    service_.post([self] {
        if (auto ad = self.lock())
            ad->onAdOpening.raise();
    });
}

}  // namespace engine
