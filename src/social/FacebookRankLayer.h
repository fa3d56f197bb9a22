#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
}

namespace quarzo {

// The friends-ranking panel: on enable it rebuilds one row per friend of the bridge's list,
// highest score first.
class FacebookRankLayer : public engine::Component {
  public:
    engine::Prefab itemTemplate;
    engine::Weak<engine::GameObject> content;

    std::string typeName() const override { return "FacebookRankLayer"; }
    void onEnable() override;
    void CloseBtnCallback();
};

}  // namespace quarzo
