#pragma once

namespace engine {
class GameObject;
}

namespace quarzo {

// The object that carries the persistent singletons (analytics, database, profile sync,
// uploads, server clock, ads, dialogs, host bridge). Created once per engine, before the first
// scene's components run; it survives every scene load.
engine::GameObject& ensurePersistentSingletons();

}  // namespace quarzo
