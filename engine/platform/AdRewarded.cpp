/*
 * Takes one rewarded ad through load, show, reward and close on top of AdService. loadAd lends the
 * service this object's flags and events, show hands it a view with callbacks, and the service's
 * frame raises the events later. Those callbacks hold only a weak pointer, so an ad that has been
 * dropped gets no events.
 */
#include "engine/platform/AdRewarded.h"

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<AdRewarded> AdRewarded::create(AdService& service, std::string adUnitId) {
    // Plain new, because make_shared cannot reach the private constructor. The object must be
    // owned by a shared_ptr, or weak_from_this() would yield an empty pointer and no event would
    // arrive.
    return std::shared_ptr<AdRewarded>(new AdRewarded(service, std::move(adUnitId)));
}

AdRewarded::AdRewarded(AdService& service, std::string adUnitId)
    : service_(service), adUnitId_(std::move(adUnitId)) {}

void AdRewarded::loadAd(const AdRequest& request) {
    // A failed load leaves all three flags false, so it may be tried again; shown_ is not cleared,
    // so a second video needs a new object.
    if (loading_ || loaded_ || shown_) {
        logf("AdRewarded.loadAd {}: already {}", adUnitId_,
             shown_ ? "shown" : (loaded_ ? "loaded" : "loading"));
        return;
    }
    service_.loadAd(AdFormat::Rewarded, adUnitId_, request, weak_from_this(), loading_, loaded_,
                    onAdLoaded, onAdFailedToLoad);
}

void AdRewarded::failToShow(std::string message) {
    std::weak_ptr<AdRewarded> self = weak_from_this();
    service_.post([self, message = std::move(message)] {
        if (auto ad = self.lock())
            ad->onAdFailedToShow.raise(AdError{AdError::INTERNAL_ERROR, message});
    });
}

void AdRewarded::show() {
    if (!loaded_) {
        failToShow("The ad is not ready to be shown.");
        return;
    }
    if (service_.fullScreen()) {
        failToShow("Another full-screen ad is showing.");
        return;
    }
    // Drawn last, so a show refused above does not use up a random number.
    if (service_.showFails()) {
        failToShow("Internal error while showing the ad.");
        return;
    }
    std::weak_ptr<AdRewarded> self = weak_from_this();
    AdFullScreen view;
    view.kind = AdFullScreen::Kind::Rewarded;
    view.adUnitId = adUnitId_;
    view.videoSeconds = service_.simulation().rewardedVideoSeconds;
    AdService::FullScreenCallbacks callbacks;
    callbacks.onReward = [self](const AdReward& reward) {
        if (auto ad = self.lock())
            ad->onUserEarnedReward.raise(reward);
    };
    callbacks.onClosed = [self] {
        if (auto ad = self.lock())
            ad->onAdClosed.raise();
    };
    service_.presentFullScreen(std::move(view), std::move(callbacks));
    loaded_ = false;  // an ad is shown once
    shown_ = true;
    // Posted, so listeners hear of the opening from a later frame; a close later in this frame
    // queues behind it.
    service_.post([self] {
        if (auto ad = self.lock())
            ad->onAdOpening.raise();
    });
}

}  // namespace engine
