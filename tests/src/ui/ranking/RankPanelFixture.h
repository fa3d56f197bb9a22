/*
 * Runs the leaderboard panel inside a real engine and canvas while a scripted server supplies its
 * answers. A test calls open(), stores answers with reply(), then shows the panel or taps its
 * tabs; the request goes to the script, which looks the answer up, and the panel's rows and flags
 * are read back. Notices stands beside this and writes down the notifications sent in between. The
 * script and reply() share one map under a mutex. open() must come first, since it sets the root
 * and the panel that the other helpers use.
 */
#pragma once
// The start menu's leaderboard panel on a canvas over a scripted game server, for the panel's
// test suites.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "OnlineFixture.h"
#include "common/GenericDictionary.h"
#include "common/NotificationCenter.h"
#include "data/DataPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "online/RankController.h"
#include "online/TimeManager.h"
#include "ui/RankLevelTab.h"
#include "ui/RankPanelTemplate.h"
#include "ui/RankPeriod.h"
#include "ui/RankPracticeItem.h"
#include "ui/RankPracticePanel.h"

namespace quarzo::testing_ranking {

using engine::GameObject;
using testing_http::Action;
using testing_http::Request;
namespace ui = engine::ui;

inline constexpr const char* kServerNow = "2026-03-10 12:00:00";

// The "ranks" of `count` rows: uid = base + i, scores falling from `topScore`, made 2 hours ago.
inline std::string ranksReply(int base, int count, int topScore = 300) {
    std::string out = "{\"ranks\":[";
    // With base 700 and count 6 the uids run from 700 to 705 and the scores from 300 down to 295.
    // Avatars run from 1 to 16 and start over, so row 16 has avatar 1 again. A count of 0 leaves
    // an empty list.
    for (int i = 0; i < count; ++i)
        out += fmt::format(
            "{}{{\"uid\":{},\"score\":{},\"uname\":\"p{}\",\"avatar\":{},"
            "\"time\":\"2026-03-10 10:00:00\"}}",
            i ? "," : "", base + i, topScore - i, base + i, 1 + i % 16);
    return out + "]}";
}

// Every leaderboard notification in the order sent, as "name level days" texts.
struct Notices {
    std::vector<std::string> seen;
    // The delegates are bound to this object's address, so it must stay where it is while they are
    // registered. Both tab choices share one handler; the key in the payload, level or days, tells
    // them apart in the text.
    Notices() {
        NotificationCenter& center = NotificationCenter::getInstance();
        center.Register(NotificationCenter::RANK_RECEIVE, DelegateNoti(this, &Notices::receive));
        center.Register(RankController::RANK_FAIL, DelegateNoti(this, &Notices::fail));
        center.Register(NotificationCenter::RANK_LEVEL_CHOOSE,
                        DelegateNoti(this, &Notices::choose));
        center.Register(NotificationCenter::RANK_PERIOD_CHOOSE,
                        DelegateNoti(this, &Notices::choose));
    }
    // Removes each delegate under the name it was registered with; one left behind would call into
    // a destroyed object at the next notification.
    ~Notices() {
        NotificationCenter& center = NotificationCenter::getInstance();
        center.UnRegister(NotificationCenter::RANK_RECEIVE, DelegateNoti(this, &Notices::receive));
        center.UnRegister(RankController::RANK_FAIL, DelegateNoti(this, &Notices::fail));
        center.UnRegister(NotificationCenter::RANK_LEVEL_CHOOSE,
                          DelegateNoti(this, &Notices::choose));
        center.UnRegister(NotificationCenter::RANK_PERIOD_CHOOSE,
                          DelegateNoti(this, &Notices::choose));
    }
    void receive(GenericDictionary* p) { add("receive", p); }
    void fail(GenericDictionary* p) { add("fail", p); }
    void choose(GenericDictionary* p) { add("choose", p); }
    // Adds only the keys that the payload carries, so a level choice reads "choose level 9901" and
    // an answer "receive level 9901 days 7". The payload must not be null.
    void add(std::string line, GenericDictionary* p) {
        if (p->ContainsKey("level"))
            line += fmt::format(" level {}", p->GetValue<int>("level"));
        if (p->ContainsKey("days"))
            line += fmt::format(" days {}", p->GetValue<int>("days"));
        seen.push_back(line);
    }
};

// The panel of the start menu on a canvas, over a scripted server that answers each
// "/queryrank" by its level and period from `replies` ("l=9901&day=7" -> action).
class RankPanelTest : public testing_online::OnlineFixture {
  protected:
    void open() {
        // Set before the engine opens, so the first request already finds it. Answers are looked
        // up when a request arrives, which lets a test change them between two showings.
        server->setScript([this](const Request& r) {
            if (r.path == "/quarzo/time")
                return Action::reply(std::string("{\"time\":\"") + kServerNow + "\"}");
            std::lock_guard<std::mutex> lock(mutex);
            // The key is the rest of the target from "l=" on, so it matches only if level and day
            // are the last parameters, in that order. A pair without an entry gets an empty list,
            // not an error.
            const std::size_t l = r.target.find("&l=");
            const std::string pair = l == std::string::npos ? "" : r.target.substr(l + 1);
            const auto it = replies.find(pair);
            return it == replies.end() ? Action::reply("{\"ranks\":[]}") : it->second;
        });
        openEngine();
        engine::Resources::setRoot(QUARZO_ASSETS_DIR);
        engine->setScreenSize({720, 1280});
        holder().addComponent<DBController>();
        DBController::instance->initTables();
        DataPlayer::getInstance().initData();
        holder().addComponent<TimeManager>();
        holder().addComponent<RankController>();
        GameObject& canvas = ui::createCanvas("Canvas").gameObject();
        // Built the way a scene load builds it: its components wake once it is complete.
        root = &engine::instantiate(
            [](GameObject* parent) -> GameObject& { return RankPanelTemplate::build(*parent); },
            &canvas);
        panel = root->getComponent<RankPracticePanel>();
        step(0.1);  // the server clock is set
        // A test may open several times, and the server's list can still hold requests of earlier
        // rounds; rankRequests() starts after this count.
        requestsAtOpen = server->requestsTo("/quarzo/queryrank").size();
    }
    void reply(const std::string& pair, Action action) {
        std::lock_guard<std::mutex> lock(mutex);
        replies[pair] = std::move(action);
    }
    void show() {
        root->setActive(true);
        frame();
    }
    void frame() { step(1.0 / 60.0); }
    // A finger's tap on the active object of that name: down, a frame, up, a frame.
    void tap(const std::string& name) {
        GameObject* object = GameObject::find(name);
        ASSERT_NE(object, nullptr) << name;
        ui::UISystem::of(*engine).refresh();
        const auto& c = ui::rectOf(*object).worldCorners();
        const glm::vec2 centre = (c[0] + c[2]) * 0.5f;
        engine->input().pointerMove(centre);
        engine->input().pointerDown(centre);
        frame();
        engine->input().pointerUp(centre);
        frame();
    }
    std::vector<RankPracticeItem*> rows() const {
        std::vector<RankPracticeItem*> out;
        // A destroyed row can still be listed among the children, and counting it would mix the
        // old list with the new one.
        for (GameObject* child : panel->content->children())
            if (!child->isDestroyed())
                out.push_back(child->getComponent<RankPracticeItem>());
        return out;
    }
    // This case's leaderboard requests ("l=9901&day=7"), in the order they came.
    std::vector<std::string> rankRequests() const {
        std::vector<std::string> out;
        const auto all = server->requestsTo("/quarzo/queryrank");
        for (std::size_t i = requestsAtOpen; i < all.size(); ++i)
            out.push_back(all[i].target.substr(all[i].target.find("&l=") + 1));
        return out;
    }
    static bool activeSelf(const engine::Weak<GameObject>& o) { return o && o->activeSelf(); }
    RankLevelTab* levelTab(int level) const {
        GameObject* o = GameObject::find(RankLevelTab::OBJECT_PREFIX + std::to_string(level));
        return o ? o->getComponent<RankLevelTab>() : nullptr;
    }
    RankPeriod* periodTab(int days) const {
        GameObject* o = GameObject::find(RankPeriod::OBJECT_PREFIX + std::to_string(days));
        return o ? o->getComponent<RankPeriod>() : nullptr;
    }

    std::mutex mutex;
    // Kept from one open() to the next, so a loop over cases has to set again each pair it relies
    // on.
    std::map<std::string, Action> replies;
    GameObject* root = nullptr;
    RankPracticePanel* panel = nullptr;
    std::size_t requestsAtOpen = 0;
};

}  // namespace quarzo::testing_ranking
