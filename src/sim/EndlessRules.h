#pragma once
#include <string>

#include "engine/core/Component.h"
#include "sim/CourtTuning.h"

namespace quarzo {

// The rules of the endless game, beside the session on its object: a stock of 30 balls that
// every failed shot shrinks by one (ball-ins cost nothing), the hoop moving from the 21st
// throw, a game over when the stock is empty, 20 balls and a resting hoop for 20 throws for a
// revive. Ball-ins go to the session; fails are counted there. What a player sees of the
// stock comes from the hook.
class EndlessRules : public engine::Component {
  public:
    static constexpr int MOVE_BASKET_AFTER_THROWS = 20;
    static constexpr float BASKET_SPEED = court::kBasketSpeed;
    static constexpr int REVIVE_BALLS = 20;

    int InitialBalls = 30;
    int numBallsLeft = 30;
    int shootCountStatic = 0;

    std::string typeName() const override { return "EndlessRules"; }
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;

    void BallFail();
    void BallThrow();
    // A revive was granted: the balls it gives back.
    void Revived();

  protected:
    virtual void onBallsChanged() {}

  private:
    int ballInToken_ = 0;
    int failToken_ = 0;
    int throwToken_ = 0;
};

}  // namespace quarzo
