/*
 * Lays out the UI toolkit's widgets on one canvas and registers four scenes around that layout,
 * three of which also open a dialog or panel over it. buildGallery sets up the controller, the
 * canvas and the manager, then hands the canvas root to the section functions, which place their
 * widgets at fixed coordinates. Work that needs running singletons waits for the first frame:
 * GalleryDirector refreshes the balances in start, and OnFirstFrame runs the action that opens a
 * dialog.
 */
#include <functional>
#include <string>

#include "ads/AdController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Text.h"
#include "scenes/SceneList.h"
#include "scenes/UIGalleryParts.h"
#include "ui/CoinBar.h"
#include "ui/CoinNode.h"
#include "ui/GemNode.h"
#include "ui/PanelConfirm.h"
#include "ui/SettingsPanelTemplate.h"
#include "ui/UIController.h"
#include "ui/UIKit.h"
#include "ui/ZavUIManager.h"

// A scene that shows every widget of the UI toolkit in the game's look, with the dialogs and
// the currency widgets, so the look can be checked at a glance (quarzo --scene ui-gallery).
// "ui-gallery-message" and "ui-gallery-confirm" open the real dialogs over it.

namespace quarzo {
namespace {

namespace ui = engine::ui;
using engine::GameObject;
using gallery::at;

void header(GameObject& canvas) {
    ui::Text& title =
        UIKit::label(canvas, "UI GALLERY", 36, UIKit::title(), true, ui::Alignment::MiddleLeft);
    at(title.gameObject(), {-328, 62}, {250, 56}, {0, 0.5f});
    // The balances as the screens' top bars show them: two listening, one polling.
    ui::Text& coins = gallery::pill(canvas, {-4, 58}, "Sprites/icons/coin", "CoinNode");
    // The currency component sits on the same object as the text it fills. CoinNode and GemNode
    // are given that object, while CoinBar is given the Text component itself.
    coins.gameObject().addComponent<CoinNode>().textCoin = &coins.gameObject();
    ui::Text& gems = gallery::pill(canvas, {130, 58}, "Sprites/icons/gem", "GemNode");
    gems.gameObject().addComponent<GemNode>().textGem = &gems.gameObject();
    ui::Text& bar = gallery::pill(canvas, {264, 58}, "Sprites/icons/coin", "CoinBar");
    bar.gameObject().addComponent<CoinBar>().coinText = &bar;
}

// PLAY, RANK and LOCKED get no listener here, so only the icon buttons report their clicks to the
// manager. LOCKED is switched off to show the disabled look.
void buttons(GameObject& canvas, ZavUIManager& manager) {
    gallery::caption(canvas, 130, "BUTTONS");
    ui::Button& play = UIKit::button(canvas, "PLAY", {200, 96});
    at(play.gameObject(), {-228, 206}, {200, 96});
    ui::Button& rank = UIKit::button(canvas, "RANK", {200, 96}, UIKit::ButtonStyle::Secondary);
    at(rank.gameObject(), {0, 206}, {200, 96});
    ui::Button& locked = UIKit::button(canvas, "LOCKED", {200, 96});
    at(locked.gameObject(), {228, 206}, {200, 96});
    locked.setInteractable(false);
    const char* icons[] = {"pause", "home", "settings", "leaderboard"};
    for (int i = 0; i < 4; ++i) {
        ui::Button& b = UIKit::iconButton(canvas, icons[i], 88);
        // A step of 108 for a width of 88 leaves gaps of 20: x runs -284, -176, -68, 40.
        at(b.gameObject(), {-284.0f + 108.0f * i, 308}, {88, 88});
        // The listener holds a weak handle by value and tests it on each click, so a click after
        // the manager is destroyed does nothing. A captured reference would dangle.
        engine::Weak<ZavUIManager> m(&manager);
        b.onClick.addListener([m] {
            if (m)
                m->ButtonClick();
        });
    }
    gallery::ledCounter(canvas, {222, 308}, 7);
}

void text(GameObject& canvas) {
    gallery::caption(canvas, 374, "TEXT");
    ui::Text& title = UIKit::label(canvas, "Title 56", UIKit::kTitleSize, UIKit::title(), true,
                                   ui::Alignment::MiddleLeft);
    at(title.gameObject(), {-328, 442}, {250, 72}, {0, 0.5f});
    ui::Text& body = UIKit::label(canvas, "Body text 32", UIKit::kBodySize, UIKit::body(), false,
                                  ui::Alignment::MiddleLeft);
    at(body.gameObject(), {-64, 426}, {280, 40}, {0, 0.5f});
    // With wrapping off the sample stays on one line even when its text is wider than its box.
    body.wrap = false;
    ui::Text& hint = UIKit::label(canvas, "Hint text 24", UIKit::kHintSize, UIKit::hint(), false,
                                  ui::Alignment::MiddleLeft);
    at(hint.gameObject(), {-64, 462}, {280, 32}, {0, 0.5f});
    hint.wrap = false;
    ui::Text& plus3 = UIKit::label(canvas, "+3", 64, UIKit::gold(), true);
    at(plus3.gameObject(), {272, 442}, {96, 80});
    plus3.wrap = false;
    plus3.outlineWidth = 3;
    plus3.outlineColor = UIKit::hex(0x3A1E00, 0.9f);
}

// The tabs have a row of their own; below them the single controls stack in a left column at x
// -168 and the grid takes the right one at x 168. The left rows are 82 to 108 apart, so a taller
// control means moving those below it.
void controls(GameObject& canvas, ZavUIManager& manager) {
    gallery::caption(canvas, 502, "CONTROLS, SCROLL VIEW AND GRID");
    gallery::periodTabs(canvas, 578);
    gallery::switchRow(canvas, {-168, 686}, manager);
    gallery::nicknameField(canvas, {-168, 794});
    gallery::sliderRow(canvas, {-168, 890});
    gallery::fills(canvas, {-168, 972});
    gallery::pagedGrid(canvas, {168, 823});
}

void dialogs(GameObject& canvas) {
    gallery::caption(canvas, 1028, "DIALOGS");
    gallery::dialogPreviews(canvas, {0, 1152});
}

// The gallery shows the UI alone: the ad banner, which may load at any time, stays hidden.
// Started straight into the gallery, the player record is read only on the first frame (after
// the balance widgets were enabled), so they look again then.
class GalleryDirector : public engine::Component {
  public:
    // The search starts at this component's own object, so it has to sit on the root that holds
    // the balance widgets. CoinBar is left out because it polls.
    void start() override {
        for (CoinNode* node : gameObject().getComponentsInChildren<CoinNode>())
            node->Refresh();
        for (GemNode* node : gameObject().getComponentsInChildren<GemNode>())
            node->Refresh();
    }
    // A single call in start would not be enough, as a banner that loads later would appear. With
    // no controller there is nothing to hide.
    void update() override {
        if (AdController::instance)
            AdController::instance->HideBanner();
    }
};

// The controller is created only when none exists, so a gallery opened while one is alive does not
// add a second. The manager is added before the sections because two of them take it by reference.
// The director can precede the balance widgets because it looks for them only in start.
void buildGallery(engine::Engine&) {
    if (!UIController::instance)
        GameObject::create("UIController").addComponent<UIController>();
    ui::Canvas& canvas = ui::createCanvas("GalleryCanvas");
    GameObject& root = canvas.gameObject();
    gallery::backdrop(root);
    root.addComponent<GalleryDirector>();
    auto& manager = root.addComponent<ZavUIManager>();
    header(root);
    buttons(root, manager);
    text(root);
    controls(root, manager);
    dialogs(root);
}

// Runs its action on the first frame, once the scene's persistent singletons have awoken.
class OnFirstFrame : public engine::Component {
  public:
    std::function<void()> action;
    // Calling an empty std::function throws, hence the test.
    void start() override {
        if (action)
            action();
    }
};

// The action is assigned after addComponent returns, which is in time because start runs only on
// the first frame. The gallery is built first, so the controller that the actions rely on has been
// created by then.
void buildWith(engine::Engine& e, std::function<void()> action) {
    buildGallery(e);
    GameObject::create("GalleryOpener").addComponent<OnFirstFrame>().action = std::move(action);
}

}  // namespace
void registerUIGalleryScenes(engine::SceneRegistry& scenes) {
    scenes.add("ui-gallery", buildGallery);
    scenes.add("ui-gallery-message", [](engine::Engine& e) {
        buildWith(e, [] {
            if (UIController::instance)
                UIController::instance->ShowMsgDialog("Coins NOT Enough", 0);
        });
    });
    scenes.add("ui-gallery-confirm", [](engine::Engine& e) {
        buildWith(e, [] {
            // When no panel is returned, the texts are skipped and the gallery stays without a
            // dialog.
            if (PanelConfirm* panel = PanelConfirm::createInstance(nullptr)) {
                panel->setTitle("BUY BALL");
                panel->setContent("Spend 1200 coins to buy?");
            }
        });
    });
    scenes.add("ui-gallery-settings", [](engine::Engine& e) {
        // The popup layer is asked for inside the action, so the panel gets its parent on the
        // first frame and not while the scene is still being built.
        buildWith(e, [] { SettingsPanelTemplate::build(&UIController::popupLayer()); });
    });
}

}  // namespace quarzo
