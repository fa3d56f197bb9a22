#pragma once
#include <glm/glm.hpp>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::test {

// A headless engine on a manual clock with one canvas at the reference size, plus helpers that
// press, drag and release the pointer over whole frames.
class UIFixture {
  public:
    explicit UIFixture(glm::ivec2 screen = {720, 1280}) {
        engine.setScreenSize(screen);
        canvas = &ui::createCanvas("Canvas");
        ui::UISystem::of(engine).refresh();
    }

    // One frame of `seconds`.
    void step(double seconds = 1.0 / 60.0) {
        engine.manualClock()->advance(seconds);
        engine.frame();
    }
    void steps(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i)
            step(seconds);
    }
    void press(glm::vec2 p) {
        engine.input().pointerMove(p);
        engine.input().pointerDown(p);
        step();
    }
    void moveTo(glm::vec2 p) {
        engine.input().pointerMove(p);
        step();
    }
    void release(glm::vec2 p) {
        engine.input().pointerUp(p);
        step();
    }
    void tap(glm::vec2 p) {
        press(p);
        release(p);
    }
    // Press at `from`, move in `count` even steps to `to` (one frame each), release there.
    void drag(glm::vec2 from, glm::vec2 to, int count = 10) {
        press(from);
        for (int i = 1; i <= count; ++i)
            moveTo(from + (to - from) * (static_cast<float>(i) / count));
        release(to);
    }
    // A widget object under `parent` (the canvas when null) placed at the canvas centre plus
    // `position`, with the given size.
    GameObject& widget(const std::string& name, glm::vec2 position, glm::vec2 size,
                       GameObject* parent = nullptr) {
        GameObject& o = ui::createUIObject(name, parent ? parent : &canvas->gameObject());
        ui::rectOf(o).place({0.5f, 0.5f}, size, position);
        return o;
    }
    // The window pixel of a canvas-centre-relative position (canvas scale applied).
    glm::vec2 screenPoint(glm::vec2 canvasPosition) const {
        return glm::vec2(engine.screenSize()) * 0.5f + canvasPosition * canvas->scaleFactor();
    }

    Engine engine;
    ui::Canvas* canvas = nullptr;
};

}  // namespace engine::test
