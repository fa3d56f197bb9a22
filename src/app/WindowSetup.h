#pragma once
#include "app/AppOptions.h"

namespace engine {
class Engine;
}

namespace quarzo {

// The window and its renderer, or the null backend for a headless run (or when no window can
// be opened, which also asks the run to stop with code 1).
void installWindow(engine::Engine& engine, const AppOptions& options);

}  // namespace quarzo
