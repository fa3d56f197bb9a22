/*
 * Plays tweens and callbacks from a list of start times, driven by the sequence's own clock
 * through applyTime(). The builder methods add items and lengthen the duration, and append() reads
 * that duration as its start, so the order of building calls matters.
 */
#include "engine/ui/Sequence.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/TweenRunner.h"

namespace engine::ui {

std::shared_ptr<Sequence> Sequence::create() {
    auto sequence = std::make_shared<Sequence>();
    TweenRunner::current().add(sequence);
    return sequence;
}

std::shared_ptr<Sequence> Sequence::self() {
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

void Sequence::add(float start, const TweenPtr& tween) {
    if (!tween)
        return;
    // The runner must let go of the tween, or it would be advanced twice, by its own clock and by
    // this one.
    if (tween->attachedToRunner)
        TweenRunner::current().remove(*tween);
    items_.push_back({start, tween, nullptr, false});
    setDuration(std::max(duration(), start + tween->totalDuration()));
}

std::shared_ptr<Sequence> Sequence::append(const TweenPtr& tween) {
    // Remembered for join(). Intervals, callbacks and insert() leave it alone, so a later join()
    // still starts with the last appended tween: after a 1 s and a 2 s append, it starts at 1.
    lastStart_ = duration();
    add(lastStart_, tween);
    return self();
}

std::shared_ptr<Sequence> Sequence::join(const TweenPtr& tween) {
    add(lastStart_, tween);
    return self();
}

std::shared_ptr<Sequence> Sequence::appendInterval(float seconds) {
    setDuration(duration() + std::max(0.0f, seconds));
    return self();
}

std::shared_ptr<Sequence> Sequence::appendCallback(std::function<void()> callback) {
    return insertCallback(duration(), std::move(callback));
}

std::shared_ptr<Sequence> Sequence::insert(float seconds, const TweenPtr& tween) {
    add(std::max(0.0f, seconds), tween);
    return self();
}

std::shared_ptr<Sequence> Sequence::insertCallback(float seconds, std::function<void()> callback) {
    items_.push_back({std::max(0.0f, seconds), nullptr, std::move(callback), false});
    setDuration(std::max(duration(), seconds));
    return self();
}

void Sequence::applyTime(float seconds) {
    // Index loop: a callback may append to this sequence.
    for (size_t i = 0; i < items_.size(); ++i) {
        // Items are kept in the order they were added, not by start time, so the scan cannot stop
        // at the first one that is not due.
        if (seconds < items_[i].start)
            continue;
        if (items_[i].tween) {
            // A copy, because a callback run by the tween may add items and move the vector's
            // storage.
            TweenPtr tween = items_[i].tween;
            tween->goTo(seconds - items_[i].start);
        } else if (!items_[i].fired) {
            // Set before the call, so a callback that leads back here does not run twice.
            items_[i].fired = true;
            auto callback = items_[i].callback;
            if (callback)
                callback();
        }
        // A tween or callback may have killed the sequence; later items must then not run.
        if (isKilled())
            return;
    }
}

}  // namespace engine::ui
