/*
 * Builds two gallery samples: a swipeable grid of balls with page dots, and two scaled-down
 * dialogs. In the grid, scrolling selects the dot of the nearest page, and the end of a drag
 * starts a tween that brings the view to rest on a page. The dialog frames are created empty at
 * once and filled later by a component's start(), because the factory it needs is not ready while
 * the scene is being built.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Tweens.h"
#include "scenes/UIGalleryParts.h"
#include "ui/PanelConfirm.h"
#include "ui/UIController.h"
#include "ui/UIKit.h"

namespace quarzo::gallery {

namespace ui = engine::ui;
using engine::GameObject;

namespace {

constexpr glm::vec2 kViewSize{320, 370};
constexpr glm::vec2 kCellSize{96, 136};
constexpr int kPages = 2;

// Ids count from 1 and choose the picture, so id 3 loads "Ball/ball_03". The sample price is 200 *
// id, making id 6 cost 1200. Id 1 plays the owned ball: it shows "OWN" in green and hides its
// coin.
GameObject& ballCell(GameObject& page, int id) {
    ui::Image& back = UIKit::inset(page, kCellSize, UIKit::panelInset());
    back.raycastTarget = true;
    GameObject& cell = back.gameObject();
    ui::Image& ball =
        UIKit::icon(cell, fmt::format("Ball/ball_{:02d}", id), {80, 80}, glm::vec4(1.0f));
    ui::rectOf(ball.gameObject()).place({0.5f, 1.0f}, {80, 80}, {0, -12});
    ui::Image& coin = UIKit::icon(cell, "Sprites/icons/coin", {22, 22});
    ui::rectOf(coin.gameObject()).place({0.5f, 0.0f}, {22, 22}, {-26, 10});
    ui::Text& price =
        UIKit::label(cell, id == 1 ? "OWN" : std::to_string(200 * id), 20,
                     id == 1 ? UIKit::good() : UIKit::gold(), true, ui::Alignment::MiddleLeft);
    ui::rectOf(price.gameObject()).place({0.5f, 0.0f}, {56, 26}, {16, 8});
    if (id == 1)
        coin.gameObject().setActive(false);
    return cell;
}

}  // namespace

void pagedGrid(GameObject& canvas, glm::vec2 position) {
    GameObject& view = ui::createUIObject("PagedGrid", &canvas);
    at(view, position, kViewSize);
    view.addComponent<ui::Image>().setColor(UIKit::hex(0x0B1026, 0.55f));
    view.addComponent<ui::RectMask>();
    auto& scroll = view.addComponent<ui::ScrollRect>();
    scroll.vertical = false;

    GameObject& content = ui::createUIObject("Content", &view);
    ui::RectTransform& contentRect = ui::rectOf(content);
    // Anchored and pivoted on the view's left edge, the content extends to the right from there:
    // 320 * 2 = 640 wide, at the view's full height.
    contentRect.setAnchors({0, 0}, {0, 1});
    contentRect.setPivot({0, 0.5f});
    contentRect.setSizeDelta({kViewSize.x * kPages, 0});
    auto& row = content.addComponent<ui::LinearLayoutGroup>();
    row.vertical = false;
    row.stretchAcross = true;
    row.fitWidth = true;
    scroll.content = &contentRect;

    for (int p = 0; p < kPages; ++p) {
        GameObject& page = ui::createUIObject("Page", &content);
        ui::rectOf(page).setSizeDelta({kViewSize.x, kViewSize.y});
        auto& grid = page.addComponent<ui::GridLayoutGroup>();
        grid.cellSize = kCellSize;
        grid.spacing = {10, 10};
        grid.constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
        grid.constraintCount = 3;
        grid.childAlignment = ui::Alignment::MiddleCenter;
        grid.spacing = {10, 14};
        // Three cells and two gaps take 3 * 96 + 2 * 10 = 308 of the 320 width. The padding of 28
        // keeps the cells clear of the dots at the bottom.
        grid.padding = {0, 28, 0, 0};
        for (int i = 0; i < 6; ++i)
            ballCell(page, p * 6 + i + 1);
    }

    // Page dots that follow the view, and a snap to the nearest page when a drag ends.
    GameObject& dots = ui::createUIObject("Dots", &view);
    ui::rectOf(dots).place({0.5f, 0.0f}, {80, 24}, {0, 4});
    auto& group = dots.addComponent<ui::ToggleGroup>();
    // Shared, because the scroll listener uses the list long after this function has returned. The
    // toggles in it are held weakly, so the list does not keep them alive.
    auto toggles = std::make_shared<std::vector<engine::Weak<ui::Toggle>>>();
    for (int p = 0; p < kPages; ++p) {
        GameObject& dot = ui::createUIObject("Dot", &dots);
        // Gives centres at -14 and 14, which is symmetrical for two pages only; another page count
        // needs a different starting offset.
        ui::rectOf(dot).place({0.5f, 0.5f}, {16, 16}, {-14.0f + 28.0f * p, 0});
        auto& off = dot.addComponent<ui::Image>();
        off.sprite = ui::loadSprite("Sprites/ui/circle");
        off.setColor(UIKit::hint());
        off.raycastTarget = false;
        auto& on = ui::createUIObject("On", &dot).addComponent<ui::Image>();
        ui::rectOf(on.gameObject()).stretch();
        on.sprite = off.sprite;
        on.setColor(UIKit::cyan());
        on.raycastTarget = false;
        auto& toggle = dot.addComponent<ui::Toggle>();
        toggle.graphic = &on;
        toggle.setGroup(&group);
        toggle.setIsOn(p == 0);
        toggles->push_back(&toggle);
    }
    engine::Weak<ui::ScrollRect> weakScroll(&scroll);
    scroll.onValueChanged.addListener([toggles](glm::vec2 normalized) {
        // With two pages, 0.4 rounds to page 0 and 0.6 to page 1. Dragging past the end can push
        // the position beyond 1, and the clamp keeps the index inside the list.
        const int page =
            std::clamp(static_cast<int>(std::lround(normalized.x * (kPages - 1))), 0, kPages - 1);
        if (ui::Toggle* t = (*toggles)[static_cast<size_t>(page)].get())
            t->setIsOn(true);
    });
    // Capturing the view by reference works because the scroll component that owns this listener
    // lives on that same object.
    scroll.onEndDragEvent.addListener([weakScroll, &view](ui::PointerEventData&) {
        ui::ScrollRect* s = weakScroll.get();
        if (!s)
            return;
        // Page i rests at i / (kPages - 1), so there must be at least two pages; a single one
        // would divide by zero.
        const float target = std::round(s->horizontalNormalizedPosition() * (kPages - 1)) /
                             static_cast<float>(kPages - 1);
        // Leftover drag speed is stopped first, or it would pull against the tween.
        s->stopMovement();
        // The scroll is looked up again at each step, so the tween does no harm if it is destroyed
        // meanwhile. Ignoring the time scale lets the snap finish while the game is paused.
        ui::tween::value(
            s->horizontalNormalizedPosition(), target, 0.3f,
            [weakScroll](float x) {
                if (ui::ScrollRect* sc = weakScroll.get())
                    sc->setHorizontalNormalizedPosition(x);
            },
            &view)
            ->setIgnoreTimeScale();
    });
}

namespace {

// Fills the preview frames on the first frame: the dialog factory is a persistent singleton
// that awakes only once the scene is built.
class DialogPreviews : public engine::Component {
  public:
    engine::Weak<GameObject> messageScreen;
    engine::Weak<GameObject> confirmScreen;

    void start() override {
        // Without a factory both frames simply stay empty; there is no second attempt.
        UIController* factory = UIController::instance;
        if (!factory)
            return;
        if (GameObject* screen = messageScreen.get())
            factory->ShowMsgDialog(screen, "Coins NOT Enough", 0);
        // createInstance may return null, so the texts are set only on a panel that was really
        // made.
        if (GameObject* screen = confirmScreen.get())
            if (PanelConfirm* panel = PanelConfirm::createInstance(screen)) {
                panel->setTitle("BUY BALL");
                panel->setContent("Spend 1200 coins to buy?");
            }
    }
};

}  // namespace

void dialogPreviews(GameObject& canvas, glm::vec2 position) {
    // Each frame is a window onto a small screen: the dialogs fill "the screen" there as they
    // would on a phone, and the frame's mask cuts them to a preview.
    constexpr float kScale = 0.4f;
    // At a scale of 0.4 the 720 x 1280 screen measures 288 x 512. Its full width fits the frame,
    // but only the middle 480 units of its height show.
    const glm::vec2 frameSize{320, 192};
    auto& previews = canvas.addComponent<DialogPreviews>();
    for (int i = 0; i < 2; ++i) {
        GameObject& frame =
            ui::createUIObject(i == 0 ? "MessagePreview" : "ConfirmPreview", &canvas);
        // Offsets of 168 either way with frames 320 wide leave a gap of 16 between them.
        at(frame, position + glm::vec2(i == 0 ? -168.0f : 168.0f, 0), frameSize);
        frame.addComponent<ui::Image>().setColor(UIKit::hex(0x2A2F45));
        frame.addComponent<ui::RectMask>();
        GameObject& screen = ui::createUIObject("Screen", &frame);
        ui::rectOf(screen).place({0.5f, 0.5f}, {720, 1280});
        screen.transform().setLocalScale({kScale, kScale, 1});
        if (i == 0)
            previews.messageScreen = &screen;
        else
            previews.confirmScreen = &screen;
    }
}

}  // namespace quarzo::gallery
