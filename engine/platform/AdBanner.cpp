/*
 * Ties a banner's state to the ad service: it registers on construction, unregisters on
 * destruction, and reports each change of visibility through bannerChanged. Loading is delegated
 * to the service, which gets the banner's flags and events.
 */
#include "engine/platform/AdBanner.h"

#include "engine/core/Log.h"

namespace engine {

// The shared_ptr owner is required, since weak_from_this() in loadAd and clicked depends on it.
std::shared_ptr<AdBanner> AdBanner::create(AdService& service, std::string adUnitId, AdSize size,
                                           AdPosition position) {
    return std::shared_ptr<AdBanner>(new AdBanner(service, std::move(adUnitId), size, position));
}

AdBanner::AdBanner(AdService& service, std::string adUnitId, AdSize size, AdPosition position)
    : service_(service), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {
    service_.addBanner(*this);
}

AdBanner::~AdBanner() {
    service_.removeBanner(*this);
}

void AdBanner::loadAd(const AdRequest& request) {
    // The callback captures the service, not `this`, so it does not reach into a destroyed banner.
    AdService& service = service_;
    service_.loadAd(AdFormat::Banner, adUnitId_, request, weak_from_this(), loading_, loaded_,
                    onAdLoaded, onAdFailedToLoad, [&service] { service.bannerChanged(); });
}

void AdBanner::show() {
    visible_ = true;
    service_.bannerChanged();
}

void AdBanner::hide() {
    visible_ = false;
    service_.bannerChanged();
}

void AdBanner::clicked() {
    std::weak_ptr<AdBanner> self = weak_from_this();
    // The landing page opens over the app and the player comes back.
    service_.post([self] {
        // The locked pointer keeps the banner alive through all three events, even if a handler
        // drops it.
        if (auto banner = self.lock()) {
            banner->onAdOpening.raise();
            banner->onAdLeavingApplication.raise();
            banner->onAdClosed.raise();
        }
    });
}

}  // namespace engine
