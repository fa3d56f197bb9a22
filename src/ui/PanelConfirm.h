#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace quarzo {

// A title, a text and a confirm button that runs the caller's actions (a purchase). Confirming
// hides the panel; closing hides it and, for one made by createInstance, destroys it.
class PanelConfirm : public engine::Component {
  public:
    engine::Weak<engine::ui::Text> title;
    engine::Weak<engine::ui::Text> content;
    bool isDeleteOnClose = false;
    engine::ui::UIEvent<> OnConfirmAction;

    std::string typeName() const override { return "PanelConfirm"; }

    // A confirm dialog from the UIController's template, destroyed when closed, under
    // `parentObj` (the scene's popup layer when null) at 0.6 scale and local position 0.
    static PanelConfirm* createInstance(engine::GameObject* parentObj);

    void setTitle(const std::string& t);
    void setContent(const std::string& c);
    engine::ui::UIEvent<>::Id addConfirmAction(std::function<void()> action);
    void removeConfirmAction(engine::ui::UIEvent<>::Id id);

    void PressConfirm();
    void Close();
};

}  // namespace quarzo
