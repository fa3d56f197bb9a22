#pragma once
#include <cstdint>
#include <iosfwd>

namespace engine {
class Engine;
}

namespace quarzo {

struct ThrowsSummary {
    int throws = 0;
    int in3 = 0;
    int in2 = 0;
    int fail = 0;
    double gameSeconds = 0;  // game time the throws took
};

// Lets the bot throw `count` balls at the resting hoop of the court, each aimed at a clean
// shot with a human-like error drawn from `seed`, writing one JSON line per throw
// ({"throw":1,"outcome":"in3"}) and a summary line to `out`. The engine needs its physics
// world; the court scene is loaded here.
ThrowsSummary runThrows(engine::Engine& engine, int count, std::uint32_t seed, std::ostream& out);

}  // namespace quarzo
