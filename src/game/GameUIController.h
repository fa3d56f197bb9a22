#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace quarzo {

// The in-game UI's own controller: the pause button.
class GameUIController : public engine::Component {
  public:
    engine::Weak<engine::GameObject> pauseLayer;

    std::string typeName() const override { return "GameUIController"; }
    void start() override;
    // The back key (Escape on a desktop) pauses a game in play.
    void update() override;

    // Pauses only a game in play: a pause during the count-down would let the count-down
    // start play behind the open panel.
    void PauseBtnCallback();
    void resume();
};

}  // namespace quarzo
