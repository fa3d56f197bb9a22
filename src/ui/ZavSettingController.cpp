#include "ui/ZavSettingController.h"

#include "config/ZavGameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "social/GameSDKManager.h"

namespace quarzo {

namespace {
// The width the host's native-ad slot is asked for.
constexpr int kNativeAdWidth = 452;
}  // namespace

void ZavSettingController::start() {
    // Set quietly: showing the stored choice is not a change, so it plays no click.
    if (engine::ui::Slider* music = musicBar.get())
        music->setValue(ZavGameConfig::IsBMGOn() ? 1.0f : 0.0f, false);
    if (engine::ui::Slider* audio = audioBar.get())
        audio->setValue(ZavGameConfig::IsAudioOn() ? 1.0f : 0.0f, false);
}

void ZavSettingController::onEnable() {
    const engine::GameObject* anchor = rect.get();
    const float y = anchor ? anchor->transform().position().y : 0.0f;
    GameSDKManager::ShowNativeAds(kNativeAdWidth, static_cast<int>(y));
}

void ZavSettingController::onDisable() {
    GameSDKManager::HideNativeAds();
}

}  // namespace quarzo
