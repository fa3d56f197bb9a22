/*
 * Turns calls from the game into named analytics events with a small list of parameters. The
 * reporting methods choose the event name and its parameters and end in send(), which stamps the
 * time and passes the event to the current AnalyticsSink. Nothing is queued or counted here; the
 * instance pointer is the only state.
 */
#include "online/EventController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace quarzo {

using engine::AnalyticsDictionary;

EventController* EventController::instance = nullptr;

void EventController::awake() {
    // The first instance stays registered; a later one destroys its object and leaves the pointer
    // alone.
    if (instance && instance != this) {
        engine::GameObject::destroy(&gameObject());
        return;
    }
    instance = this;
    engine::GameObject::dontDestroyOnLoad(gameObject());
}

void EventController::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

std::string EventController::levelCodeToName(int levelCode) {
    // The case labels are computed from SingleMode, so two modes that shared a code would stop
    // this switch from compiling.
    switch (levelCode) {
        case LEVEL_CODE_ARCADE:
            return "arcade";
        case LEVEL_CODE_TIME:
            return "time";
        case LEVEL_CODE_DISTANCE:
            return "distance";
        case LEVEL_CODE_PERI:
            return "peri";
        case LEVEL_CODE_DUNK:
            return "dunk";
        case LEVEL_CODE_3PTR:
            return "3ptr";
        default:
            // An unknown code does not hold the event back: it goes out with an empty name.
            return "";
    }
}

void EventController::send(const std::string& name, std::optional<AnalyticsDictionary> params) {
    engine::AnalyticsEvent event;
    // Without a running engine the event is still sent, with the timestamp AnalyticsEvent starts
    // with.
    if (engine::Engine* e = engine::Engine::currentOrNull())
        event.epochMillis = e->time().epochMillis;
    event.name = name;
    // No value means an event without parameters, which is kept distinct from an empty dictionary.
    event.parameters = std::move(params);
    engine::AnalyticsSink::current().customEvent(event);
}

void EventController::sendName(const std::string& event, const std::string& name) {
    send(event, AnalyticsDictionary{{"name", name}});
}

void EventController::loginFail(const std::string& type) {
    send("login_fail", AnalyticsDictionary{{"type", type}});
}

void EventController::levelStart(int levelCode) {
    sendName("level_start", levelCodeToName(levelCode));
}

void EventController::levelEnd(int levelCode) {
    sendName("level_end", levelCodeToName(levelCode));
}

void EventController::levelRevive(int level, int cnt) {
    send("level_revive", AnalyticsDictionary{{"name", levelCodeToName(level)}, {"cnt", cnt}});
}

void EventController::adInterLevelEnd(int level, int res) {
    send("ad_inter_level_end", AnalyticsDictionary{{"name", levelCodeToName(level)}, {"res", res}});
}

void EventController::openUI(const std::string& ui, std::optional<AnalyticsDictionary>& param) {
    // These three screens have event names of their own, such as "open_ui_shop", and their
    // parameters pass through unchanged. Other screens share "open_ui" and are told apart by a
    // "ui" parameter.
    if (ui == "levels" || ui == "main" || ui == "shop") {
        send("open_ui_" + ui, param);
        return;
    }
    // `param` is a reference, so this creates the dictionary in the caller's variable.
    if (!param)
        param = AnalyticsDictionary{};
    bool replaced = false;
    // The dictionary is a list of pairs, so the key has to be searched for. With {from: main} and
    // ui "rank" the list becomes {from: main, ui: rank}; reusing it for another screen overwrites
    // "ui" instead of adding a second one.
    for (auto& [key, value] : *param)
        if (key == "ui") {
            value = ui;
            replaced = true;
        }
    if (!replaced)
        param->emplace_back("ui", ui);
    send("open_ui", param);
}

void EventController::openIAP(const std::string& from) {
    send("open_iap", AnalyticsDictionary{{"from", from}});
}

void EventController::openGetBoosterPanel(int id) {
    send("open_get_booster", AnalyticsDictionary{{"id", id}});
}

void EventController::adFailToLoad(const std::string& name, int cnt) {
    // Also written to the local log, where most of the events here leave no line.
    engine::logf("EventController.adFailToLoad {} {}", name, cnt);
    send("ad_fail_load", AnalyticsDictionary{{"name", name}, {"cnt", cnt}});
}

void EventController::rewardAdTouch(const std::string& name) {
    sendName("reward_ad_touch", name);
}

void EventController::rewardAdCantWatch(const std::string& name) {
    sendName("reward_ad_cant_watch", name);
}

void EventController::rewardAdComplete(const std::string& name) {
    sendName("reward_ad_complete", name);
}

void EventController::bannerAd(const std::string& name) {
    engine::log("EventController.bannerAd " + name);
    sendName("banner_ad", name);
}

void EventController::popLuckShot() {
    send("pop_luckyshot", std::nullopt);
}

void EventController::luckShotCorrection() {
    send("luckyshot_correction", std::nullopt);
}

void EventController::updateRemind(const std::string& name, const std::string& version) {
    send("update", AnalyticsDictionary{{"name", name}, {"version", version}});
}

void EventController::ReturnViaNoti(const std::string& title) {
    send("return_via_noti", AnalyticsDictionary{{"title", title}});
}

}  // namespace quarzo
