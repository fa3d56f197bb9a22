#pragma once
#include <functional>
#include <memory>

#include "engine/ui/Ease.h"

namespace engine::ui {

// A change of some value over time. Tweens made by the factories (TweenFactory.h) start playing
// at once: they advance from the frame after the one that created them, on scaled time unless
// told to ignore the time scale, and end exactly on their end value. A tween whose target object
// is destroyed stops silently. Setters return the tween so a line can configure it.
class Tween : public std::enable_shared_from_this<Tween> {
  public:
    virtual ~Tween() = default;

    std::shared_ptr<Tween> setEase(Ease ease);
    std::shared_ptr<Tween> setIgnoreTimeScale(bool ignore = true);
    std::shared_ptr<Tween> setDelay(float seconds);
    std::shared_ptr<Tween> onComplete(std::function<void()> callback);

    Ease ease() const { return ease_; }
    bool ignoresTimeScale() const { return ignoreTimeScale_; }
    float delay() const { return delay_; }
    float duration() const { return duration_; }
    float totalDuration() const { return delay_ + duration_; }
    bool isComplete() const { return complete_; }
    bool isKilled() const { return killed_; }
    bool isActive() const { return !complete_ && !killed_; }

    // Stops the tween; with `complete` it first jumps to its end value and runs its callback.
    void kill(bool complete = false);
    // Moves to `seconds` since the tween began (its delay included). Returns true once done.
    bool goTo(float seconds);
    // The object it animates (for killTweensOf); null for free-standing tweens.
    const void* target() const { return target_; }
    // The frame the tween was made in (it first advances in the next one).
    long long createdFrame = 0;
    bool attachedToRunner = false;

  protected:
    Tween(float duration, const void* target) : duration_(duration), target_(target) {}
    // Called once when the tween begins (after its delay): capture the start value here.
    virtual void begin() {}
    // Applies the eased fraction e (may overshoot 0..1 for back curves).
    virtual void apply(float e) = 0;
    // Applies the exact end value.
    virtual void applyEnd() { apply(1.0f); }
    // False once the target is gone.
    virtual bool alive() const { return true; }
    // Sequences drive their children by time instead of by a curve.
    virtual bool drivesByTime() const { return false; }
    virtual void applyTime(float /*seconds*/) {}
    void setDuration(float seconds) { duration_ = seconds; }

  private:
    float duration_;
    float delay_ = 0;
    Ease ease_ = kDefaultEase;
    bool ignoreTimeScale_ = false;
    bool begun_ = false;
    bool complete_ = false;
    bool killed_ = false;
    const void* target_;
    std::function<void()> onComplete_;
};

using TweenPtr = std::shared_ptr<Tween>;

// A tween of any value type with +, - and scaling by float (float, glm vectors), read and written
// through two functions; `life` ties it to its target's lifetime.
template <typename T>
class PropertyTween : public Tween {
  public:
    PropertyTween(std::function<T()> get, std::function<void(const T&)> set, T to, float duration,
                  std::weak_ptr<char> life, const void* target)
        : Tween(duration, target),
          get_(std::move(get)),
          set_(std::move(set)),
          to_(to),
          life_(std::move(life)),
          tiedToLife_(!life_.expired()) {}

  protected:
    void begin() override { from_ = get_(); }
    void apply(float e) override { set_(from_ + (to_ - from_) * e); }
    void applyEnd() override { set_(to_); }
    bool alive() const override { return !tiedToLife_ || !life_.expired(); }

  private:
    std::function<T()> get_;
    std::function<void(const T&)> set_;
    T from_{};
    T to_;
    std::weak_ptr<char> life_;
    bool tiedToLife_;
};

}  // namespace engine::ui
