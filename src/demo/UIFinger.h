#pragma once
#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace quarzo {

// Presses on-screen buttons the way a player does: a pointer down on the button's centre and,
// two frames later, the pointer up there, through the engine's input and the UI event system.
// It also swipes: a press, a move over some frames, a release.
class UIFinger {
  public:
    explicit UIFinger(engine::Engine& engine) : engine_(engine) {}

    // Starts a tap on the active object named `name`; false when none is on screen (or a tap
    // is still running).
    bool tap(const std::string& name);
    // The same on a given object (one of many that share a name, such as a grid's cells).
    bool tap(engine::GameObject& object);
    // Starts a swipe from `from` to `to` (window pixels) over `frames` frames, released there.
    bool swipe(glm::vec2 from, glm::vec2 to, int frames);
    bool busy() const { return framesLeft_ > 0; }
    // Advances a running tap or swipe; call once per frame.
    void update();
    // Lets go of the pointer if something holds it.
    void release();

    // The window-pixel centre of the active UI object named `name`, as last laid out.
    std::optional<glm::vec2> centreOf(const std::string& name) const;
    std::optional<glm::vec2> centreOf(engine::GameObject& object) const;
    // Whether an active object of that name is on screen.
    bool visible(const std::string& name) const { return centreOf(name).has_value(); }

  private:
    bool press(glm::vec2 from, glm::vec2 to, int frames);

    engine::Engine& engine_;
    glm::vec2 from_{0.0f};
    glm::vec2 to_{0.0f};
    int frames_ = 0;
    int framesLeft_ = 0;
};

}  // namespace quarzo
