#pragma once
#include <string>

#include "engine/core/Component.h"

namespace quarzo {

// A second social panel, for the Google services: like, share and the host's leaderboard.
class GoogleDialog : public engine::Component {
  public:
    std::string typeName() const override { return "GoogleDialog"; }

    void LikeBtnCallback();
    void ShareBtnCallback();
    void RankBtnCallback();
    void CloseBtnCallback();
};

}  // namespace quarzo
