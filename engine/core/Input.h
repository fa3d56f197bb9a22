#pragma once
#include <glm/glm.hpp>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class Key { Back, Enter, Backspace, Delete, Left, Right, Home, End, Tab };

// Pointer, keyboard and text input. Backends (a window, a script, the bot) feed events; the
// engine applies queued events at the start of a frame. Screen positions are pixels with the
// origin at the bottom-left corner, y up.
//
// The primary pointer is mouse button 0 or the first touch. Its went-down / went-up edges are
// latched until the next physics step has run, so a press or release that lands in a frame
// without a physics step is still seen by fixedUpdate; the frame edges last one frame and serve
// per-frame readers such as the UI.
class Input {
  public:
    struct Event {
        enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, Text, Scroll } type;
        int pointerId = 0;
        glm::vec2 position{0.0f};  // Scroll: the wheel's travel
        Key key = Key::Back;
        std::string text;
    };

    // Feeding (from any backend). Events take effect at the start of the next frame.
    void pointerDown(glm::vec2 position, int pointerId = 0);
    void pointerMove(glm::vec2 position, int pointerId = 0);
    void pointerUp(glm::vec2 position, int pointerId = 0);
    void keyDown(Key key);
    void text(const std::string& utf8);
    // Mouse wheel travel in notches (fractions from touchpads): y > 0 away from the user, x > 0
    // to the right. It acts at the pointer's position.
    void scroll(glm::vec2 notches);

    // Scripted input: `script` is called at the start of every frame with the frame number and
    // may feed events; used by tests and by the bot.
    void setScript(std::function<void(Input&, long long frame)> script);

    // Primary pointer.
    bool pointerHeld() const { return held_; }
    glm::vec2 pointerPosition() const { return position_; }
    bool pointerWentDown() const { return latchedDown_; }  // latched until a physics step ran
    bool pointerWentUp() const { return latchedUp_; }
    bool pointerDownThisFrame() const { return frameDown_; }
    bool pointerUpThisFrame() const { return frameUp_; }
    int pointerCount() const { return static_cast<int>(activePointers_.size()); }

    // Keyboard.
    bool keyDownThisFrame(Key key) const;
    bool backKeyDown() const { return keyDownThisFrame(Key::Back); }
    const std::string& textThisFrame() const { return frameText_; }
    // Whether a widget is taking typed text: the UI sets it every frame, and a window backend
    // opens the on-screen keyboard (and delivers text events) only while it is set.
    void setTextInputWanted(bool wanted) { textInputWanted_ = wanted; }
    bool textInputWanted() const { return textInputWanted_; }

    // Mouse wheel: the travel of this frame's wheel events, summed.
    glm::vec2 scrollThisFrame() const { return frameScroll_; }

    // Engine bookkeeping.
    void beginFrame(long long frame);
    void afterPhysicsStep();

  private:
    void apply(const Event& event);

    std::deque<Event> queue_;
    std::function<void(Input&, long long)> script_;
    std::vector<int> activePointers_;  // pointer ids in press order; the first is primary
    int primaryId_ = -1;
    bool held_ = false;
    glm::vec2 position_{0.0f};
    bool latchedDown_ = false, latchedUp_ = false;
    bool frameDown_ = false, frameUp_ = false;
    std::vector<Key> frameKeys_;
    std::string frameText_;
    bool textInputWanted_ = false;
    glm::vec2 frameScroll_{0.0f};
};

}  // namespace engine
