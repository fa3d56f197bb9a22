/*
 * Copies the balance from DataPlayer into a text, once on enabling and again on each notification,
 * which serves only as a signal because its parameter is not read.
 */
#include "ui/CoinNode.h"

#include <string>

#include "common/NotificationCenter.h"
#include "data/DataPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace quarzo {

void CoinNode::onEnable() {
    NotificationCenter::getInstance().Register(NotificationCenter::COIN_CHANGE,
                                               DelegateNoti(this, &CoinNode::NotifyCoinChange));
    // Needed because changes made while disabled were not heard.
    Refresh();
}

void CoinNode::onDisable() {
    NotificationCenter::getInstance().UnRegister(NotificationCenter::COIN_CHANGE,
                                                 DelegateNoti(this, &CoinNode::NotifyCoinChange));
}

void CoinNode::Refresh() {
    // The widget's own text unless another object was named.
    engine::GameObject* object = textCoin.get() ? textCoin.get() : &gameObject();
    // The text is looked up again on each refresh, and an object without one is left alone.
    if (auto* text = object->getComponent<engine::ui::Text>())
        text->setText(std::to_string(DataPlayer::getInstance().getNumCoin()));
}

void CoinNode::NotifyCoinChange(GenericDictionary*) {
    Refresh();
}

}  // namespace quarzo
