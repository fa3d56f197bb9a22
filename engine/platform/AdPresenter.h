#pragma once
#include <string>

namespace engine {

enum class AdPosition { Top, Bottom };

// Banner sizes in density-independent pixels; Banner is the standard 320 x 50 strip.
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
};

// The banner that should be on screen.
struct AdBannerSlot {
    std::string adUnitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
};

// The full-screen ad that is on screen. A rewarded video pays once it has played
// `videoSeconds`; an interstitial has no video (videoSeconds 0) and can be closed at once.
struct AdFullScreen {
    enum class Kind { Interstitial, Rewarded };
    Kind kind = Kind::Interstitial;
    std::string adUnitId;
    double videoSeconds = 0;
    double elapsed = 0;  // real seconds since it opened
    bool rewardEarned = false;

    double secondsLeft() const { return elapsed >= videoSeconds ? 0.0 : videoSeconds - elapsed; }
};

// Draws what the ad service puts on screen: the banner strip and the full-screen ads. The
// service tells it what to show; the presenter reports the player's presses back through
// AdService::closeFullScreen, clickFullScreen and clickBanner.
class AdPresenter {
  public:
    virtual ~AdPresenter() = default;
    virtual void showBanner(const AdBannerSlot& slot) = 0;
    virtual void hideBanner() = 0;
    // `ad` stays valid until hideFullScreen; read it every frame for the count-down.
    virtual void showFullScreen(const AdFullScreen& ad) = 0;
    virtual void hideFullScreen() = 0;
};

}  // namespace engine
