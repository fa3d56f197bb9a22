/*
 * Takes one rewarded video from button press to payout. showRewardedVideo() puts two handlers on
 * the loaded ad: the reward handler raises isRewardedAdFinished, the close handler starts a task
 * on the owner. That task waits, reads the flag, pays through grantReward() and clears the flag.
 */
#include "ads/RewardedVideoCaller.h"

#include <utility>

#include "ads/AdController.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "online/EventController.h"

namespace quarzo {

RewardedVideoCaller::RewardedVideoCaller(engine::Component& owner, std::string adKey,
                                         std::string logName)
    : ad_key(std::move(adKey)), owner_(owner), logName_(std::move(logName)) {}

bool RewardedVideoCaller::showRewardedVideo() {
    if (EventController::instance)
        EventController::instance->rewardAdTouch(ad_key);
    AdController* ads = AdController::instance;
    if (!ads || !ads->isRewardedAdLoaded()) {
        if (EventController::instance)
            EventController::instance->rewardAdCantWatch(ad_key);
        return false;
    }
    // The video may outlive this caller (a scene left while it shows): the handlers reach it
    // only while its owning component is alive.
    engine::Weak<engine::Component> owner(&owner_);
    // The captured self is a raw pointer, so the weak owner is tested before self is touched; this
    // works because the caller is part of that component and ends with it.
    ads->addRewardedAdOnUserEarnedReward([owner, self = this] {
        if (owner.get())
            self->HandleRewardedAdWatchComplete();
    });
    ads->addRewardedAdOnAdClosed([owner, self = this] {
        if (owner.get())
            self->HandleRewardedAdClosed();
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
    owner_.startTask(grantRewardLater());
}

engine::Task RewardedVideoCaller::grantRewardLater() {
    co_await engine::waitSeconds(0.1);
    if (isRewardedAdFinished)
        grantReward();
    // Cleared whether or not anything was paid, so one reward does not carry over to a later video
    // that is closed early.
    isRewardedAdFinished = false;
}

}  // namespace quarzo
