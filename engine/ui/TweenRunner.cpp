/*
 * Advances the playing tweens on each update, adding scaled or unscaled frame time to an entry's
 * elapsed seconds and passing that total to goTo. Finished, removed or failed tweens only have
 * their entry emptied during the pass, which keeps the indices valid; the erase at the end of
 * update drops them together with killed ones.
 */
#include "engine/ui/TweenRunner.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

TweenRunner& TweenRunner::current() {
    return UISystem::of(Engine::current()).tweens();
}

void TweenRunner::add(const TweenPtr& tween) {
    if (!tween || tween->attachedToRunner)
        return;
    tween->attachedToRunner = true;
    tween->createdFrame = Engine::current().time().frameCount;
    entries_.push_back({tween, 0.0f});
}

// Stops advancing the tween without killing it, so it can be added again, starting from zero
// elapsed time.
void TweenRunner::remove(Tween& tween) {
    tween.attachedToRunner = false;
    for (Entry& e : entries_)
        if (e.tween.get() == &tween)
            e.tween.reset();
}

void TweenRunner::update(const Time& time) {
    // Index loop: a completion callback may start new tweens (they wait for the next frame).
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // This copy keeps the tween alive if its own callback calls remove(), which empties the
        // entry.
        TweenPtr tween = entries_[i].tween;
        if (!tween || tween->createdFrame >= time.frameCount)
            continue;
        entries_[i].elapsed += tween->ignoresTimeScale() ? time.unscaledDeltaTime : time.deltaTime;
        // A throwing callback ends its own tween, and the rest still advance.
        try {
            if (tween->goTo(entries_[i].elapsed)) {
                tween->attachedToRunner = false;
                entries_[i].tween.reset();
            }
        } catch (const std::exception& e) {
            logf("Tween callback failed: {}", e.what());
            tween->kill();
            entries_[i].tween.reset();
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return !e.tween || !e.tween->isActive(); }),
                   entries_.end());
}

// Killed entries stay in the list until the next update() erases them. A null target matches the
// free-standing tweens.
int TweenRunner::killTweensOf(const void* target, bool complete) {
    int killed = 0;
    for (Entry& e : entries_) {
        if (e.tween && e.tween->isActive() && e.tween->target() == target) {
            e.tween->kill(complete);
            ++killed;
        }
    }
    return killed;
}

size_t TweenRunner::playingCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        return e.tween && e.tween->isActive();
    }));
}

}  // namespace engine::ui
