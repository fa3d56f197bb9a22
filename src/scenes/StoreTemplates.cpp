/*
 * Builds the object trees for the store's cells, pages and page dots, and wires the cell's
 * buttons. ballCell adds the BallGridItem first, because the helpers it then calls store the
 * images and text they create in that item. A fresh cell shows the lock and the buy control, while
 * the selection glow, owned badge, use control and in-use mark start inactive. Clicks travel back
 * to the item through weak references.
 */
#include "scenes/StoreTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/SpriteLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/BallGridItem.h"
#include "ui/UIKit.h"

namespace quarzo::StoreTemplates {

namespace ui = engine::ui;
using engine::GameObject;

namespace {

constexpr float kBallPicture = 136;
constexpr glm::vec2 kControlSize{168, 96};  // the look's touch height
// Equal to the side gaps: a control 168 wide in a cell 192 wide leaves 12 on each side.
constexpr float kControlBottom = 12;
constexpr float kBadge = 40;
// The selection's glow reaches this far outside the cell.
constexpr float kGlowReach = 14;

// Leaves raycastTarget untouched, which matters for the cell's face; layer() switches it off for
// its overlays.
ui::Image& sliced(GameObject& object, const char* path, glm::vec4 border, glm::vec4 color) {
    auto& image = object.addComponent<ui::Image>();
    image.sprite = ui::loadSprite(path, border);
    image.type = ui::Image::Type::Sliced;
    image.setColor(color);
    return image;
}

// Adds a sliced overlay stretched over the whole cell. It ignores the pointer, so taps reach the
// face and controls rather than the decoration. Negative insets make the overlay larger than the
// cell.
ui::Image& layer(GameObject& cell, const char* name, const char* path, glm::vec4 border,
                 glm::vec4 color, glm::vec4 insets = glm::vec4(0.0f)) {
    GameObject& o = ui::createUIObject(name, &cell);
    ui::rectOf(o).stretch(insets);
    ui::Image& image = sliced(o, path, border, color);
    image.raycastTarget = false;
    return image;
}

// The price on the buy control: coin, then the amount.
void priceControl(GameObject& cell, BallGridItem& item) {
    ui::Button& buy = UIKit::button(cell, "", kControlSize);
    buy.gameObject().setName(BUY_BUTTON);
    ui::rectOf(buy.gameObject()).place({0.5f, 0.0f}, kControlSize, {0, kControlBottom});
    ui::Image& coin = UIKit::icon(buy.gameObject(), "Sprites/icons/coin", {36, 36});
    ui::rectOf(coin.gameObject()).place({0.0f, 0.5f}, {36, 36}, {14, 2});
    ui::Text& price =
        UIKit::label(buy.gameObject(), "0", 32, UIKit::title(), true, ui::Alignment::MiddleCenter);
    // The left inset clears the coin, which starts at 14 and is 36 wide, so it ends at 50 and
    // leaves a gap of 4.
    ui::rectOf(price.gameObject()).stretch({54, 4, 10, 0});
    // A long amount shrinks on its single line, down to size 20, instead of wrapping inside the
    // button.
    price.bestFit = true;
    price.wrap = false;
    price.minFontSize = 20;
    price.shadowOffset = {0, -2};
    price.shadowColor = UIKit::hex(0x9A2E00, 0.8f);
    // This is the button's own background image, not the coin picture created above.
    item.coinImage = buy.gameObject().getComponent<ui::Image>();
    item.coinText = &price;
    // The listener holds a weak reference, so a click that arrives after the item is destroyed
    // does nothing.
    engine::Weak<BallGridItem> weak(&item);
    buy.onClick.addListener([weak] {
        if (BallGridItem* cellItem = weak.get())
            cellItem->PressBuyBall();
    });
}

void useControl(GameObject& cell, BallGridItem& item) {
    ui::Button& use = UIKit::button(cell, "USE", kControlSize, UIKit::ButtonStyle::Secondary);
    use.gameObject().setName(USE_BUTTON);
    ui::rectOf(use.gameObject()).place({0.5f, 0.0f}, kControlSize, {0, kControlBottom});
    item.useImage = use.gameObject().getComponent<ui::Image>();
    engine::Weak<BallGridItem> weak(&item);
    use.onClick.addListener([weak] {
        if (BallGridItem* cellItem = weak.get())
            cellItem->UseBall();
    });
    // The use control sits in exactly the same slot as the buy control, so the two must not be
    // active together. A new cell starts with buy showing.
    use.gameObject().setActive(false);
}

// The ball in use: the cell's rim lit green and "IN USE" where the controls are.
void inUseMark(GameObject& cell, BallGridItem& item) {
    ui::Image& rim =
        layer(cell, "InUse", "Sprites/ui/button_outline", {24, 24, 24, 24}, UIKit::good());
    GameObject& mark = rim.gameObject();
    // The strip is a child of the rim and fills the slot of the buy and use controls. Switching
    // the rim's object on or off therefore shows or hides the rim, strip, tick and label together.
    ui::Image& strip = UIKit::inset(mark, kControlSize, UIKit::hex(0x3DF58A, 0.14f));
    ui::rectOf(strip.gameObject()).place({0.5f, 0.0f}, kControlSize, {0, kControlBottom});
    ui::Image& tick =
        UIKit::icon(strip.gameObject(), "Sprites/icons/check", {30, 30}, UIKit::good());
    ui::rectOf(tick.gameObject()).place({0.0f, 0.5f}, {30, 30}, {12, 0});
    ui::Text& label = UIKit::label(strip.gameObject(), "IN USE", 28, UIKit::good(), true);
    ui::rectOf(label.gameObject()).stretch({50, 0, 8, 0});
    label.wrap = false;
    label.bestFit = true;
    label.minFontSize = 18;
    label.shadowOffset = {0, 0};
    item.inuseImage = &rim;
    mark.setActive(false);
}

// The lock and the owned badge share the top right corner: their centres lie 29 and 28 units in
// from the edges. Only the lock starts visible, and whoever shows one has to hide the other.
void badges(GameObject& cell, BallGridItem& item) {
    ui::Image& lock = UIKit::icon(cell, "Sprites/icons/lock", {30, 30}, UIKit::hint());
    ui::rectOf(lock.gameObject()).place({1, 1}, {30, 30}, {-14, -14});
    item.lockImage = &lock;

    GameObject& owned = ui::createUIObject("Owned", &cell);
    ui::rectOf(owned).place({1, 1}, {kBadge, kBadge}, {-8, -8});
    auto& disc = owned.addComponent<ui::Image>();
    disc.sprite = ui::loadSprite("Sprites/ui/circle");
    // When the sprite has no texture, a generated circle of the badge's size stands in, so the
    // tick still has a disc behind it.
    if (!disc.sprite.texture)
        disc.sprite = ui::circleSprite(kBadge);
    disc.setColor(UIKit::good());
    disc.raycastTarget = false;
    UIKit::icon(owned, "Sprites/icons/check", {26, 26}, UIKit::hex(0x0B1026));
    item.ownedImage = &disc;
    owned.setActive(false);
}

}  // namespace

GameObject& ballCell(GameObject* parent) {
    GameObject& cell = ui::createUIObject(CELL, parent);
    ui::rectOf(cell).place({0.5f, 0.5f}, kCellSize);
    // The cell's face catches taps (selection); its controls catch their own.
    sliced(cell, "Sprites/ui/button", {24, 24, 24, 24}, UIKit::panelFill());
    auto& item = cell.addComponent<BallGridItem>();

    // The negative insets push the glow out by 14 on each side, so a 192 x 256 cell gets a 220 x
    // 284 glow.
    ui::Image& glow = layer(cell, "Selected", "Sprites/ui/frame_glow", {40, 40, 40, 40},
                            UIKit::cyan(), glm::vec4(-kGlowReach));
    item.selectImage = &glow;
    glow.gameObject().setActive(false);
    layer(cell, "Rim", "Sprites/ui/button_outline", {24, 24, 24, 24}, UIKit::hex(0x27E1FF, 0.18f));

    GameObject& picture = ui::createUIObject("BallImage", &cell);
    ui::rectOf(picture).place({0.5f, 1.0f}, glm::vec2(kBallPicture), {0, -14});
    auto& ballImage = picture.addComponent<ui::Image>();
    ballImage.preserveAspect = true;
    ballImage.raycastTarget = false;
    item.ballImage = &ballImage;

    badges(cell, item);
    priceControl(cell, item);
    useControl(cell, item);
    inUseMark(cell, item);
    return cell;
}

GameObject& page(GameObject* parent) {
    GameObject& o = ui::createUIObject("StorePage", parent);
    ui::rectOf(o).setSizeDelta(kPageSize);
    auto& grid = o.addComponent<ui::GridLayoutGroup>();
    grid.cellSize = kCellSize;
    grid.spacing = kCellSpacing;
    grid.constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = kColumns;
    // Left-aligned, so the last page's two cells stand where the other pages' first two do.
    const float side = (kPageSize.x - kColumns * kCellSize.x - (kColumns - 1) * kCellSpacing.x) / 2;
    // Both margins centre the block of cells. Sideways that is (720 - 3 * 192 - 2 * 24) / 2 = 48,
    // and from the top (584 - 2 * 256 - 24) / 2 = 24. The row count of 2 is written into this
    // formula, so it has to change along with the page's rows.
    const float top = (kPageSize.y - 2 * kCellSize.y - kCellSpacing.y) / 2;
    grid.padding = {side, 0, side, top};
    grid.childAlignment = ui::Alignment::UpperLeft;
    return o;
}

// The dim disc is permanent and the lit one over it is the toggle's graphic, so turning the toggle
// on lights the dot. Neither image takes the pointer. No group or starting state is set here; that
// is left to the caller.
GameObject& pageDot(GameObject* parent) {
    GameObject& dot = ui::createUIObject("PageDot", parent);
    ui::rectOf(dot).setSizeDelta({20, 20});
    auto& off = dot.addComponent<ui::Image>();
    off.sprite = ui::loadSprite("Sprites/ui/circle");
    off.setColor(UIKit::hex(0x3C4466));
    off.raycastTarget = false;
    GameObject& lit = ui::createUIObject("On", &dot);
    ui::rectOf(lit).stretch();
    auto& on = lit.addComponent<ui::Image>();
    on.sprite = off.sprite;
    on.setColor(UIKit::cyan());
    on.raycastTarget = false;
    // The dots only tell the page; turning is the finger's, the wheel's and the arrows' job.
    auto& toggle = dot.addComponent<ui::Toggle>();
    toggle.graphic = &on;
    // A scale of 1 keeps the dot the same size when pressed.
    toggle.pressedScale = 1.0f;
    return dot;
}

}  // namespace quarzo::StoreTemplates
