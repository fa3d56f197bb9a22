#include "ui/BallGridItem.h"

#include <string>

#include "audio/UISounds.h"
#include "config/ZavGameConfig.h"
#include "data/DataDress.h"
#include "data/DataPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLoader.h"
#include "engine/ui/Text.h"
#include "ui/PanelConfirm.h"
#include "ui/StoreLayerManager.h"
#include "ui/StorePageManager.h"
#include "ui/UIController.h"

namespace quarzo {

namespace {

template <typename T>
void show(const engine::Weak<T>& part, bool visible) {
    if (T* p = part.get())
        p->gameObject().setActive(visible);
}

}  // namespace

void BallGridItem::initGrid(const BallConfig& data) {
    itemData = data;
    if (engine::ui::Text* text = coinText.get())
        text->setText(std::to_string(data.price));
    if (engine::ui::Image* image = ballImage.get()) {
        image->overrideSprite = engine::ui::loadSprite(kSpriteFolder + data.image);
        // Without its sprite the picture stays empty rather than a plain square.
        image->setEnabled(image->overrideSprite.texture != nullptr);
    }
    CheckStatus();
}

bool BallGridItem::isOwned() const {
    return DataDress::getInstance().HasBall(GetId());
}

bool BallGridItem::isSelected() const {
    const engine::ui::Image* frame = selectImage.get();
    return frame && frame->gameObject().activeSelf();
}

void BallGridItem::CheckStatus() {
    if (isOwned())
        SetInUse(GetId() == ZavGameConfig::GetInUsingBall());
}

void BallGridItem::SetInUse(bool isUse) {
    isInUsing = isUse;
    if (!isOwned())
        return;
    // Stored at once; a store opened on the ball in use leaves the file as it is.
    if (isUse && ZavGameConfig::GetInUsingBall() != GetId())
        ZavGameConfig::UsingBall(GetId());
    show(inuseImage, isUse);
    show(coinImage, false);
    show(useImage, !isUse);
    show(coinText, false);
    show(lockImage, false);
    show(ownedImage, true);
}

void BallGridItem::SetSelect(bool isSelect) {
    if (isSelect && StoreLayerManager::s_instance)
        StoreLayerManager::s_instance->UpdateBall(GetId());
    show(selectImage, isSelect);
}

void BallGridItem::OnClick(engine::GameObject&) {
    if (StorePageManager::s_instance)
        StorePageManager::s_instance->SelectBall(GetId());
    if (StoreLayerManager::s_instance)
        StoreLayerManager::s_instance->UpdateBall(GetId());
}

void BallGridItem::showCoinsNotEnough() {
    if (UIController::instance)
        UIController::instance->ShowMsgDialog(
            StoreLayerManager::s_instance ? &StoreLayerManager::s_instance->gameObject() : nullptr,
            kCoinsNotEnough, kMessageSeconds);
}

void BallGridItem::PressBuyBall() {
    sounds::button();
    if (isOwned())
        return;
    // A balance equal to the price is enough.
    if (DataPlayer::getInstance().getNumCoin() < itemData.price) {
        showCoinsNotEnough();
        return;
    }
    PanelConfirm* confirm = PanelConfirm::createInstance(nullptr);
    if (!confirm)
        return;
    confirm->setTitle("BUY BALL");
    confirm->setContent("Spend " + std::to_string(itemData.price) + " coins to buy?");
    confirm->gameObject().setActive(true);
    engine::Weak<BallGridItem> self(this);
    confirm->addConfirmAction([self] {
        if (BallGridItem* cell = self.get())
            cell->BuyBall();
    });
}

void BallGridItem::BuyBall() {
    // Asked again at the confirmation: a second dialog for the same skin, or coins spent
    // elsewhere since the press, must not charge for it.
    if (isOwned()) {
        engine::logf("BallGridItem.BuyBall: ball {} is owned already", GetId());
        return;
    }
    // The payment and the unlock in one transaction: a crash between them must not keep the coins
    // without the skin.
    const int id = GetId();
    if (DataPlayer::getInstance().getNumCoin() < itemData.price ||
        !DataPlayer::getInstance().AddCoin(
            -itemData.price, BookingEventType::BALL_UNLOCK, "",
            [id] { DataDress::getInstance().Unlock(DressType::BALL, id); })) {
        showCoinsNotEnough();
        return;
    }
    SetInUse(false);
}

void BallGridItem::UseBall() {
    sounds::button();
    if (isOwned() && !isInUsing && StorePageManager::s_instance)
        StorePageManager::s_instance->SetBallInuse(GetId());
}

}  // namespace quarzo
