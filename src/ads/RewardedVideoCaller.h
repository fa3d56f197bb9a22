#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace quarzo {

// The caller's side of the rewarded-video protocol, the same for every button that offers a
// video: report the press under the caller's analytics name, show the video when one is
// loaded, let the reward event only raise a flag, and grant the reward 0.1 s after the close
// (a reward event that comes late within that wait still counts). Handlers are never removed:
// they go with the shown ad when it is discarded at its close.
//
// A mix-in, not a component of its own: the callers (the session core, the modes, the store)
// are components of other kinds, and the grant runs as a task of the owning component, so it
// ends with it (a scene left while the video shows).
class RewardedVideoCaller {
  public:
    std::string ad_key;  // the analytics name of this caller's video
    bool isRewardedAdFinished = false;

    void HandleRewardedAdWatchComplete();
    void HandleRewardedAdClosed();

  protected:
    // `owner` is the component this is part of; `logName` starts the handlers' log lines
    // ("<logName>.HandleRewardedAdClosed ...").
    RewardedVideoCaller(engine::Component& owner, std::string adKey, std::string logName);
    virtual ~RewardedVideoCaller() = default;

    // Reports the press; without a loaded video reports that too and returns false, else adds
    // this caller's handlers to the video, shows it and returns true.
    bool showRewardedVideo();
    // Runs after the close of a video whose reward was earned.
    virtual void grantReward() = 0;

  private:
    engine::Task grantRewardLater();

    engine::Component& owner_;
    std::string logName_;
};

}  // namespace quarzo
