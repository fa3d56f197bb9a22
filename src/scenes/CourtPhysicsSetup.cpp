#include "app/AppHooks.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace quarzo {
namespace {

// Every run has a physics world before any scene is built: colliders join it when enabled.
const AppSetupRegistrar physicsSetup(kSetupPhysics, "physics",
                                     [](engine::Engine& engine, const AppOptions&) {
                                         engine::PhysicsWorld::install(engine);
                                     });

}  // namespace
}  // namespace quarzo
