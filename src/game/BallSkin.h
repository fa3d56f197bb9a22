#pragma once
#include <string>

#include "engine/core/Component.h"

namespace quarzo {

class ZavBall;

// Dresses a basketball in the skin the player has chosen on its first frame, and draws the
// ball's fade-out (ZavBall lowers the alpha of its colour; the material shows it).
class BallSkin : public engine::Component {
  public:
    std::string typeName() const override { return "BallSkin"; }
    void start() override;
    void lateUpdate() override;

  private:
    ZavBall* ball_ = nullptr;
};

}  // namespace quarzo
