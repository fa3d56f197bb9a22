/*
 * Turns elapsed seconds into a value change through goTo, which waits out the delay, calls begin
 * once, then applies an eased fraction or the end value. Completion and killing are both final:
 * after either, goTo only returns true.
 */
#include "engine/ui/Tween.h"

namespace engine::ui {

std::shared_ptr<Tween> Tween::setEase(Ease ease) {
    ease_ = ease;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::setIgnoreTimeScale(bool ignore) {
    ignoreTimeScale_ = ignore;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::setDelay(float seconds) {
    delay_ = seconds < 0 ? 0 : seconds;
    return shared_from_this();
}

std::shared_ptr<Tween> Tween::onComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return shared_from_this();
}

void Tween::kill(bool complete) {
    if (!isActive())
        return;
    if (complete)
        goTo(totalDuration());
    killed_ = true;
}

bool Tween::goTo(float seconds) {
    if (!isActive())
        return true;
    if (!alive()) {
        killed_ = true;
        return true;
    }
    if (seconds < delay_)
        return false;
    if (!begun_) {
        begun_ = true;
        begin();
    }
    const float local = seconds - delay_;
    // A zero duration is done at once, so the division below never sees zero. With delay 0.5 and
    // duration 2, seconds 1.5 gives local 1 and fraction 0.5.
    const bool done = local >= duration_;
    if (drivesByTime())
        applyTime(done ? duration_ : local);
    else if (done)
        applyEnd();
    else
        apply(evaluate(ease_, local / duration_));
    if (!done || killed_)
        return done || killed_;
    // Set before the callback, so a kill() or goTo() made inside it returns at once.
    complete_ = true;
    if (onComplete_) {
        auto callback = std::move(onComplete_);
        callback();
    }
    return true;
}

}  // namespace engine::ui
