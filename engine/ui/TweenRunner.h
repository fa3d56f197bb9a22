#pragma once
#include <memory>
#include <vector>

#include "engine/ui/Tween.h"

namespace engine {
class Engine;
struct Time;
}  // namespace engine

namespace engine::ui {

// Plays the free-standing tweens of one engine, once per frame after the components' updates.
class TweenRunner {
  public:
    // The current engine's runner (its UI system is installed on first use).
    static TweenRunner& current();

    void add(const TweenPtr& tween);
    void remove(Tween& tween);
    void update(const Time& time);
    // Stops every tween whose target is `target` (an object, component or transform).
    int killTweensOf(const void* target, bool complete = false);
    size_t playingCount() const;

  private:
    struct Entry {
        TweenPtr tween;
        float elapsed = 0;
    };
    std::vector<Entry> entries_;
    long long frame_ = 0;
};

}  // namespace engine::ui
