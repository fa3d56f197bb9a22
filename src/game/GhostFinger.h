#pragma once
#include <glm/glm.hpp>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace quarzo {

// Teaches the swipe until the player's first clean shot (SwipeLesson): a translucent finger
// presses on the resting ball nearest the middle and flicks it straight up by a good length,
// over and over; a ball beside the middle it first slides under the hoop. It fades out when the
// player holds or throws a ball and comes back for the next one; the first clean shot ends the
// lesson for good. It only reads the balls and the camera, so the game plays exactly as without it.
class GhostFinger : public engine::Component {
  public:
    // The swipe it shows, in world units on the swipe input's depth plane above the height of a
    // held ball: inside the clean window (0.45 to 0.63) a little below its middle, since a real
    // flick tends to run on; about 225 px from the middle ball at 720 x 1280.
    static constexpr float kSwipeUnits = 0.50f;
    // The loop's length for a ball in the middle; sliding one there adds to it.
    static constexpr float kLoopSeconds = 1.8f;
    // Fades in and out over these; it returns this long after the last thrown ball landed.
    static constexpr float kFadeInSeconds = 0.3f;
    static constexpr float kFadeOutSeconds = 0.35f;
    static constexpr float kReturnSeconds = 0.6f;

    // The finger over a game's canvas (build it before the panels, which must cover it); an
    // inactive object for a player who has learned the swipe.
    static GhostFinger& addTo(engine::GameObject& canvas);
    // While the player is learning, `line` (the count-down's) says in words what the finger shows.
    static void advise(engine::ui::Text* line);

    std::string typeName() const override { return "GhostFinger"; }
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // 0 hidden, 1 fully shown (the loop's own fades come on top).
    float presence() const { return presence_; }
    // Whether it is showing or fading in now.
    bool teaching() const { return wanted_; }
    // The swipe of the current loop and the fingertip, in canvas units (origin at the centre):
    // pressed at `swipeFrom`, slid to `swipeMiddle` (the same point for a ball in the middle),
    // flicked up to `swipeTo`.
    glm::vec2 swipeFrom() const { return from_; }
    glm::vec2 swipeMiddle() const { return mid_; }
    glm::vec2 swipeTo() const { return to_; }
    float loopSeconds() const;
    // Whether the finger is down on the ball in the loop now (from the press to the release).
    bool pressing() const;
    glm::vec2 fingertip() const { return tip_; }
    engine::GameObject* ball() const { return ball_.get(); }

  private:
    bool wantsToShow();
    bool ballInHandOrFlight() const;
    bool pickBall();
    void draw();

    engine::Weak<engine::ui::Image> hand_, press_, trail_;
    engine::Weak<engine::GameObject> ball_;
    glm::vec2 from_{0.0f}, mid_{0.0f}, to_{0.0f}, tip_{0.0f};
    float slideSeconds_ = 0;
    float presence_ = 0;
    float phase_ = 0;
    float sinceThrow_ = kReturnSeconds;
    bool wanted_ = false;
    bool learned_ = false;
    bool announced_ = false;  // the log line of its first showing in this game
    int throwToken_ = 0;
    int ballInToken_ = 0;
};

}  // namespace quarzo
