#pragma once
#include <string>

#include "ads/RewardedVideoCaller.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace quarzo {

// The ball store's screen: the turning preview ball in the selected skin, the way back to the
// start menu and the rewarded-video gift of coins.
class StoreLayerManager : public engine::Component, public RewardedVideoCaller {
  public:
    static StoreLayerManager* s_instance;

    static constexpr int kGiftCoins = 180;
    static constexpr const char* kAdKey = "shop_reward";
    static constexpr const char* kAdNotAvailable = "ad not available";
    // Seconds the gift's message stays before it closes itself.
    static constexpr int kGiftMessageSeconds = 3;

    engine::Weak<engine::GameObject> ball;  // has a renderer whose material shows the skin
    float turnDegreesPerSecond = 30;

    StoreLayerManager();
    std::string typeName() const override { return "StoreLayerManager"; }
    void awake() override;
    void onEnable() override;
    void update() override;
    void onDestroy() override;

    void UpdateBall(int id);
    void TouchReturn();
    void PressAdButton();

    // The id whose material the preview ball wears; 0 before the first UpdateBall.
    int previewBall() const { return previewBall_; }

  protected:
    void grantReward() override;

  private:
    int previewBall_ = 0;
};

}  // namespace quarzo
