/*
 * Sends pending level and booking rows to the server, one request at a time for each kind, and
 * clears them locally once the server has answered with an id. update() runs two count-downs; when
 * one expires, the matching TryReport method either starts a coroutine for one row or lengthens
 * the wait. While that coroutine runs, its in-flight flag holds the channel, and its Finish guard
 * sets the next delay on the way out. A refused credential is handed to ProfileController, which
 * both channels share.
 */
#include "online/BookingController.h"

#include <algorithm>

#include "data/DataBooking.h"
#include "data/DataLevelsTry.h"
#include "data/DataPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "online/ProfileController.h"
#include "online/ServerReplies.h"
#include "online/ServerReply.h"
#include "online/ServerUrls.h"
#include "online/SessionCredential.h"

namespace quarzo {

BookingController* BookingController::instance = nullptr;

void BookingController::awake() {
    // A second copy destroys its whole game object, not just this component, and returns before it
    // can replace the registered instance.
    if (instance && instance != this) {
        engine::GameObject::destroy(&gameObject());
        return;
    }
    instance = this;
    engine::GameObject::dontDestroyOnLoad(gameObject());
}

// Only the registered instance clears the pointer, so the end of a duplicate leaves the live one
// reachable.
void BookingController::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

void BookingController::start() {
    // Bookings are tried after about 500 ms and levels after 1000, but both back-offs start at
    // 1000, so a first check that finds nothing waits 2000 ms.
    _syncCdMsLevels = 1000;
    _syncCdMsDelayLevels = 1000;
    _syncCdMsBookings = 500;
    _syncCdMsDelayBookings = 1000;
    _syncingLevels = false;
    _syncingBookings = false;
    _parkedLevels = false;
    _parkedBookings = false;
}

namespace {

// Without a ProfileController no login can be under way, so uploads are not held back.
bool renewingCredential() {
    return ProfileController::instance && ProfileController::instance->isRenewingCredential();
}

// Whether a write refused for its credential may go again (a new login is under way or done).
bool mayResend(int sentGeneration) {
    // This can start a login as a side effect. Without a ProfileController the answer is false,
    // which parks the channel that asked.
    return ProfileController::instance &&
           ProfileController::instance->RenewCredential(sentGeneration);
}

void noteAccepted() {
    if (ProfileController::instance)
        ProfileController::instance->CredentialAccepted();
}

}  // namespace

// Starting from 1000 the waits are 2000, 4000, 8000, 16000 and then 30000, where the cap cuts
// 32000.
int BookingController::backedOff(int delay) {
    return std::min(2 * delay, MAX_DELAY_MS);
}

void BookingController::update() {
    // Whole milliseconds, fraction dropped: a frame of 16.7 ms takes 16 off each count-down.
    const int dt = static_cast<int>(engine().time().deltaTime * 1000.0f);
    if (_syncCdMsLevels >= 1) {
        _syncCdMsLevels -= dt;
        if (_syncCdMsLevels <= 0)
            TryReportLevel();
    } else {
        // Reached while a row is in flight or a login is being renewed: TryReportLevel then
        // returns without touching the count-down, so it is asked again each frame until the wait
        // is over.
        TryReportLevel();
    }
    if (_syncCdMsBookings >= 1) {
        _syncCdMsBookings -= dt;
        if (_syncCdMsBookings <= 0)
            TryReportBooking();
    } else {
        TryReportBooking();
    }
}

// Returns true only when a request was started.
bool BookingController::TryReportLevel() {
    // While a new login is under way the row waits for its credential.
    if (_syncingLevels || renewingCredential())
        return false;
    const std::int64_t uid = DataPlayer::getInstance().Uid();
    // Having no uid yet and being parked are treated like an empty queue: the channel keeps
    // checking, at most 30 s apart, and sends nothing.
    if (uid > 0 && !_parkedLevels) {
        if (auto row = DataLevelsTry::getInstance().QueryOneForUpload()) {
            // Raised before startTask: if it were set afterwards, a task that finished inside that
            // call would leave the channel busy for good.
            _syncingLevels = true;
            startTask(ReportLevelIfHave(uid, std::move(*row)));
            return true;
        }
    }
    _syncCdMsDelayLevels = backedOff(_syncCdMsDelayLevels);
    _syncCdMsLevels = _syncCdMsDelayLevels;
    return false;
}

bool BookingController::TryReportBooking() {
    if (_syncingBookings || renewingCredential())
        return false;
    // The uid is only tested here and not passed on, because a booking row carries its own.
    if (DataPlayer::getInstance().Uid() > 0 && !_parkedBookings) {
        if (auto row = DataBooking::getInstance().QueryOneForUpload()) {
            _syncingBookings = true;
            startTask(ReportBookingIfHave(std::move(*row)));
            return true;
        }
    }
    _syncCdMsDelayBookings = backedOff(_syncCdMsDelayBookings);
    _syncCdMsBookings = _syncCdMsDelayBookings;
    return false;
}

engine::Task BookingController::ReportLevelIfHave(std::int64_t uid, DataLevelTry data) {
    // Whatever happens below, the channel leaves its in-flight state.
    struct Finish {
        BookingController& self;
        int delay;
        ~Finish() {
            // The delay is read when the guard is destroyed, so the paths below choose the next
            // wait by setting finish.delay and not the count-down itself.
            self._syncCdMsDelayLevels = delay;
            self._syncCdMsLevels = delay;
            self._syncingLevels = false;
        }
    } finish{*this, backedOff(_syncCdMsDelayLevels)};
    // Read before the request is suspended, so a refusal can be matched to the credential it was
    // sent with even if a new one arrives meanwhile.
    const int sentGeneration = SessionCredential::generation();
    const std::string url = ServerUrls::withCredential(ServerUrls::reportLevel(uid, data));
    engine::log("ReportLevelIfHave: " + ServerUrls::forLog(url));
    engine::log("BookingController.ReportLevelIfHave " + std::to_string(data.id));
    const engine::HttpResult result = co_await engine::httpGet(url);
    // Failure is the default: an exit below that sets no other delay waits twice as long as last
    // time, and the row stays queued.
    finish.delay = backedOff(_syncCdMsDelayLevels);
    if (result.isTransportFailure()) {
        engine::log("BookingController.ReportLevelIfHave Web Error: " + result.error);
        co_return;
    }
    engine::log("BookingController.ReportLevelIfHave Received: " +
                ServerReply::trimmed(result.body));
    if (CredentialRefusal::read(result.status, result.body)) {
        if (mayResend(sentGeneration)) {
            // The short wait also replaces the back-off, so a later failure doubles from 500 ms.
            finish.delay = CREDENTIAL_RETRY_MS;
        } else {
            engine::log(
                "BookingController.ReportLevelIfHave credential refused: rows wait for "
                "the next run");
            _parkedLevels = true;
        }
        co_return;
    }
    const auto serverId = ReportReply::acceptedId(result.body);
    if (!serverId) {
        engine::log("BookingController.ReportLevelIfHave Error: no id_in_server");
        co_return;
    }
    noteAccepted();
    // The server's id is stored under the local row id before DeleteUploaded runs, so the clean-up
    // can count this row as confirmed.
    DataLevelsTry::getInstance().UpdateServerId(data.id, *serverId);
    DataLevelsTry::getInstance().DeleteUploaded();
    // Success resets the back-off: after a wait of 16000 ms the next row goes 1000 ms later.
    finish.delay = LEVEL_NEXT_MS;
}

engine::Task BookingController::ReportBookingIfHave(DataBookingItem data) {
    struct Finish {
        BookingController& self;
        int delay;
        ~Finish() {
            self._syncCdMsDelayBookings = delay;
            self._syncCdMsBookings = delay;
            self._syncingBookings = false;
        }
    } finish{*this, backedOff(_syncCdMsDelayBookings)};
    const int sentGeneration = SessionCredential::generation();
    // The credential proves the player's own uid; a row of an earlier uid (before a recovery)
    // goes with its device id as the proof, as before credentials.
    const std::string plain = ServerUrls::reportBooking(data);
    // With the player at uid 9, a row stored under uid 7 takes the plain URL.
    const std::string url =
        data.uid == DataPlayer::getInstance().Uid() ? ServerUrls::withCredential(plain) : plain;
    engine::log("ReportBookingIfHave: " + ServerUrls::forLog(url));
    engine::log("BookingController.ReportBookingIfHave " + std::to_string(data.id));
    const engine::HttpResult result = co_await engine::httpGet(url);
    finish.delay = backedOff(_syncCdMsDelayBookings);
    if (result.isTransportFailure()) {
        engine::log("BookingController.ReportBookingIfHave Web Error: " + result.error);
        co_return;
    }
    engine::log("BookingController.ReportBookingIfHave Received: " +
                ServerReply::trimmed(result.body));
    if (CredentialRefusal::read(result.status, result.body)) {
        if (mayResend(sentGeneration)) {
            finish.delay = CREDENTIAL_RETRY_MS;
        } else {
            engine::log(
                "BookingController.ReportBookingIfHave credential refused: rows wait "
                "for the next run");
            // Parks bookings only; the level channel stops on its own refusal.
            _parkedBookings = true;
        }
        co_return;
    }
    const auto serverId = ReportReply::acceptedId(result.body);
    if (!serverId) {
        engine::log("BookingController.ReportBookingIfHave Error: no id_in_server");
        co_return;
    }
    noteAccepted();
    DataBooking::getInstance().UpdateServerId(data.id, *serverId);
    DataBooking::getInstance().DeleteUploaded();
    // An empty queue after this doubles from 3000, so the next check comes 6000 ms later.
    finish.delay = BOOKING_NEXT_MS;
}

}  // namespace quarzo
