#pragma once
#include <map>
#include <string>
#include <vector>

#include "common/DelegateNoti.h"
#include "common/GenericDictionary.h"

namespace quarzo {

// Process-wide publish/subscribe bus keyed by event name (compared exactly).
class NotificationCenter {
  public:
    static constexpr const char* GEM_CHANGE = "gem_change";
    static constexpr const char* COIN_CHANGE = "coin_change";
    static constexpr const char* CHANGE_NICKNAME = "change_nickname";
    static constexpr const char* AVATAR_USE = "avatar_use";
    static constexpr const char* RANK_RECEIVE = "rank_receive";
    static constexpr const char* RANK_LEVEL_CHOOSE = "rank_level_choose";
    static constexpr const char* RANK_PERIOD_CHOOSE = "rank_period_choose";
    static constexpr const char* CLAIM_ACHIEVE = "claim_achieve";
    static constexpr const char* SHOP_BUY = "shop_buy";
    static constexpr const char* SHOP_SELECT = "shop_select";
    static constexpr const char* SHOP_USE = "shop_use";
    static constexpr const char* SHOP_TOUCH_TAB = "shop_touch_tab";
    static constexpr const char* IAP_BUY_SUC = "iap_buy_suc";
    static constexpr const char* ITEM_ADD = "item_add";
    static constexpr const char* SCENE_CHANGE_ENV = "scene_change_env";
    static constexpr const char* SCENE_CHANGE_POLE = "scene_change_pole";
    static constexpr const char* SCENE_CHANGE_BALL = "scene_change_ball";
    static constexpr const char* SHOP_ENV_SELECT = "shop_env_select";
    static constexpr const char* SHOP_ENV_USE = "shop_env_use";
    static constexpr const char* CAM_FINISH_MOVE = "cam_finish_move";

    static NotificationCenter& getInstance();

    void Register(const std::string& eventName, const DelegateNoti& dele);
    void UnRegister(const std::string& eventName, const DelegateNoti& dele);
    // Calls every observer of the name in registration order with `param` (may be null). An
    // observer that throws stops the dispatch and the failure reaches the caller.
    void Notify(const std::string& eventName, GenericDictionary* param = nullptr);

    // For tests and diagnostics.
    bool HasList(const std::string& eventName) const { return observers.count(eventName) != 0; }
    size_t ObserverCount(const std::string& eventName) const;

  private:
    NotificationCenter() = default;
    std::map<std::string, std::vector<DelegateNoti>> observers;
};

}  // namespace quarzo
