/*
 * Runs a self-renewing chain of tasks: awake starts RequestTime, which ends by starting
 * getTimeAfter, which waits and starts RequestTime again, so the chain has one request open at a
 * time. A usable reply overwrites the clock, and update moves it on from there. ServerClock reads
 * the result through serverNow while an instance is registered.
 */
#include "online/TimeManager.h"

#include "common/ServerClock.h"

#include <cmath>

#include "data/DataPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "online/ServerReplies.h"
#include "online/ServerUrls.h"

namespace quarzo {

TimeManager* TimeManager::instance = nullptr;

namespace {
const DateTime kUnixEpoch = DateTime::fromTicks(DateTime::UNIX_EPOCH_TICKS);
constexpr int kRetryAfterFailureSeconds = 15;
constexpr int kPollSeconds = 30;
}  // namespace

void TimeManager::awake() {
    if (instance && instance != this) {
        engine::GameObject::destroy(&gameObject());
        return;
    }
    instance = this;
    ServerClock::setSource(serverNow);
    engine::GameObject::dontDestroyOnLoad(gameObject());
    startTask(RequestTime());
}

void TimeManager::onDestroy() {
    // A duplicate that awake turned away also ends up here and must not unhook the live instance's
    // clock.
    if (instance == this) {
        instance = nullptr;
        ServerClock::setSource(nullptr);
    }
}

void TimeManager::update() {
    if (!dateTimeInited)
        return;
    const double ticks = static_cast<double>(engine().time().unscaledDeltaTime) *
                             static_cast<double>(TimeSpan::TICKS_PER_SECOND) +
                         carriedTicks;
    // Only whole ticks can be added: 100.7 ticks add 100 and carry 0.7 into the next frame.
    const double whole = std::floor(ticks);
    carriedTicks = ticks - whole;
    dateTime += TimeSpan(static_cast<std::int64_t>(whole));
}

DateTime TimeManager::getDateTime() const {
    return dateTimeInited ? dateTime : kUnixEpoch;
}

DateTime TimeManager::serverNow() {
    return instance ? instance->getDateTime() : kUnixEpoch;
}

engine::Task TimeManager::RequestTime() {
    const engine::HttpResult result =
        co_await engine::httpGet(ServerUrls::time(DataPlayer::getInstance().Uid()));
    // Also the wait after a reply without a usable time; the clock then runs on unchanged.
    int nextSeconds = kPollSeconds;
    if (result.isTransportFailure()) {
        engine::log("getTime Web Error: " + result.error);
        nextSeconds = kRetryAfterFailureSeconds;
    } else {
        engine::log("getTime Received: " + result.body);
        const TimeReply reply = TimeReply::read(result.body);
        if (reply.text)
            engine::log("getTime Received: " + *reply.text);
        if (reply.time) {
            dateTime = *reply.time;
            // The fraction belonged to the time just replaced.
            carriedTicks = 0;
            dateTimeInited = true;
        }
    }
    startTask(getTimeAfter(nextSeconds));
}

engine::Task TimeManager::getTimeAfter(int delaySeconds) {
    if (delaySeconds > 0)
        co_await engine::waitSeconds(delaySeconds);
    startTask(RequestTime());
}

}  // namespace quarzo
