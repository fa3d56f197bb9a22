#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
}

namespace quarzo {

class MessageDialog;
class PanelConfirm;

// Makes the game's message and confirm dialogs from its two templates. A persistent
// singleton: the first instance registers itself and survives scene loads, a later one
// destroys its own object. The templates default to the game's own (MessageDialogTemplate,
// ConfirmDialogTemplate); a scene may set others.
class UIController : public engine::Component {
  public:
    static UIController* instance;

    engine::Prefab msgDialogTemplate;
    engine::Prefab confirmDialogTemplate;

    UIController();
    std::string typeName() const override { return "UIController"; }
    void awake() override;
    void onDestroy() override;

    // A message dialog under `parent` (the scene's popup layer when null), filling the screen,
    // showing `msg`. A `countDown` above 0 hides its close button and lets it close itself.
    MessageDialog* ShowMsgDialog(engine::GameObject* parent, const std::string& msg,
                                 std::int32_t countDown);
    MessageDialog* ShowMsgDialog(const std::string& msg, std::int32_t countDown);
    // A confirm dialog under `parent` (the popup layer when null), full scale and full screen,
    // that runs `onConfirm` when confirmed.
    PanelConfirm* ShowConfirmDialog(engine::GameObject* parent, const std::string& title,
                                    const std::string& msg, std::function<void()> onConfirm);

    // The root of the scene's UI for dialogs given no parent: a canvas over every other one,
    // made on first use and gone with the scene.
    static engine::GameObject& popupLayer();
};

}  // namespace quarzo
