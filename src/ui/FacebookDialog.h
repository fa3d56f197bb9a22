#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace quarzo {

// The social panel behind the start menu's Facebook button: like, share and the friends
// ranking. Opening it asks the host for the friends' scores.
class FacebookDialog : public engine::Component {
  public:
    engine::Weak<engine::GameObject> facebookRankingLayer;

    std::string typeName() const override { return "FacebookDialog"; }
    void onEnable() override;

    void LikeBtnCallback();
    void ShareBtnCallback();
    void RankBtnCallback();
    void CloseBtnCallback();
};

}  // namespace quarzo
