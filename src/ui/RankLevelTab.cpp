/*
 * Shows one level's icon and name, and keeps the tint and mark in step with the current choice.
 * Choose only broadcasts the level, and each enabled tab, the sender included, compares it with
 * its own in the handler. InitLevel has to run first, since both sides of that comparison rest on
 * _level.
 */
#include "ui/RankLevelTab.h"

#include <algorithm>
#include <cctype>

#include "audio/UISounds.h"
#include "common/GenericDictionary.h"
#include "common/NotificationCenter.h"
#include "config/ZavGameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLoader.h"
#include "engine/ui/Text.h"

namespace quarzo {

void RankLevelTab::onEnable() {
    NotificationCenter::getInstance().Register(
        NotificationCenter::RANK_LEVEL_CHOOSE,
        DelegateNoti(this, &RankLevelTab::NotifyRankLevelChoose));
}

// The delegate is rebuilt from the same object and method instead of being kept from onEnable.
void RankLevelTab::onDisable() {
    NotificationCenter::getInstance().UnRegister(
        NotificationCenter::RANK_LEVEL_CHOOSE,
        DelegateNoti(this, &RankLevelTab::NotifyRankLevelChoose));
}

void RankLevelTab::InitLevel(int l) {
    _level = l;
    gameObject().setName(OBJECT_PREFIX + std::to_string(l));
    if (auto* image = icon.get())
        image->overrideSprite = engine::ui::loadSprite("Sprites/ui/" + std::to_string(l));
    if (auto* text = title.get()) {
        std::string name = ZavGameConfig::singleLevelName(l);
        // The unsigned char parameter keeps std::toupper defined for bytes above 127.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        text->setText(name);
    }
}

void RankLevelTab::Choose() {
    // param lives on this stack frame, so a listener must not keep the pointer.
    GenericDictionary param;
    param.Add("level", _level);
    NotificationCenter::getInstance().Notify(NotificationCenter::RANK_LEVEL_CHOOSE, &param);
    sounds::button();
}

void RankLevelTab::NotifyRankLevelChoose(GenericDictionary* param) {
    // A null param counts as not chosen and clears the tab.
    const bool chosen = param && param->GetValue<int>("level") == _level;
    if (auto* image = button.get())
        image->setColor(chosen ? glm::vec4(0.5f, 0.5f, 0.5f, 1.0f) : glm::vec4(1.0f));
    if (auto* m = mark.get())
        m->setActive(chosen);
}

}  // namespace quarzo
