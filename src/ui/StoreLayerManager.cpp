/*
 * Drives the ball store's screen: it turns the preview ball, puts the chosen skin on it and pays
 * out coins for a rewarded video. The ad button only starts the video; the coins are added in
 * grantReward, an override of the rewarded-video base. Dialogs go through UIController and are
 * left out when there is none.
 */
#include "ui/StoreLayerManager.h"

#include <string>

#include "ads/AdController.h"
#include "audio/UISounds.h"
#include "config/ZavGameConfig.h"
#include "data/DataPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "ui/UIController.h"

namespace quarzo {

StoreLayerManager* StoreLayerManager::s_instance = nullptr;

// Bases are built in the order they are declared, so the Component part exists when *this is
// handed on. The members of this class are not initialised yet at that point.
StoreLayerManager::StoreLayerManager() : RewardedVideoCaller(*this, kAdKey, "StoreLayerManager") {}

void StoreLayerManager::awake() {
    s_instance = this;
}

void StoreLayerManager::onEnable() {
    if (AdController::instance)
        AdController::instance->HideBanner();
}

void StoreLayerManager::onDestroy() {
    if (s_instance == this)
        s_instance = nullptr;
}

void StoreLayerManager::update() {
    // Scaled by the frame time to keep the speed even: at 60 frames a second, 30 degrees a second
    // is half a degree per frame.
    if (engine::GameObject* b = ball.get())
        b->transform().rotateLocal({turnDegreesPerSecond * engine().time().deltaTime, 0, 0});
}

void StoreLayerManager::UpdateBall(int id) {
    engine::GameObject* b = ball.get();
    ZavGameConfig* config = ZavGameConfig::instance;
    auto* renderer = b ? b->getComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer || !config)
        return;
    // An id without a material (a preference edited by hand) would read past the table.
    const auto& materials = config->ballMaterials;
    if (id < 1 || id > static_cast<int>(materials.size()))
        return;
    // Ids count from 1 and the table from 0, so id 3 takes materials[2]. The range check above
    // keeps id - 1 from going negative before the cast.
    const auto& material = materials[static_cast<size_t>(id - 1)];
    if (renderer->sharedMaterial() != material)
        renderer->setMaterial(material);
    // Reached only once the ball wears the material, so a rejected id leaves the previous value in
    // place.
    previewBall_ = id;
}

void StoreLayerManager::TouchReturn() {
    sounds::button();
    engine().scenes().loadScene("StartScene");
}

void StoreLayerManager::PressAdButton() {
    sounds::button();
    // The message appears only when the video could not be shown.
    if (!showRewardedVideo() && UIController::instance)
        UIController::instance->ShowMsgDialog(&gameObject(), kAdNotAvailable, 0);
}

void StoreLayerManager::grantReward() {
    // A wallet that cannot take the coins (at its ceiling) is not told it received them.
    if (!DataPlayer::getInstance().AddCoin(kGiftCoins, BookingEventType::SHOP_REWARDED_AD, ""))
        return;
    if (UIController::instance)
        UIController::instance->ShowMsgDialog(&gameObject(),
                                              "Received " + std::to_string(kGiftCoins) + " Coins",
                                              kGiftMessageSeconds);
}

}  // namespace quarzo
