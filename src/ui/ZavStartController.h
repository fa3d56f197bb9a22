#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace quarzo {

// The boot scene's controller: keeps the persistent singletons' object alive and hands over to
// the start menu after 0.5 s.
class ZavStartController : public engine::Component {
  public:
    engine::Weak<engine::GameObject> gameController;

    void start() override;
};

}  // namespace quarzo
