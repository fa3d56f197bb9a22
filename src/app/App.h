#pragma once
#include "app/AppOptions.h"

namespace quarzo {

// Sets up the data directory, log, analytics, the engine and its backends, then runs the game
// (or the run mode the options ask for). Returns the process exit code.
int runApp(const AppOptions& options);

}  // namespace quarzo
