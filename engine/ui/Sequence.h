#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/Tween.h"

namespace engine::ui {

// Tweens, intervals and callbacks on one timeline. A tween put into a sequence stops playing on
// its own: the sequence drives it (on the sequence's clock, scaled or not) from the moment the
// timeline reaches it, when it also captures its start value.
class Sequence : public Tween {
  public:
    Sequence() : Tween(0.0f, nullptr) {}

    // A new sequence, playing from the next frame.
    static std::shared_ptr<Sequence> create();

    // After everything added so far.
    std::shared_ptr<Sequence> append(const TweenPtr& tween);
    // At the same start as the last appended or joined tween.
    std::shared_ptr<Sequence> join(const TweenPtr& tween);
    std::shared_ptr<Sequence> appendInterval(float seconds);
    std::shared_ptr<Sequence> appendCallback(std::function<void()> callback);
    // At `seconds` from the start of the sequence.
    std::shared_ptr<Sequence> insert(float seconds, const TweenPtr& tween);
    std::shared_ptr<Sequence> insertCallback(float seconds, std::function<void()> callback);

  protected:
    bool drivesByTime() const override { return true; }
    void applyTime(float seconds) override;
    void apply(float) override {}

  private:
    struct Item {
        float start = 0;
        TweenPtr tween;
        std::function<void()> callback;
        bool fired = false;
    };
    void add(float start, const TweenPtr& tween);
    std::shared_ptr<Sequence> self();

    std::vector<Item> items_;
    float lastStart_ = 0;
};

}  // namespace engine::ui
