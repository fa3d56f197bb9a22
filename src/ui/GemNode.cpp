/*
 * Writes DataPlayer's gem balance into a text, first on waking and then on each notification,
 * whose parameter is not read.
 */
#include "ui/GemNode.h"

#include <string>

#include "common/NotificationCenter.h"
#include "data/DataPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace quarzo {

void GemNode::awake() {
    NotificationCenter::getInstance().Register(NotificationCenter::GEM_CHANGE,
                                               DelegateNoti(this, &GemNode::NotifyGemChange));
    // Shows the balance held before the first notification arrives.
    Refresh();
}

void GemNode::onDestroy() {
    // Ends the registration made in awake, so that no delegate to a destroyed widget stays behind.
    NotificationCenter::getInstance().UnRegister(NotificationCenter::GEM_CHANGE,
                                                 DelegateNoti(this, &GemNode::NotifyGemChange));
}

void GemNode::Refresh() {
    // The widget's own text unless another object was named.
    engine::GameObject* object = textGem.get() ? textGem.get() : &gameObject();
    if (auto* text = object->getComponent<engine::ui::Text>())
        text->setText(std::to_string(DataPlayer::getInstance().getNumGem()));
}

void GemNode::NotifyGemChange(GenericDictionary*) {
    Refresh();
}

}  // namespace quarzo
