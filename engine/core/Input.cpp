/*
 * Turns input calls into queued events and replays them once per frame into the state that readers
 * poll. The feeding methods only append to queue_; beginFrame clears the frame's state, lets the
 * script feed, then drains the queue through apply in arrival order. Press and release flags come
 * in two sets raised together but cleared apart: the frame set by beginFrame, the latched set by
 * afterPhysicsStep.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

void Input::pointerDown(glm::vec2 position, int pointerId) {
    queue_.push_back({Event::Type::PointerDown, pointerId, position});
}
void Input::pointerMove(glm::vec2 position, int pointerId) {
    queue_.push_back({Event::Type::PointerMove, pointerId, position});
}
void Input::pointerUp(glm::vec2 position, int pointerId) {
    queue_.push_back({Event::Type::PointerUp, pointerId, position});
}
void Input::keyDown(Key key) {
    Event e{Event::Type::KeyDown};
    e.key = key;
    queue_.push_back(e);
}
void Input::text(const std::string& utf8) {
    Event e{Event::Type::Text};
    e.text = utf8;
    queue_.push_back(e);
}

void Input::scroll(glm::vec2 notches) {
    Event e{Event::Type::Scroll};
    e.position = notches;
    queue_.push_back(e);
}

void Input::setScript(std::function<void(Input&, long long)> script) {
    script_ = std::move(script);
}

bool Input::keyDownThisFrame(Key key) const {
    return std::find(frameKeys_.begin(), frameKeys_.end(), key) != frameKeys_.end();
}

void Input::beginFrame(long long frame) {
    frameDown_ = frameUp_ = false;
    frameKeys_.clear();
    frameText_.clear();
    frameScroll_ = {0.0f, 0.0f};
    // Runs before the drain, so what the script feeds takes effect in this same frame, after the
    // events already queued.
    if (script_)
        script_(*this, frame);
    while (!queue_.empty()) {
        Event e = std::move(queue_.front());
        queue_.pop_front();
        apply(e);
    }
}

void Input::afterPhysicsStep() {
    latchedDown_ = latchedUp_ = false;
}

void Input::apply(const Event& e) {
    switch (e.type) {
        case Event::Type::PointerDown:
            // A repeated down for an id still pressed is dropped, so pointerCount counts each id
            // once and no second press edge is raised.
            if (std::find(activePointers_.begin(), activePointers_.end(), e.pointerId) !=
                activePointers_.end())
                return;
            activePointers_.push_back(e.pointerId);
            if (primaryId_ < 0) {
                primaryId_ = e.pointerId;
                held_ = true;
                position_ = e.position;
                latchedDown_ = frameDown_ = true;
            }
            return;
        case Event::Type::PointerMove:
            // With no primary pointer, a move of any id sets the position, as when a mouse hovers;
            // while one is held, other ids cannot shift it.
            if (e.pointerId == primaryId_ || primaryId_ < 0)
                position_ = e.position;
            return;
        case Event::Type::PointerUp:
            activePointers_.erase(
                std::remove(activePointers_.begin(), activePointers_.end(), e.pointerId),
                activePointers_.end());
            if (e.pointerId == primaryId_) {
                // No remaining pointer is promoted: with ids 0 and 1 down, releasing 0 leaves
                // held_ false while pointerCount() is 1. The next new PointerDown becomes primary.
                primaryId_ = -1;
                held_ = false;
                position_ = e.position;
                latchedUp_ = frameUp_ = true;
            }
            return;
        case Event::Type::KeyDown:
            frameKeys_.push_back(e.key);
            return;
        case Event::Type::Text:
            frameText_ += e.text;
            return;
        case Event::Type::Scroll:
            frameScroll_ += e.position;
            return;
    }
}

}  // namespace engine
