#pragma once
#include <string>

#include "engine/core/Component.h"

namespace quarzo {

class Player;

// The whoosh of the power shot: at the figure's release, one of the throw sounds at random
// through the ball's own source at full volume scale (the source keeps the volume its last
// contact sound set). On the figure's object, beside Player.
class PowerShotAudio : public engine::Component {
  public:
    std::string typeName() const override { return "PowerShotAudio"; }
    void awake() override;
    void onDestroy() override;

  private:
    Player* player_ = nullptr;
    int token_ = 0;
};

}  // namespace quarzo
