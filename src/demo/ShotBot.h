#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "demo/ShotPlanner.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "sim/CourtTuning.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace quarzo {

class ZavPlayerController;

enum class ShotTarget {
    Clean,  // through the middle of the ring
    Ring,   // onto the front rim: it may still drop in for 2
    Miss,   // well beside the hoop
};

// Plays the court like a finger: picks a resting ball, presses on it, drags it under the hoop,
// swipes up by the length its planner finds for the chosen target (plus a human-like error)
// and lets go, all as pointer input through the engine. It then waits for the shot's outcome
// (the balls' events) before the next throw.
class ShotBot : public engine::Component {
  public:
    struct Outcome {
        int index = 0;        // 1 for the first throw
        std::string outcome;  // "in3", "in2" or "fail"
        glm::vec2 swipe{0.0f};
        double thrownAt = 0;  // game time of the release
        double seconds = 0;   // from the release to the outcome
    };

    // Where the planner brings the ball down for each target, from the ring's centre: the middle
    // of the clean window measured on the court (swipe 0.45 to 0.63), the middle of the front-rim
    // window that still drops in (0.32 to 0.44), and well beside the hoop.
    static constexpr float kCleanDepthOffset = 0.03f;
    static constexpr float kRimDepthOffset = -0.25f;
    static constexpr float kMissSideOffset = 1.1f;
    // A throw whose outcome has not come after this long counts as a fail.
    static constexpr double kFlightTimeout = 20.0;
    // A moving hoop turns at this local x either side (the session's rule); the bot leads its
    // throws by where the ring will be when the ball comes down.
    static constexpr float kBasketTurnX = court::kBasketTurnX;

    ShotTarget target = ShotTarget::Clean;
    float lengthNoisePx = 25.0f;  // standard deviations of the human error
    float sideNoisePx = 15.0f;
    int maxThrows = -1;  // below 0: no end
    // Throws exactly this swipe instead of planning one (measuring windows).
    std::optional<glm::vec2> fixedSwipe;
    std::function<void(const Outcome&)> onOutcome;

    std::string typeName() const override { return "ShotBot"; }
    void setSeed(std::uint32_t seed) { random_.seed(seed); }
    void onEnable() override;
    void onDisable() override;
    void update() override;

    bool done() const { return maxThrows >= 0 && static_cast<int>(outcomes_.size()) >= maxThrows; }
    const std::vector<Outcome>& outcomes() const { return outcomes_; }
    int throwsMade() const { return throws_; }

    // The swipe the bot plans for a ball held at `ballPosition`, without the error, led for a
    // moving hoop.
    glm::vec2 plannedSwipe(const glm::vec3& ballPosition) const;
    // Where the ring's x will be `seconds` from now, from its speed over the last frame.
    float predictRingX(float seconds) const;
    // The planner with the court's ball and the swipe input's numbers.
    ShotPlanner planner() const;

  private:
    enum class Phase { Choose, Press, Drag, Swipe, Flight };

    engine::GameObject* chooseBall() const;
    glm::vec3 aimPoint(float leadSeconds) const;
    void trackRing();
    glm::vec2 screenFor(const glm::vec2& worldXY) const;
    void resolve(const std::string& outcome);

    Phase phase_ = Phase::Choose;
    int phaseFrames_ = 0;
    int cooldown_ = 0;
    int throws_ = 0;
    glm::vec2 finger_{0.0f};
    glm::vec2 swipe_{0.0f};
    int swipeFrame_ = 0;
    float dragX_ = 0;
    float ringX_ = 0, ringSpeedX_ = 0;
    double ringTime_ = 0;
    bool ringSeen_ = false;
    double releasedAt_ = 0;
    std::vector<Outcome> outcomes_;
    std::mt19937 random_{1};
    int ballInToken_ = 0, failToken_ = 0;
    std::optional<std::string> pendingOutcome_;
};

}  // namespace quarzo
