#pragma once
#include <string>

#include "engine/core/Component.h"
#include "sim/CourtTuning.h"

namespace quarzo {

// The rules of the time-limit game, beside the session on its object: 60 seconds of real time
// to score (the clock runs whatever the time scale), the hoop moving after 30 s, a game over
// when the clock reaches zero, 24 more seconds for a revive with the hoop moving again 12 s
// later. Ball-ins go to the session; fails are counted there. What a player sees of the clock
// comes from the hook.
class TimeLimitRules : public engine::Component {
  public:
    static constexpr float PLAY_TIME = 60;
    static constexpr float MOVE_BASKET_AFTER = 30;
    static constexpr float BASKET_SPEED = court::kBasketSpeed;
    static constexpr float REVIVE_TIME = 24;
    static constexpr float REVIVE_MOVE_BASKET_AFTER = 12;

    float timeLeft = PLAY_TIME;
    float moveBasketCd = MOVE_BASKET_AFTER;

    std::string typeName() const override { return "TimeLimitRules"; }
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    void BallFail();
    // A revive was granted: the time it gives back.
    void Revived();

  protected:
    virtual void onTimeChanged() {}

  private:
    int ballInToken_ = 0;
    int failToken_ = 0;
};

}  // namespace quarzo
