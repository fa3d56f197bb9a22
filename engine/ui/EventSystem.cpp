/*
 * Casts one ray a frame at the pointer and passes the object it finds to the hover, press, drag,
 * release and scroll steps. They share data_, the record handed to pointer handlers: press()
 * stores who took the press and who may drag, moveWhileHeld() can turn the press into a drag and
 * cancel its click, and release() settles the outcome and clears both targets. What lasts between
 * frames is held weakly, so an object destroyed meanwhile is passed over.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

namespace {

std::vector<GameObject*> chainOf(GameObject* leaf) {
    std::vector<GameObject*> chain;
    for (GameObject* o = leaf; o; o = o->parent())
        chain.push_back(o);
    return chain;
}

bool contains(const std::vector<GameObject*>& chain, const GameObject* o) {
    return std::find(chain.begin(), chain.end(), o) != chain.end();
}

}  // namespace

void EventSystem::process(Input& input) {
    const glm::vec2 position = input.pointerPosition();
    data_.delta = position - lastPosition_;
    data_.position = position;
    lastPosition_ = position;

    Graphic* hit = ui_.raycast(position);
    GameObject* over = hit ? &hit->gameObject() : nullptr;
    data_.pointerEnter = over;

    // The threshold is set in reference units but compared with pixels, hence the canvas scale: 10
    // units at a scale of 1.5 need 15 pixels of travel. With no canvas the units count as pixels.
    float threshold = dragThresholdUnits;
    if (auto canvases = ui_.canvases(); !canvases.empty())
        threshold *= canvases.back()->scaleFactor();

    // Hover is brought up to date before the press, so a widget gets onPointerEnter before
    // onPointerDown.
    if (input.pointerDownThisFrame()) {
        updateHover(over);
        press(over);
    }
    // Runs before the release, so movement in the frame of the release still reaches onDrag ahead
    // of onEndDrag.
    if (pressActive_)
        moveWhileHeld(threshold);
    if (input.pointerUpThisFrame())
        release(over);
    updateHover(over);
    if (const glm::vec2 wheel = input.scrollThisFrame(); wheel != glm::vec2(0.0f))
        scroll(over, wheel);

    if (GameObject* selected = selected_.get()) {
        BaseEventData base{selected_};
        execute<UpdateSelectedHandler>(selected, "onUpdateSelected",
                                       [&](UpdateSelectedHandler& h) { h.onUpdateSelected(base); });
    }
}

void EventSystem::setSelected(GameObject* object) {
    GameObject* old = selected_.get();
    if (old == object)
        return;
    // onDeselect runs while selected_ still names the old object; selected_ moves on before
    // onSelect, so a handler that asks selected() there sees the new one.
    BaseEventData base{selected_};
    if (old)
        execute<DeselectHandler>(old, "onDeselect",
                                 [&](DeselectHandler& h) { h.onDeselect(base); });
    selected_ = object;
    base.selected = selected_;
    if (object)
        execute<SelectHandler>(object, "onSelect", [&](SelectHandler& h) { h.onSelect(base); });
}

void EventSystem::updateHover(GameObject* over) {
    // Enter and exit go to every object whose subtree the pointer entered or left.
    const std::vector<GameObject*> next = chainOf(over);
    std::vector<GameObject*> previous;
    for (const auto& w : hoverChain_)
        if (GameObject* o = w.get())
            previous.push_back(o);
    // Exits run from the leaf up, enters from the root down. Moving from one button to its sibling
    // in a panel exits the first and enters the second, while the panel, present in both chains,
    // hears nothing.
    for (GameObject* o : previous)
        if (!contains(next, o))
            execute<PointerExitHandler>(o, "onPointerExit",
                                        [&](PointerExitHandler& h) { h.onPointerExit(data_); });
    for (auto it = next.rbegin(); it != next.rend(); ++it)
        if (!contains(previous, *it))
            execute<PointerEnterHandler>(*it, "onPointerEnter",
                                         [&](PointerEnterHandler& h) { h.onPointerEnter(data_); });
    hoverChain_.clear();
    for (GameObject* o : next)
        hoverChain_.emplace_back(o);
    hovered_ = over;
}

void EventSystem::press(GameObject* over) {
    pressActive_ = true;
    pressOnUi_ = over != nullptr;
    data_.pressPosition = data_.position;
    // With a zero delta, moveWhileHeld() sends no onDrag for travel made before the press.
    data_.delta = {0, 0};
    data_.dragging = false;
    data_.eligibleForClick = true;

    // A press elsewhere than on the selection (or its selectable parent) drops it.
    if (handlerTarget<SelectHandler>(over) != selected_.get())
        setSelected(nullptr);

    // An object that handles only clicks is still remembered as the press target, or release()
    // would have nothing to match the click against.
    GameObject* pressTarget = handlerTarget<PointerDownHandler>(over);
    if (pressTarget)
        execute<PointerDownHandler>(pressTarget, "onPointerDown",
                                    [&](PointerDownHandler& h) { h.onPointerDown(data_); });
    else
        pressTarget = handlerTarget<PointerClickHandler>(over);
    data_.pointerPress = pressTarget;

    GameObject* dragTarget = handlerTarget<DragHandler>(over);
    data_.pointerDrag = dragTarget;
    if (dragTarget)
        execute<InitializePotentialDragHandler>(
            dragTarget, "onInitializePotentialDrag",
            [&](InitializePotentialDragHandler& h) { h.onInitializePotentialDrag(data_); });
}

void EventSystem::moveWhileHeld(float threshold) {
    // Without a drag target the press never becomes a drag, so it stays eligible for a click
    // however far the pointer wanders.
    GameObject* dragTarget = data_.pointerDrag.get();
    if (!dragTarget)
        return;
    if (!data_.dragging && glm::length(data_.position - data_.pressPosition) >= threshold) {
        data_.dragging = true;
        execute<BeginDragHandler>(dragTarget, "onBeginDrag",
                                  [&](BeginDragHandler& h) { h.onBeginDrag(data_); });
        // A drag takes the press away from a button inside a scroll view: no click follows.
        GameObject* pressTarget = data_.pointerPress.get();
        // An object that takes both press and drag keeps its press and gets onPointerUp at the
        // release. Otherwise the target is cleared here, which keeps release() from sending a
        // second one.
        if (pressTarget && pressTarget != dragTarget) {
            execute<PointerUpHandler>(pressTarget, "onPointerUp",
                                      [&](PointerUpHandler& h) { h.onPointerUp(data_); });
            data_.pointerPress = Weak<GameObject>();
        }
        data_.eligibleForClick = false;
    }
    if (data_.dragging && data_.delta != glm::vec2(0, 0))
        execute<DragHandler>(dragTarget, "onDrag", [&](DragHandler& h) { h.onDrag(data_); });
}

void EventSystem::scroll(GameObject* over, glm::vec2 wheel) {
    GameObject* target = handlerTarget<ScrollHandler>(over);
    if (!target)
        return;
    data_.scrollDelta = wheel;
    execute<ScrollHandler>(target, "onScroll", [&](ScrollHandler& h) { h.onScroll(data_); });
    data_.scrollDelta = {0.0f, 0.0f};
}

void EventSystem::release(GameObject* over) {
    if (!pressActive_)
        return;
    pressActive_ = false;
    GameObject* pressTarget = data_.pointerPress.get();
    if (pressTarget)
        execute<PointerUpHandler>(pressTarget, "onPointerUp",
                                  [&](PointerUpHandler& h) { h.onPointerUp(data_); });
    // Looked up from what is under the pointer now. The press target must itself be the click
    // target: if a child took the down and only its parent handles clicks, no click is sent.
    GameObject* clickTarget = handlerTarget<PointerClickHandler>(over);
    if (pressTarget && pressTarget == clickTarget && data_.eligibleForClick) {
        ++data_.clickCount;
        execute<PointerClickHandler>(clickTarget, "onPointerClick",
                                     [&](PointerClickHandler& h) { h.onPointerClick(data_); });
    }
    if (data_.dragging)
        if (GameObject* dragTarget = data_.pointerDrag.get())
            execute<EndDragHandler>(dragTarget, "onEndDrag",
                                    [&](EndDragHandler& h) { h.onEndDrag(data_); });
    // Cleared only after the up, click and end-drag calls, so their handlers can still read the
    // drag state and both targets.
    data_.dragging = false;
    data_.eligibleForClick = false;
    data_.pointerPress = Weak<GameObject>();
    data_.pointerDrag = Weak<GameObject>();
}

}  // namespace engine::ui
