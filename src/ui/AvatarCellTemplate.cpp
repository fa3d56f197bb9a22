/*
 * Assembles an avatar cell from code and wires its picture, mark and button to an AvatarGridItem.
 * The cell comes back without an avatar: the caller still has to run initGrid on the item, and
 * until then a tap chooses nothing.
 */
#include "ui/AvatarCellTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/SpriteLoader.h"
#include "ui/AvatarGridItem.h"
#include "ui/UIKit.h"

namespace quarzo {

namespace ui = engine::ui;
using engine::GameObject;

namespace {

ui::Image& disc(GameObject& parent, const char* name, float diameter, glm::vec4 color) {
    GameObject& o = ui::createUIObject(name, &parent);
    ui::rectOf(o).place({0.5f, 0.5f}, {diameter, diameter});
    auto& image = o.addComponent<ui::Image>();
    image.sprite = ui::loadSprite("Sprites/ui/circle");
    // Falls back to a generated circle of the same diameter when the picture cannot be loaded.
    if (!image.sprite.texture)
        image.sprite = ui::circleSprite(diameter);
    image.setColor(color);
    return image;
}

}  // namespace

GameObject& AvatarCellTemplate::build(GameObject* parent) {
    GameObject& cell = ui::createUIObject("AvatarCell", parent);
    ui::rectOf(cell).place({0.5f, 0.5f}, {SIZE, SIZE});
    ui::Image& back = disc(cell, "Back", SIZE, UIKit::panelInset());

    // The avatar pictures are round with clear corners; the designed picture is the user icon.
    ui::Image& icon = UIKit::icon(cell, "Sprites/icons/user", {SIZE - 16, SIZE - 16}, glm::vec4(1));
    icon.gameObject().setName("Icon");

    // At 128 units against the cell's 120, the ring reaches 4 units past the disc on each side.
    // The badge and tick are its children, so switching the ring switches all three.
    ui::Image& mark = disc(cell, "InUse", SIZE + 8, glm::vec4(1));
    mark.sprite = ui::loadSprite("Sprites/ui/ring");
    mark.setColor(UIKit::cyan());
    // The mark lies over the cell, so it must not catch the taps meant for the button below; the
    // same goes for the badge and tick.
    mark.raycastTarget = false;
    ui::Image& badge = disc(mark.gameObject(), "Badge", 44, UIKit::good());
    ui::rectOf(badge.gameObject()).place({1, 0}, {44, 44}, {-2, 2});
    badge.raycastTarget = false;
    ui::Image& tick =
        UIKit::icon(badge.gameObject(), "Sprites/icons/check", {30, 30}, UIKit::hex(0x0B1026));
    tick.raycastTarget = false;
    mark.gameObject().setActive(false);

    auto& button = cell.addComponent<ui::Button>();
    button.targetGraphic = &back;
    auto& item = cell.addComponent<AvatarGridItem>();
    item.imageIcon = &icon;
    item.selectImage = &mark;
    engine::Weak<AvatarGridItem> weak(&item);
    // The listener holds the item weakly, so a click after the item is gone does nothing.
    button.onClick.addListener([weak] {
        if (AvatarGridItem* i = weak.get())
            i->Use();
    });
    return cell;
}

}  // namespace quarzo
