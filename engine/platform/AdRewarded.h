#pragma once
#include <memory>
#include <string>

#include "engine/platform/AdEvent.h"
#include "engine/platform/AdService.h"

namespace engine {

// A rewarded video ad for one ad unit id; shown once per load. It pays (onUserEarnedReward)
// only when the video has played to its end; the player may close it earlier and get nothing.
class AdRewarded : public std::enable_shared_from_this<AdRewarded> {
  public:
    static std::shared_ptr<AdRewarded> create(AdService& service, std::string adUnitId);
    AdRewarded(const AdRewarded&) = delete;
    AdRewarded& operator=(const AdRewarded&) = delete;

    AdEvent<> onAdLoaded;
    AdEvent<const AdError&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<const AdError&> onAdFailedToShow;
    AdEvent<> onAdClosed;
    AdEvent<const AdReward&> onUserEarnedReward;

    void loadAd(const AdRequest& request);
    bool isLoaded() const { return loaded_; }
    // Shows the loaded video. Not loaded, another full-screen ad on screen or a failure of the
    // network: onAdFailedToShow, and a loaded ad stays loaded.
    void show();
    const std::string& adUnitId() const { return adUnitId_; }

  private:
    AdRewarded(AdService& service, std::string adUnitId);
    void failToShow(std::string message);

    AdService& service_;
    std::string adUnitId_;
    bool loaded_ = false;
    bool loading_ = false;
    bool shown_ = false;
};

}  // namespace engine
