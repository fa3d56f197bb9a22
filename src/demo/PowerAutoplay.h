#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "demo/UIFinger.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace quarzo {

class Player;

// What --autoplay power did: for each throw the time the shoot button was held and the power
// the throw left with, and how many went in.
struct PowerAutoplayResult {
    int shots = 0;
    int in = 0;
    std::vector<int> holdMs;
    std::vector<float> power;

    // {"mode":"power","shots":N,"in":K,"hold_ms":[...],"power":[...]} on one line.
    std::string toJson() const;
};

// Plays the power court through the real screens: taps the start menu's practice entry, then
// for each shot waits for the figure to be ready with a ball, holds the shoot button for a
// time drawn from `seed` around the full-power hold, and lets go on the button; after the last
// release it waits for every thrown ball to go in or fail. A persistent object.
class PowerAutoplayDirector : public engine::Component {
  public:
    int shots = 10;
    std::uint32_t seed = 1;

    std::string typeName() const override { return "PowerAutoplayDirector"; }
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    bool done() const { return step_ == Step::Done; }
    const PowerAutoplayResult& result() const { return result_; }
    // A hold time for the next shot, in milliseconds.
    int nextHoldMs();

  private:
    enum class Step { Menu, Ready, Holding, Settle, Done };
    void enter(Step step);
    double inStep() const;
    void watch(Player& player);

    std::optional<UIFinger> finger_;
    std::mt19937 random_;
    Step step_ = Step::Menu;
    double stepStart_ = 0;
    int holdMs_ = 0;
    glm::vec2 pressAt_{0.0f};
    PowerAutoplayResult result_;
    std::vector<engine::Weak<engine::GameObject>> thrown_;
    engine::Weak<Player> watched_;
    int releaseToken_ = 0;
    int ballInToken_ = 0;
};

// One practice run of `shots` throws by the bot from the boot scene, then its JSON line on
// standard output. Returns 0 when every shot was thrown (or the run stopped at `frameLimit`),
// 1 when the run gave up, 2 without the boot scene.
int runPowerAutoplay(engine::Engine& engine, int shots, std::uint32_t seed, long long frameLimit);

}  // namespace quarzo
