/*
 * Rebuilds the rows from the bridge's live list each time the panel is enabled, so scores that
 * arrive while it is open show up at the next opening. The old rows go first, which leaves the
 * panel empty when there is no bridge.
 */
#include "social/FacebookRankLayer.h"

#include <algorithm>

#include "audio/UISounds.h"
#include "engine/core/GameObject.h"
#include "social/FacebookRankItem.h"
#include "social/GameSDKManager.h"

namespace quarzo {

void FacebookRankLayer::onEnable() {
    engine::GameObject* rows = content.get();
    if (!rows)
        return;
    // Destroying the direct children takes their whole subtrees with them.
    for (engine::GameObject* child : rows->children())
        engine::GameObject::destroy(child);
    std::vector<FacebookUserInfo>* list = GameSDKManager::GetFacebookRankList();
    if (!list || !itemTemplate)
        return;
    // Sorts the bridge's own vector in place, not a copy. Equal scores keep their present order.
    std::stable_sort(list->begin(), list->end(), UserComparer());
    for (size_t i = 0; i < list->size(); ++i) {
        engine::GameObject& row = engine::instantiate(itemTemplate, rows);
        row.transform().setLocalPosition({0, 0, 0});
        row.transform().setLocalScale({1, 1, 1});
        if (auto* item = row.getComponent<FacebookRankItem>()) {
            item->SetRanking(static_cast<int>(i));
            item->SetName((*list)[i].name);
            item->SetScore((*list)[i].score);
        }
    }
}

void FacebookRankLayer::CloseBtnCallback() {
    sounds::button();
    gameObject().setActive(false);
}

}  // namespace quarzo
