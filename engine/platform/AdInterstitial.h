#pragma once
#include <memory>
#include <string>

#include "engine/platform/AdEvent.h"
#include "engine/platform/AdService.h"

namespace engine {

// A full-screen interstitial ad for one ad unit id; shown once per load.
class AdInterstitial : public std::enable_shared_from_this<AdInterstitial> {
  public:
    static std::shared_ptr<AdInterstitial> create(AdService& service, std::string adUnitId);
    AdInterstitial(const AdInterstitial&) = delete;
    AdInterstitial& operator=(const AdInterstitial&) = delete;

    AdEvent<> onAdLoaded;
    AdEvent<const AdError&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeavingApplication;

    void loadAd(const AdRequest& request);
    bool isLoaded() const { return loaded_; }
    // Shows the loaded ad; an ad that is not loaded, or a second full-screen ad, is refused
    // with a log line.
    void show();
    const std::string& adUnitId() const { return adUnitId_; }

  private:
    AdInterstitial(AdService& service, std::string adUnitId);

    AdService& service_;
    std::string adUnitId_;
    bool loaded_ = false;
    bool loading_ = false;
};

}  // namespace engine
