#include "ads/RewardedVideoCaller.h"

#include <utility>

#include "ads/AdController.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "online/EventController.h"

namespace quarzo {

RewardedVideoCaller::RewardedVideoCaller(std::string adKey, std::string logName)
    : ad_key(std::move(adKey)), logName_(std::move(logName)) {}

bool RewardedVideoCaller::showRewardedVideo() {
    if (EventController::instance)
        EventController::instance->rewardAdTouch(ad_key);
    AdController* ads = AdController::instance;
    if (!ads || !ads->isRewardedAdLoaded()) {
        if (EventController::instance)
            EventController::instance->rewardAdCantWatch(ad_key);
        return false;
    }
    // The video may outlive this caller (a scene left while it shows).
    engine::Weak<RewardedVideoCaller> self(this);
    ads->addRewardedAdOnUserEarnedReward([self] {
        if (auto* s = self.get())
            s->HandleRewardedAdWatchComplete();
    });
    ads->addRewardedAdOnAdClosed([self] {
        if (auto* s = self.get())
            s->HandleRewardedAdClosed();
    });
    ads->ShowRewardedAd();
    return true;
}

void RewardedVideoCaller::HandleRewardedAdWatchComplete() {
    engine::log(logName_ + ".HandleRewardedAdWatchComplete event received");
    isRewardedAdFinished = true;
    if (EventController::instance)
        EventController::instance->rewardAdComplete(ad_key);
}

void RewardedVideoCaller::HandleRewardedAdClosed() {
    engine::log(logName_ + ".HandleRewardedAdClosed event received");
    startTask(grantRewardLater());
}

engine::Task RewardedVideoCaller::grantRewardLater() {
    co_await engine::waitSeconds(0.1);
    if (isRewardedAdFinished)
        grantReward();
    isRewardedAdFinished = false;
}

}  // namespace quarzo
