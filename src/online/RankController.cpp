/*
 * Runs each leaderboard request as a coroutine and ends it with one broadcast. RequestForLevel
 * starts the task, which suspends on the HTTP GET and then sorts the outcome: transport failure,
 * bad status or non-object body, or a reply to read. Only the last reaches readRanks and touches
 * the cached rows. Each broadcast carries the request's level and days, so a listener can tell
 * overlapping requests apart.
 */
#include "online/RankController.h"

#include <algorithm>

#include "common/GenericDictionary.h"
#include "common/NotificationCenter.h"
#include "data/DataPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/HttpClient.h"
#include "online/ServerReply.h"
#include "online/ServerUrls.h"

namespace quarzo {

RankController* RankController::instance = nullptr;

void RankController::awake() {
    if (instance && instance != this) {
        // A second copy removes its own game object and leaves `instance` on the first, which
        // holds the cached lists.
        engine::GameObject::destroy(&gameObject());
        return;
    }
    instance = this;
    engine::GameObject::dontDestroyOnLoad(gameObject());
}

void RankController::onDestroy() {
    // A duplicate turned away in awake() must not clear the pointer to the live controller.
    if (instance == this)
        instance = nullptr;
}

std::vector<RankDataPracticeItem>& RankController::getRankPractice(int level, int days) {
    // operator[] makes an empty list for a new pair. Map nodes don't move, so adding other pairs
    // leaves earlier references valid.
    return rankPractice[level][days];
}

void RankController::RequestForLevel(int level, int daysRange) {
    startTask(_RequestForLevel(level, daysRange));
}

void RankController::notify(const char* name, int level, int daysRange) {
    GenericDictionary param;
    param.Add("level", level);
    param.Add("days", daysRange);
    NotificationCenter::getInstance().Notify(name, &param);
}

void RankController::readRanks(const ServerReply& reply, std::vector<RankDataPracticeItem>& rows) {
    // Cleared before reading, so a reply without a "ranks" array leaves the list empty.
    rows.clear();
    const std::vector<ServerReply> elements = reply.elements("ranks");
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const ServerReply& element = elements[i];
        const auto time = DateTime::parse(element.text("time"));
        if (!time) {
            // One bad row must not cost the player the whole list.
            engine::logf("RankController._RequestForLevel Error: rank {} skipped, bad time \"{}\"",
                         i + 1, element.text("time"));
            continue;
        }
        // The rank comes from the array index, not from the row count: with the second of three
        // elements skipped, the rows rank 1 and 3. A missing or zero avatar becomes 1.
        rows.emplace_back(static_cast<int>(i) + 1, element.int64("uid").value_or(0),
                          element.text("uname"), std::max(1, element.int32("avatar").value_or(0)),
                          element.int32("score").value_or(0), *time);
    }
}

engine::Task RankController::_RequestForLevel(int level, int daysRange) {
    const std::string url = ServerUrls::queryRank(
        DataPlayer::getInstance().Uid(), engine::DeviceInfo::appVersion(), level, daysRange);
    engine::logf("RankController._RequestForLevel {}", level);
    const engine::HttpResult result = co_await engine::httpGet(url);
    if (result.isTransportFailure()) {
        engine::log("RankController._RequestForLevel Web Error: " + result.error);
        notify(RANK_FAIL, level, daysRange);
        co_return;
    }
    engine::log("RankController._RequestForLevel Received: " + ServerReply::trimmed(result.body));
    const ServerReply reply = ServerReply::parse(result.body);
    if (result.status < 200 || result.status > 299 || !reply.isObject()) {
        // A gateway's error page or a server error: the cached rows stay and the screen is told.
        engine::logf("RankController._RequestForLevel Error: status {}{}", result.status,
                     reply.isObject() ? "" : ", not JSON");
        notify(RANK_FAIL, level, daysRange);
        co_return;
    }
    // Only logged: the list is still emptied below and RANK_RECEIVE still goes out.
    if (!reply.has("ranks"))
        engine::log("RankController._RequestForLevel Error: no ranks");
    readRanks(reply, getRankPractice(level, daysRange));
    notify(NotificationCenter::RANK_RECEIVE, level, daysRange);
}

}  // namespace quarzo
