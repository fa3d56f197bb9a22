/*
 * Registers the scene "BallScene" and builds it from code. buildBallScene makes the canvas and one
 * controller object with the StoreLayerManager, and the helper functions hang their parts under
 * that object. Input flows back through the buttons' listeners, which call the store. The pages
 * are built before their dots, because the dots need the PageView that pagedGrid creates.
 */
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleGroup.h"
#include "scenes/SceneList.h"
#include "scenes/StorePreview.h"
#include "scenes/StoreTemplates.h"
#include "ui/CoinNode.h"
#include "ui/PageView.h"
#include "ui/PageViewMark.h"
#include "ui/StoreLayerManager.h"
#include "ui/StorePageManager.h"
#include "ui/UIKit.h"

// The ball store: the turning preview ball at the top, the 20 skins in four pages of 3 x 2
// cells under it, the page dots, and the gift video at the bottom. Positions are reference
// units from the canvas centre (y up).

namespace quarzo {
namespace {

namespace ui = engine::ui;
using engine::GameObject;

constexpr int kStoreCanvasOrder = 10;  // under the dialogs and the ad panels
constexpr float kTopBarY = 544;
constexpr float kIconButton = 96;
constexpr float kPreviewY = 364;
// Centred on kPreviewY, the preview spans y 254 to 474; previewFrame derives its own positions
// from both values.
constexpr float kPreviewSize = 220;
constexpr float kPagesY = -118;
constexpr float kMarksY = -438;
constexpr glm::vec2 kGiftSize{460, 96};
// With a height of 96 the button spans y -576 to -480, which leaves 30 units below the dots' row
// (-450 to -426).
constexpr float kGiftY = -528;

// Builds the return button, the title and the coin display. The listener keeps a reference to the
// store, so the store must outlive the button; here the button is a child of the store's own
// object.
void topBar(GameObject& root, StoreLayerManager& store) {
    ui::Button& back = UIKit::iconButton(root, "back", kIconButton);
    back.gameObject().setName("ReturnButton");
    ui::rectOf(back.gameObject()).place({0.5f, 0.5f}, glm::vec2(kIconButton), {-264, kTopBarY});
    back.onClick.addListener([&store] { store.TouchReturn(); });

    ui::Text& title = UIKit::label(root, "BALLS", UIKit::kTitleSize, UIKit::title(), true);
    ui::rectOf(title.gameObject()).place({0.5f, 0.5f}, {320, 72}, {0, kTopBarY});

    // The wallet, as the start menu shows it.
    ui::Image& pill = UIKit::inset(root, {184, 64}, UIKit::hex(0x0B1026, 0.8f), 32);
    ui::rectOf(pill.gameObject()).place({0.5f, 0.5f}, {184, 64}, {228, kTopBarY});
    ui::Image& coin = UIKit::icon(pill.gameObject(), "Sprites/icons/coin", {52, 52});
    ui::rectOf(coin.gameObject()).place({0, 0.5f}, {52, 52}, {8, 0});
    ui::Text& coins =
        UIKit::label(pill.gameObject(), "0", 34, UIKit::gold(), true, ui::Alignment::MiddleRight);
    coins.gameObject().setName("StoreCoins");
    ui::rectOf(coins.gameObject()).stretch({64, 0, 20, 0});
    // The pill's width is fixed, so a long amount has to be fitted by its size, on one line,
    // rather than broken into two.
    coins.bestFit = true;
    coins.wrap = false;
    coins.gameObject().addComponent<CoinNode>();
}

// A neon strip under the preview, the machine's edge light, and the selected skin's state.
void previewFrame(GameObject& root) {
    // The strip lies 20 units under the preview's lower edge: 364 - 110 - 20 = 234, which puts the
    // caption at 206. Both follow when the preview is moved or resized.
    const float stripY = kPreviewY - kPreviewSize * 0.5f - 20;
    GameObject& strip = ui::createUIObject("NeonStrip", &root);
    ui::rectOf(strip).place({0.5f, 0.5f}, {560, 3}, {0, stripY});
    auto& line = strip.addComponent<ui::Image>();
    line.setColor(UIKit::cyan());
    // Decoration only: it must not catch touches.
    line.raycastTarget = false;
    ui::Text& caption = UIKit::label(root, "", UIKit::kHintSize, UIKit::hint(), true);
    caption.gameObject().setName("PreviewCaption");
    caption.shadowOffset = {0, 0};
    ui::rectOf(caption.gameObject()).place({0.5f, 0.5f}, {400, 36}, {0, stripY - 28});
    // The component sits on the label's own object, so the pointer it holds refers to a neighbour
    // on the same object.
    caption.gameObject().addComponent<PreviewCaption>().text = &caption;
}

// Builds the viewport (mask, scrolling, paging) with one wide content row inside it, and returns
// the viewport so that the caller can reach its PageView. No cell is made here: StorePageManager
// receives the page and cell templates instead.
GameObject& pagedGrid(GameObject& root) {
    const glm::vec2 size = StoreTemplates::kPageSize;
    GameObject& view = ui::createUIObject("StorePages", &root);
    ui::rectOf(view).place({0.5f, 0.5f}, size, {0, kPagesY});
    // An invisible face, so a drag that starts between cells still moves the pages.
    view.addComponent<ui::Image>().setColor(glm::vec4(0.0f));
    view.addComponent<ui::RectMask>();
    auto& scroll = view.addComponent<ui::ScrollRect>();
    // Pages lie side by side, so dragging moves them sideways only.
    scroll.vertical = false;
    scroll.inertia = false;  // the pages glide to their snap position instead

    GameObject& content = ui::createUIObject("StoreContent", &view);
    ui::RectTransform& contentRect = ui::rectOf(content);
    // Pinned to the viewport's left edge over its full height, with the pivot on that edge, so
    // that added width extends to the right and the first page stays in place. The start width is
    // one page.
    contentRect.setAnchors({0, 0}, {0, 1});
    contentRect.setPivot({0, 0.5f});
    contentRect.setSizeDelta({size.x, 0});
    auto& row = content.addComponent<ui::LinearLayoutGroup>();
    row.vertical = false;
    row.fitWidth = true;
    scroll.content = &contentRect;

    auto& pages = view.addComponent<PageView>();
    // PageView and ScrollRect must be given the same content object, as one snaps what the other
    // drags.
    pages.content = &content;
    auto& manager = view.addComponent<StorePageManager>();
    manager.defPage = StoreTemplates::page;
    manager.gridItem = StoreTemplates::ballCell;
    return view;
}

// Builds the row of dots, one for each page. The PageView is kept by pointer, so it must already
// exist and live as long as the dots.
void pageMarks(GameObject& root, PageView& pages) {
    GameObject& marks = ui::createUIObject("PageMarks", &root);
    ui::rectOf(marks).place({0.5f, 0.5f}, {200, 24}, {0, kMarksY});
    auto& row = marks.addComponent<ui::LinearLayoutGroup>();
    row.vertical = false;
    row.spacing = 20;
    row.childAlignment = ui::Alignment::MiddleCenter;
    // The group sits on the row itself and ties the dots together, so that one page is marked at a
    // time.
    auto& group = marks.addComponent<ui::ToggleGroup>();
    auto& mark = marks.addComponent<PageViewMark>();
    mark.toggleGroup = &group;
    mark.toggleTemplate = StoreTemplates::pageDot;
    mark.pageView = &pages;
    // Rounds up, so a partly filled last page gets its dot too: 20 balls at 6 a page give (20 + 5)
    // / 6 = 4, where plain division would give 3.
    mark.count = (StorePageManager::kBallCount + StorePageManager::kCellsPerPage - 1) /
                 StorePageManager::kCellsPerPage;
}

// Icons and texts are anchored to the button's left edge, so their x offsets have to be changed
// together when one of them grows.
void giftButton(GameObject& root, StoreLayerManager& store) {
    ui::Button& gift = UIKit::button(root, "", kGiftSize);
    gift.gameObject().setName("GiftButton");
    ui::rectOf(gift.gameObject()).place({0.5f, 0.5f}, kGiftSize, {0, kGiftY});
    ui::Image& video = UIKit::icon(gift.gameObject(), "Sprites/icons/video", {56, 56});
    ui::rectOf(video.gameObject()).place({0, 0.5f}, {56, 56}, {34, 2});
    ui::Text& label = UIKit::label(gift.gameObject(), "FREE", 36, UIKit::title(), true,
                                   ui::Alignment::MiddleLeft);
    ui::rectOf(label.gameObject()).place({0, 0.5f}, {130, 60}, {110, 2});
    label.shadowOffset = {0, -2};
    label.shadowColor = UIKit::hex(0x9A2E00, 0.8f);
    ui::Image& coin = UIKit::icon(gift.gameObject(), "Sprites/icons/coin", {52, 52});
    ui::rectOf(coin.gameObject()).place({0, 0.5f}, {52, 52}, {232, 2});
    // The amount shown is formatted from the store's own constant, so the label changes along with
    // it.
    ui::Text& amount =
        UIKit::label(gift.gameObject(), fmt::format("+{}", StoreLayerManager::kGiftCoins), 40,
                     UIKit::hex(0xFFF1C9), true, ui::Alignment::MiddleLeft);
    ui::rectOf(amount.gameObject()).place({0, 0.5f}, {140, 60}, {294, 2});
    amount.shadowOffset = {0, -2};
    amount.shadowColor = UIKit::hex(0x9A2E00, 0.8f);
    gift.onClick.addListener([&store] { store.PressAdButton(); });
}

void buildBallScene(engine::Engine&) {
    ui::Canvas& canvas = ui::createCanvas("StoreCanvas", kStoreCanvasOrder);
    GameObject& root = canvas.gameObject();

    // The controller's object covers the screen: messages shown under it fill the screen.
    GameObject& controllerObject = ui::createUIObject("StoreLayerManager", &root);
    ui::sizeToScreen(ui::rectOf(controllerObject));
    auto& store = controllerObject.addComponent<StoreLayerManager>();

    GameObject& anchor = ui::createUIObject("PreviewAnchor", &controllerObject);
    ui::rectOf(anchor).place({0.5f, 0.5f}, glm::vec2(kPreviewSize), {0, kPreviewY});
    // Scene builds awake their components at the end, so pointers set after addComponent, like
    // this one, are in place by then.
    store.ball = &buildStorePreview(ui::rectOf(anchor));

    topBar(controllerObject, store);
    previewFrame(controllerObject);
    GameObject& view = pagedGrid(controllerObject);
    // The dereference relies on pagedGrid having added a PageView to the object it returns.
    pageMarks(controllerObject, *view.getComponent<PageView>());
    giftButton(controllerObject, store);
}

}  // namespace

void registerBallScene(engine::SceneRegistry& scenes) {
    scenes.add("BallScene", buildBallScene);
}

}  // namespace quarzo
