#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/platform/AdEvent.h"
#include "engine/platform/AdPresenter.h"
#include "engine/platform/AdRequest.h"
#include "engine/platform/AdSimulation.h"

namespace engine {

class Engine;
class AdBanner;

enum class AdFormat { Banner, Interstitial, Rewarded };

// Error codes as mobile ad SDKs number them.
struct AdError {
    static constexpr int INTERNAL_ERROR = 0;
    static constexpr int INVALID_REQUEST = 1;
    static constexpr int NETWORK_ERROR = 2;
    static constexpr int NO_FILL = 3;
    int code = INTERNAL_ERROR;
    std::string message;
};

struct AdReward {
    std::string type = "coins";
    double amount = 1;
};

// The ad service of the platform, shaped like a mobile ads SDK: initialise it once with the app
// id, then create banners, interstitials and rewarded ads per ad unit id (AdBanner,
// AdInterstitial, AdRewarded) and load them with an AdRequest. Behind it sits a simulated
// network (AdSimulation). Every event of every ad is delivered from the engine's frame on the
// main thread, never from inside the call that caused it; events of an ad that has been
// dropped are not delivered.
class AdService : public Subsystem {
  public:
    AdService(Engine& engine, AdSimulation simulation = {}, std::uint32_t seed = 1);
    ~AdService() override;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // The engine's service, installed with the default simulation on first use.
    static AdService& of(Engine& engine);

    void initialize(const std::string& appId);
    bool isInitialized() const { return initialized_; }
    const std::string& appId() const { return appId_; }

    const AdSimulation& simulation() const { return simulation_; }
    void setSimulation(AdSimulation simulation) { simulation_ = std::move(simulation); }

    // The presenter draws banner and full-screen ads; it is not owned and must be detached
    // (setPresenter(nullptr)) before it goes. Without one, ads are shown invisibly and only
    // closeFullScreen() ends a full-screen ad.
    void setPresenter(AdPresenter* presenter);
    AdPresenter* presenter() const { return presenter_; }

    // The player's presses, from the presenter (or a test).
    void closeFullScreen();
    void clickFullScreen();
    void clickBanner();

    // The full-screen ad on screen, or null.
    const AdFullScreen* fullScreen() const { return fullScreen_ ? &fullScreen_->view : nullptr; }
    // The banner strip on screen, or null.
    const AdBannerSlot* bannerOnScreen() const { return bannerShown_ ? &bannerSlot_ : nullptr; }

    // Loads sent to the network so far, per format (diagnostics and tests).
    int loadCount(AdFormat format) const { return loadCounts_[static_cast<int>(format)]; }

    // Ads: load through the simulated network; `done` gets no error on a fill. Called in a
    // later frame, never from inside this call.
    void requestLoad(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                     std::function<void(std::optional<AdError>)> done);
    // Ads: the load cycle every ad kind shares. Sends the request; when the outcome arrives and
    // the ad (`owner`) still exists, clears `loading`, then on a fill sets `loaded`, runs
    // `onFilled` and raises `loadedEvent`, else raises `failedEvent` with the error.
    void loadAd(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                std::weak_ptr<void> owner, bool& loading, bool& loaded,
                const AdEvent<>& loadedEvent, const AdEvent<const AdError&>& failedEvent,
                std::function<void()> onFilled = {});
    // Ads: runs `event` at the start of the next frame.
    void post(std::function<void()> event);
    // Ads: whether this show fails in the simulation.
    bool showFails();
    // Ads: puts a full-screen ad on screen; false when another one is showing.
    struct FullScreenCallbacks {
        std::function<void(const AdReward&)> onReward;
        std::function<void()> onClick;
        std::function<void()> onClosed;
    };
    bool presentFullScreen(AdFullScreen view, FullScreenCallbacks callbacks);
    // Banners register themselves so that the service knows which one to put on screen.
    void addBanner(AdBanner& banner);
    void removeBanner(AdBanner& banner);
    void bannerChanged();

    // Engine: delivers the due events and advances the full-screen ad.
    void beginFrame() override;

  private:
    struct PendingLoad {
        double due = 0;
        std::optional<AdError> outcome;
        std::function<void(std::optional<AdError>)> done;
    };
    struct ActiveFullScreen {
        AdFullScreen view;
        FullScreenCallbacks callbacks;
    };
    double now() const;
    double uniform(double lower, double upper);
    std::optional<AdError> decideLoad(const std::string& adUnitId);

    Engine& engine_;
    AdSimulation simulation_;
    std::mt19937 random_;
    bool initialized_ = false;
    std::string appId_;
    AdPresenter* presenter_ = nullptr;
    std::vector<PendingLoad> loads_;
    std::vector<std::function<void()>> posted_;
    std::optional<ActiveFullScreen> fullScreen_;
    std::vector<AdBanner*> banners_;
    bool bannerShown_ = false;
    AdBannerSlot bannerSlot_;
    const AdBanner* bannerOnScreen_ = nullptr;
    int loadCounts_[3] = {0, 0, 0};
};

}  // namespace engine
