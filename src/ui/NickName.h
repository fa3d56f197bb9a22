#pragma once
#include <string>

#include "engine/core/Component.h"

namespace quarzo {

class GenericDictionary;

// Keeps the text on its own object on the player's nickname: refreshed when enabled and on
// every "change_nickname" heard while enabled.
class NickName : public engine::Component {
  public:
    std::string typeName() const override { return "NickName"; }
    void onEnable() override;
    void onDisable() override;

    void Refresh();
    void Notify(GenericDictionary* param);
};

}  // namespace quarzo
