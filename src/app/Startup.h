#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/StartupTimeline.h"

namespace engine {
class Engine;
}

namespace quarzo {

// One step of the app's start-up: what it sets up, the steps it needs set up before it, and
// the call that does it. A step that cannot go on (a broken configuration file, a refused
// server URL) throws with its message.
struct StartupStep {
    std::string name;
    std::vector<std::string> needs;
    std::function<void(engine::Engine&, const AppOptions&)> run;
};

// The game's start-up, in the order it runs (see Startup.cpp).
const std::vector<StartupStep>& startupSteps();

// Runs `steps` in order. A step whose needs have not all run before it is a mistake in the
// list: it throws std::logic_error naming the step and the need instead of running it. With a
// timeline, each step marks it as it ends.
void runStartup(const std::vector<StartupStep>& steps, engine::Engine& engine,
                const AppOptions& options, StartupTimeline* timeline = nullptr);

}  // namespace quarzo
