#pragma once
// Turns SDL events into the engine's input: mouse and touch into pointers (window points to
// drawable pixels, origin bottom-left, y up), the mouse wheel into scroll notches, keys into
// Keys, text input into text. Internal to engine/render (it includes SDL).
#include <SDL.h>

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Input.h"

namespace engine {

class SdlEventTranslator {
  public:
    explicit SdlEventTranslator(Input& input) : input_(input) {}

    // Window size in SDL's points and the GL drawable in pixels (they differ on HiDPI screens).
    void setSizes(glm::ivec2 windowPoints, glm::ivec2 drawablePixels);

    enum class Outcome { Handled, Ignored, Quit, Resized };
    Outcome handle(const SDL_Event& event);

    // Releases every pointer still held (the window lost focus mid-press), so no press sticks.
    void releaseAll();

    // The pointer id a touch uses: the mouse is 0, touches count from 1 in press order.
    static constexpr int kMousePointer = 0;

  private:
    glm::vec2 fromWindow(int x, int y) const;
    glm::vec2 fromNormalized(float x, float y) const;
    int touchPointer(SDL_FingerID finger, bool create);

    Input& input_;
    glm::vec2 windowPoints_{720, 1280};
    glm::vec2 drawablePixels_{720, 1280};
    bool mouseHeld_ = false;
    glm::vec2 mousePosition_{0.0f};
    struct Touch {
        SDL_FingerID finger;
        int pointer;
        glm::vec2 position;
    };
    std::vector<Touch> touches_;
};

}  // namespace engine
