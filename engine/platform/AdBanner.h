#pragma once
#include <memory>
#include <string>

#include "engine/platform/AdEvent.h"
#include "engine/platform/AdPresenter.h"
#include "engine/platform/AdService.h"

namespace engine {

// A banner ad for one ad unit id. It appears on screen once it has loaded and show() was
// called, and leaves with hide() or when the object goes.
class AdBanner : public std::enable_shared_from_this<AdBanner> {
  public:
    static std::shared_ptr<AdBanner> create(AdService& service, std::string adUnitId,
                                            AdSize size = AdSize::Banner(),
                                            AdPosition position = AdPosition::Top);
    ~AdBanner();
    AdBanner(const AdBanner&) = delete;
    AdBanner& operator=(const AdBanner&) = delete;

    AdEvent<> onAdLoaded;
    AdEvent<const AdError&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeavingApplication;

    void loadAd(const AdRequest& request);
    void show();
    void hide();

    bool isLoaded() const { return loaded_; }
    bool isVisible() const { return visible_; }
    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

    // The service: the player pressed this banner.
    void clicked();

  private:
    AdBanner(AdService& service, std::string adUnitId, AdSize size, AdPosition position);

    AdService& service_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool loading_ = false;
    bool visible_ = false;
};

}  // namespace engine
