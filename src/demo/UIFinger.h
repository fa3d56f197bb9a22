#pragma once
#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace quarzo {

// Presses on-screen buttons the way a player does: a pointer down on the button's centre and,
// two frames later, the pointer up there, through the engine's input and the UI event system.
class UIFinger {
  public:
    explicit UIFinger(engine::Engine& engine) : engine_(engine) {}

    // Starts a tap on the active object named `name`; false when none is on screen (or a tap
    // is still running).
    bool tap(const std::string& name);
    bool busy() const { return framesLeft_ > 0; }
    // Advances a running tap; call once per frame.
    void update();
    // Lets go of the pointer if something holds it.
    void release();

    // The window-pixel centre of the active UI object named `name`, as last laid out.
    std::optional<glm::vec2> centreOf(const std::string& name) const;
    // Whether an active object of that name is on screen.
    bool visible(const std::string& name) const { return centreOf(name).has_value(); }

  private:
    engine::Engine& engine_;
    glm::vec2 at_{0.0f};
    int framesLeft_ = 0;
};

}  // namespace quarzo
