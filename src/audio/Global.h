#pragma once
#include <string>

#include "engine/core/Component.h"

namespace quarzo {

// The start-up object: the first use creates the scene object "Global", which survives scene
// loads, with the components Global, ZavBmgController, ZavSoundController and ZavGameConfig,
// in this order.
class Global : public engine::Component {
  public:
    static Global* instance;

    // Creates "Global" unless the current engine already has it; returns its Global component.
    static Global& ensure();

    std::string typeName() const override { return "Global"; }
    void awake() override;
    void start() override;
    void onDestroy() override;
};

}  // namespace quarzo
