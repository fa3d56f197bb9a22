#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace quarzo {

class GenericDictionary;

// Shows the gem balance in the text of `textGem` for its whole life: it listens to "gem_change"
// from its creation to its destruction, so a gem widget on a hidden panel stays current.
class GemNode : public engine::Component {
  public:
    engine::Weak<engine::GameObject> textGem;  // its own object when not set

    std::string typeName() const override { return "GemNode"; }
    void awake() override;
    void onDestroy() override;

    void Refresh();
    void NotifyGemChange(GenericDictionary* param);
};

}  // namespace quarzo
