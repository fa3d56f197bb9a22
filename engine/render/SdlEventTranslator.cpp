/*
 * Turns SDL events into pointer, key, scroll and text calls on the input object, and tells the
 * caller whether an event was used, ignored, or asks for a quit or resize. Mouse and touch
 * positions are both converted to drawable pixels with y growing upwards, so setSizes has to be
 * kept up to date. Held buttons and fingers are remembered with their last position, which lets
 * releaseAll end every press when the window loses focus.
 */
#include "engine/render/SdlEventTranslator.h"

#include <algorithm>
#include <optional>

namespace engine {

namespace {

// An empty result means the key is not passed on; typed characters come through SDL_TEXTINPUT
// instead.
std::optional<Key> keyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_TAB:
            return Key::Tab;
        default:
            return std::nullopt;
    }
}

}  // namespace

void SdlEventTranslator::setSizes(glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
    // At least 1 in each direction, so fromWindow does not divide by zero when a window reports no
    // size.
    windowPoints_ = glm::max(glm::vec2(windowPoints), glm::vec2(1.0f));
    drawablePixels_ = glm::max(glm::vec2(drawablePixels), glm::vec2(1.0f));
}

glm::vec2 SdlEventTranslator::fromWindow(int x, int y) const {
    const glm::vec2 scale = drawablePixels_ / windowPoints_;
    // The half aims at the middle of the window point. With an 800x600 window and 1600x1200
    // pixels, (0, 0) becomes (1, 1199).
    return {(static_cast<float>(x) + 0.5f) * scale.x,
            drawablePixels_.y - (static_cast<float>(y) + 0.5f) * scale.y};
}

glm::vec2 SdlEventTranslator::fromNormalized(float x, float y) const {
    // SDL gives finger positions as fractions from the top left: (0.25, 0.25) of 1600x1200 becomes
    // (400, 900).
    return {x * drawablePixels_.x, (1.0f - y) * drawablePixels_.y};
}

// Looks up the pointer id of a finger. An unknown finger gets a new entry if `create` is set,
// otherwise the result is -1.
int SdlEventTranslator::touchPointer(SDL_FingerID finger, bool create) {
    for (const Touch& t : touches_)
        if (t.finger == finger)
            return t.pointer;
    if (!create)
        return -1;
    // The lowest free id, so ids stay small however many touches come and go.
    int id = 1;
    // With ids 1, 2 and 3 down, lifting 2 makes the next new finger 2 again.
    while (std::any_of(touches_.begin(), touches_.end(),
                       [id](const Touch& t) { return t.pointer == id; }))
        ++id;
    touches_.push_back({finger, id, {}});
    return id;
}

SdlEventTranslator::Outcome SdlEventTranslator::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return Outcome::Quit;
        case SDL_WINDOWEVENT:
            // The sizes are not updated here; positions keep the old scale until setSizes is
            // called.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                return Outcome::Resized;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                releaseAll();
                return Outcome::Handled;
            }
            return Outcome::Ignored;
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive on their own; SDL's mouse copies of them would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return Outcome::Ignored;
            mouseHeld_ = true;
            mousePosition_ = fromWindow(e.button.x, e.button.y);
            input_.pointerDown(mousePosition_, kMousePointer);
            return Outcome::Handled;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                return Outcome::Ignored;
            // Recorded with or without a button held, so a forced release happens where the mouse
            // was last seen.
            mousePosition_ = fromWindow(e.motion.x, e.motion.y);
            input_.pointerMove(mousePosition_, kMousePointer);
            return Outcome::Handled;
        case SDL_MOUSEBUTTONUP:
            // A release without a recorded press is dropped, such as the real one that follows a
            // release forced by focus loss.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !mouseHeld_)
                return Outcome::Ignored;
            mouseHeld_ = false;
            mousePosition_ = fromWindow(e.button.x, e.button.y);
            input_.pointerUp(mousePosition_, kMousePointer);
            return Outcome::Handled;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID)
                return Outcome::Ignored;
            // Precise values carry a touchpad's fractions of a notch.
            glm::vec2 notches{e.wheel.preciseX, e.wheel.preciseY};
            // Undoes the system's reversed scrolling, so (0, -1) becomes (0, 1).
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                notches = -notches;
            if (notches == glm::vec2(0.0f))
                return Outcome::Ignored;
            input_.scroll(notches);
            return Outcome::Handled;
        }
        case SDL_FINGERDOWN: {
            const int id = touchPointer(e.tfinger.fingerId, true);
            const glm::vec2 p = fromNormalized(e.tfinger.x, e.tfinger.y);
            // The stored position is what releaseAll reports if this finger's own release never
            // comes.
            for (Touch& t : touches_)
                if (t.pointer == id)
                    t.position = p;
            input_.pointerDown(p, id);
            return Outcome::Handled;
        }
        case SDL_FINGERMOTION: {
            const int id = touchPointer(e.tfinger.fingerId, false);
            // Fingers forgotten by releaseAll stay ignored until they touch down again.
            if (id < 0)
                return Outcome::Ignored;
            const glm::vec2 p = fromNormalized(e.tfinger.x, e.tfinger.y);
            for (Touch& t : touches_)
                if (t.pointer == id)
                    t.position = p;
            input_.pointerMove(p, id);
            return Outcome::Handled;
        }
        case SDL_FINGERUP: {
            const int id = touchPointer(e.tfinger.fingerId, false);
            if (id < 0)
                return Outcome::Ignored;
            // Reported before the entry is erased, so the id is not free for another finger until
            // its press has ended.
            input_.pointerUp(fromNormalized(e.tfinger.x, e.tfinger.y), id);
            touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                          [id](const Touch& t) { return t.pointer == id; }),
                           touches_.end());
            return Outcome::Handled;
        }
        case SDL_KEYDOWN:
            // Repeats of a held key also arrive as SDL_KEYDOWN and are passed on like first
            // presses.
            if (auto key = keyOf(e.key.keysym.sym)) {
                input_.keyDown(*key);
                return Outcome::Handled;
            }
            return Outcome::Ignored;
        case SDL_TEXTINPUT:
            input_.text(e.text.text);
            return Outcome::Handled;
        default:
            return Outcome::Ignored;
    }
}

// Ends every press still held and forgets it, so a second call in a row sends nothing.
void SdlEventTranslator::releaseAll() {
    if (mouseHeld_) {
        mouseHeld_ = false;
        input_.pointerUp(mousePosition_, kMousePointer);
    }
    for (const Touch& t : touches_)
        input_.pointerUp(t.position, t.pointer);
    touches_.clear();
}

}  // namespace engine
