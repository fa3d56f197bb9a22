#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace quarzo {

class GenericDictionary;

// Shows the coin balance in the text of `textCoin` while enabled: it refreshes when enabled and
// on every "coin_change" it hears between its enable and disable.
class CoinNode : public engine::Component {
  public:
    engine::Weak<engine::GameObject> textCoin;  // its own object when not set

    std::string typeName() const override { return "CoinNode"; }
    void onEnable() override;
    void onDisable() override;

    void Refresh();
    void NotifyCoinChange(GenericDictionary* param);
};

}  // namespace quarzo
