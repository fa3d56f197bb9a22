#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class GameObject;
}

namespace quarzo {

namespace detail {
// The select events under other names, since the listener's callback fields are themselves
// called onSelect and onUpdateSelect.
struct SelectEventsBridge : engine::ui::SelectHandler, engine::ui::UpdateSelectedHandler {
    void onSelect(engine::ui::BaseEventData&) final { selectEvent(); }
    void onUpdateSelected(engine::ui::BaseEventData&) final { updateSelectEvent(); }
    virtual void selectEvent() = 0;
    virtual void updateSelectEvent() = 0;
};
}  // namespace detail

// Optional pointer callbacks on a widget: each event of the widget calls its callback, if set,
// with the widget's object.
class ZavEventTriggerListener : public engine::Component,
                                public engine::ui::PointerClickHandler,
                                public engine::ui::PointerDownHandler,
                                public engine::ui::PointerEnterHandler,
                                public engine::ui::PointerExitHandler,
                                public engine::ui::PointerUpHandler,
                                public detail::SelectEventsBridge {
  public:
    using VoidDelegate = std::function<void(engine::GameObject&)>;

    VoidDelegate onClick;
    VoidDelegate onDown;
    VoidDelegate onEnter;
    VoidDelegate onExit;
    VoidDelegate onUp;
    VoidDelegate onSelect;
    VoidDelegate onUpdateSelect;

    // The object's listener, added first when it has none.
    static ZavEventTriggerListener& Get(engine::GameObject& object);

    std::string typeName() const override { return "ZavEventTriggerListener"; }

    void onPointerClick(engine::ui::PointerEventData&) override { fire(onClick); }
    void onPointerDown(engine::ui::PointerEventData&) override { fire(onDown); }
    void onPointerEnter(engine::ui::PointerEventData&) override { fire(onEnter); }
    void onPointerExit(engine::ui::PointerEventData&) override { fire(onExit); }
    void onPointerUp(engine::ui::PointerEventData&) override { fire(onUp); }
    void selectEvent() override { fire(onSelect); }
    void updateSelectEvent() override { fire(onUpdateSelect); }

  private:
    void fire(const VoidDelegate& callback) {
        if (callback)
            callback(gameObject());
    }
};

}  // namespace quarzo
