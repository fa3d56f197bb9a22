#pragma once
#include <optional>
#include <string>
#include <vector>

#include "demo/UIFinger.h"

namespace engine {
class Engine;
}

namespace quarzo {

// Taps named buttons at given frames of a scene run (--tap NAME@FRAME), so a screenshot can stop
// on a panel that only a press opens. The press goes through the engine's input as a player's.
class ScriptedTaps {
  public:
    struct Tap {
        std::string name;
        long long frame = 0;
    };

    // "PauseButton@200" → {PauseButton, 200}; nothing for text without a name or a frame.
    static std::optional<Tap> parse(const std::string& text);

    ScriptedTaps(engine::Engine& engine, std::vector<Tap> taps);

    // Call before each frame with its number (from 0): starts the taps due and moves the finger.
    void beforeFrame(long long frame);

  private:
    UIFinger finger_;
    std::vector<Tap> taps_;
};

}  // namespace quarzo
