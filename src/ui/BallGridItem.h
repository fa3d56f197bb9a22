#pragma once
#include <string>

#include "config/BallConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace quarzo {

// One cell of the ball store: the skin's picture and, by its state, the price with the buy
// control (not owned), the use control (owned, not in use) or the in-use mark. A tap on the
// cell selects it and shows its skin on the preview ball.
class BallGridItem : public engine::Component, public engine::ui::PointerClickHandler {
  public:
    engine::Weak<engine::ui::Image> ballImage;
    // The price's coin icon; the cell template makes it the buy control that holds the price.
    engine::Weak<engine::ui::Image> coinImage;
    engine::Weak<engine::ui::Image> useImage;
    engine::Weak<engine::ui::Image> inuseImage;
    engine::Weak<engine::ui::Image> selectImage;
    engine::Weak<engine::ui::Text> coinText;
    // The corner badges: a lock while not owned, a tick once owned.
    engine::Weak<engine::ui::Image> lockImage;
    engine::Weak<engine::ui::Image> ownedImage;
    bool isInUsing = false;
    BallConfig itemData;

    // The ball store's sprite folder: a cell shows "Ball/" + the skin's image.
    static constexpr const char* kSpriteFolder = "Ball/";
    static constexpr const char* kCoinsNotEnough = "Coins NOT Enough";
    // Seconds the "Coins NOT Enough" message stays before it closes itself.
    static constexpr int kMessageSeconds = 3;

    std::string typeName() const override { return "BallGridItem"; }

    void initGrid(const BallConfig& data);
    void CheckStatus();
    int GetId() const { return itemData.id; }
    void PressBuyBall();
    void BuyBall();
    void UseBall();
    void SetInUse(bool isUse);
    void SetSelect(bool isSelect);
    void OnClick(engine::GameObject& obj);
    void onPointerClick(engine::ui::PointerEventData&) override { OnClick(gameObject()); }

    bool isOwned() const;
    bool isSelected() const;

  private:
    void showCoinsNotEnough();
};

}  // namespace quarzo
