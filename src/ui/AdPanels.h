#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/AdPresenter.h"

namespace engine {
class Engine;
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace quarzo {

// What the simulated ad network puts on screen, drawn with the game's UI kit on a canvas above
// every screen: the banner strip at the top, the interstitial (a full-screen panel with a close
// button) and the rewarded video (a full-screen panel with a visible count-down, which pays
// only when it has run out; it can be closed earlier for nothing). Presses go back to the ad
// service. A persistent object.
class AdPanels : public engine::Component, public engine::AdPresenter {
  public:
    // Names of the pressable parts, for scripted players.
    static constexpr const char* BANNER = "AdBanner";
    static constexpr const char* CLOSE_BUTTON = "AdCloseButton";
    static constexpr const char* COLLECT_BUTTON = "AdCollectButton";
    static constexpr const char* LEARN_MORE_BUTTON = "AdLearnMoreButton";

    // Creates the panels' canvas once per engine.
    static AdPanels& ensure(engine::Engine& engine);

    std::string typeName() const override { return "AdPanels"; }
    void awake() override;
    void update() override;
    void onDestroy() override;

    void showBanner(const engine::AdBannerSlot& slot) override;
    void hideBanner() override;
    void showFullScreen(const engine::AdFullScreen& ad) override;
    void hideFullScreen() override;

  private:
    void build();
    void refreshVideo();

    engine::Weak<engine::GameObject> banner_;
    engine::Weak<engine::GameObject> interstitial_;
    engine::Weak<engine::GameObject> video_;
    engine::Weak<engine::ui::Text> videoSeconds_;
    engine::Weak<engine::ui::Text> videoStatus_;
    engine::Weak<engine::ui::Image> videoBar_;
    engine::Weak<engine::GameObject> collectButton_;
    bool attached_ = false;
};

}  // namespace quarzo
