#pragma once
#include <glm/glm.hpp>

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace quarzo {

class Player;

// The predicted flight of the power shot while it charges: from the figure's release point,
// at the power the shot would leave with now, drawn with CommonUtil::DrawLine once and then
// moved in place each frame (hidden when no shot charges).
class TrajectoryLine : public engine::Component {
  public:
    engine::Weak<engine::GameObject> figure;  // the object with Player and its Animation
    float ballMass = 0.9f;
    float endHeight = 5.25f;  // the line stops where the ball comes down through the ring

    std::string typeName() const override { return "TrajectoryLine"; }
    void start() override;
    void update() override;
    void onDestroy() override;

    engine::GameObject* line() const { return line_.get(); }
    // Where the figure lets go of the ball: its hand at the release frame of "fire".
    std::optional<glm::vec3> releasePoint();

  private:
    engine::Weak<engine::GameObject> line_;
    std::optional<glm::vec3> releasePoint_;
};

}  // namespace quarzo
