/*
 * Copies the stored nickname into the Text beside this component, once on enable and again at each
 * change notice. The registration lasts from enable to disable, so a name changed in between
 * showings is picked up by the refresh in onEnable.
 */
#include "ui/NickName.h"

#include "common/NotificationCenter.h"
#include "data/DataPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace quarzo {

void NickName::onEnable() {
    NotificationCenter::getInstance().Register(NotificationCenter::CHANGE_NICKNAME,
                                               DelegateNoti(this, &NickName::Notify));
    Refresh();
}

void NickName::onDisable() {
    NotificationCenter::getInstance().UnRegister(NotificationCenter::CHANGE_NICKNAME,
                                                 DelegateNoti(this, &NickName::Notify));
}

void NickName::Refresh() {
    if (auto* text = gameObject().getComponent<engine::ui::Text>())
        text->setText(DataPlayer::getInstance().Uname());
}

void NickName::Notify(GenericDictionary*) {
    Refresh();
}

}  // namespace quarzo
