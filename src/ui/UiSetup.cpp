#include "app/AppHooks.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace quarzo {

namespace {

// The UI lays out and takes events in every run; only a run with a window draws it.
void installUi(engine::Engine& engine, const AppOptions& options) {
    engine::ui::install(engine).setDrawing(!options.headless);
}

const AppSetupRegistrar uiSetup(kSetupUi, "ui", installUi);

}  // namespace

}  // namespace quarzo
