#pragma once
#include <functional>

#include "engine/ui/Tween.h"

namespace engine {
class GameObject;
}

namespace quarzo {

// The entry of the result and revive panels: their background slides from its rest position
// above the screen to the screen centre in 0.5 s, InOutBack, on real time. Calls `done` at the
// end of the slide.
engine::ui::TweenPtr slidePanelIn(engine::GameObject& bg, std::function<void()> done = {});

}  // namespace quarzo
