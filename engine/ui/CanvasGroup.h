#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// Fades and locks a whole subtree: its alpha multiplies every graphic below it; when not
// interactable its selectables ignore the pointer; when not blocking it lets raycasts through.
class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    void awake() override;
    void onDestroy() override;
};

// Whether every canvas group from `object` up allows interaction.
bool groupsAllowInteraction(const GameObject& object);

}  // namespace engine::ui
