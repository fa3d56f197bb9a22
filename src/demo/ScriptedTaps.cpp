/*
 * Parses tap requests written as text and starts each one on its exact frame, all through one
 * shared finger.
 */
#include "demo/ScriptedTaps.h"

#include <charconv>

#include "engine/core/Log.h"

namespace quarzo {

std::optional<ScriptedTaps::Tap> ScriptedTaps::parse(const std::string& text) {
    // The last "@" splits, so "A@B@3" names "A@B" at frame 3.
    const size_t at = text.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 == text.size())
        return std::nullopt;
    Tap tap;
    tap.name = text.substr(0, at);
    const char* first = text.data() + at + 1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, tap.frame);
    // Refuses trailing characters ("200x"), numbers out of range and negative frames.
    if (error != std::errc() || end != last || tap.frame < 0)
        return std::nullopt;
    return tap;
}

ScriptedTaps::ScriptedTaps(engine::Engine& engine, std::vector<Tap> taps)
    : finger_(engine), taps_(std::move(taps)) {}

void ScriptedTaps::beforeFrame(long long frame) {
    finger_.update();
    for (const Tap& tap : taps_) {
        if (tap.frame != frame)
            continue;
        // A tap that cannot start is logged and not retried, as later frames no longer match.
        if (!finger_.tap(tap.name))
            engine::logf("ScriptedTaps: no \"{}\" on screen at frame {}", tap.name, frame);
    }
}

}  // namespace quarzo
