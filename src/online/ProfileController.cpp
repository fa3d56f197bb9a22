/*
 * Logs the device in, keeps the session credential current and exchanges the player's profile with
 * the server. start() fills the local store and runs Login(), which on success stores the identity
 * and starts QueryUser() and Snapshot(). Requests are coroutines, and several schedule themselves
 * again through after() when the network fails. Callers whose credential was refused go through
 * RenewCredential(), which lets one Renew() run at a time, and hold their resend until `renewing_`
 * drops. Recover() switches the device to another uid and takes over its profile.
 */
#include "online/ProfileController.h"

#include <algorithm>
#include <climits>

#include "common/LocalClock.h"
#include "data/DBController.h"
#include "data/DataAchieve.h"
#include "data/DataBooking.h"
#include "data/DataDress.h"
#include "data/DataPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/HttpClient.h"
#include "online/EventController.h"
#include "online/ServerReplies.h"
#include "online/ServerReply.h"
#include "online/ServerUrls.h"
#include "online/SessionCredential.h"

namespace quarzo {

ProfileController* ProfileController::instance = nullptr;

namespace {

// The event is dropped when no EventController exists.
void sendLoginFail(const std::string& type) {
    if (EventController::instance)
        EventController::instance->loginFail(type);
}

}  // namespace

void ProfileController::awake() {
    // Only the first instance stamps the time, so DoSnapshotIfNeed() measures from launch until a
    // snapshot has been started.
    if (!instance)
        snapshotTime = LocalClock::now();
    if (instance && instance != this) {
        engine::GameObject::destroy(&gameObject());
        return;
    }
    instance = this;
    engine::GameObject::dontDestroyOnLoad(gameObject());
}

void ProfileController::onDestroy() {
    if (instance == this)
        instance = nullptr;
}

void ProfileController::start() {
    // Returning here skips the login as well, so without a database this method starts no traffic
    // with the server.
    if (!DBController::instance || !DBController::instance->dbcon) {
        engine::log("ProfileController.start: the database is not open; the store stays closed");
        return;
    }
    // The tables must exist before the data classes load from them, and Login() needs the uid that
    // DataPlayer has loaded.
    DBController::instance->initTables();
    DataPlayer::getInstance().initData();
    DataDress::getInstance().initData();
    DataAchieve::getInstance().initData();
    startTask(Login());
}

// `make` is called only after the wait, so the request is built from the values of that moment.
// The new task is started and not awaited, which lets this wrapper end and keeps repeated retries
// from nesting. A delay of zero or less starts it at once.
engine::Task ProfileController::after(int delaySeconds, engine::Task (ProfileController::*make)()) {
    if (delaySeconds > 0)
        co_await engine::waitSeconds(delaySeconds);
    startTask((this->*make)());
}

void ProfileController::LoginAfter(int delaySeconds) {
    startTask(after(delaySeconds, &ProfileController::Login));
}

void ProfileController::QueryUserAfter(int delaySeconds) {
    startTask(after(delaySeconds, &ProfileController::QueryUser));
}

void ProfileController::SnapshotAfter(int delaySeconds) {
    startTask(after(delaySeconds, &ProfileController::Snapshot));
}

void ProfileController::UploadBookingAfter(int delaySeconds) {
    startTask(after(delaySeconds, &ProfileController::UploadBooking));
}

void ProfileController::DoSnapshot() {
    startTask(Snapshot());
}

void ProfileController::DoSnapshotIfNeed() {
    // Counted from the start of the last snapshot, whether or not it succeeded.
    if ((LocalClock::now() - snapshotTime).totalHours() >= SNAPSHOT_MIN_HOURS)
        startTask(Snapshot());
}

engine::Task ProfileController::Login() {
    DataPlayer& player = DataPlayer::getInstance();
    // The stored uid asks for the same player again; without one the server makes a new player.
    const std::string url =
        ServerUrls::login(player.Uid(), engine::DeviceInfo::appVersion(),
                          engine::DeviceInfo::uniqueIdentifier(), engine::DeviceInfo::model(),
                          engine::DeviceInfo::screenWidth(), engine::DeviceInfo::screenHeight());
    engine::log("ProfileController.Login : " + ServerUrls::forLog(url));
    const engine::HttpResult result = co_await engine::httpGet(url);
    if (result.isTransportFailure()) {
        engine::log("ProfileController.Login Web Error: " + result.error);
        LoginAfter(LOGIN_RETRY_SECONDS);
        co_return;
    }
    engine::log("ProfileController.Login Received: " + ServerReply::forLog(result.body));
    const LoginReply reply = LoginReply::read(result.body);
    if (!reply.usable) {
        // Typically a gateway's error page: try again later rather than stay anonymous all run.
        sendLoginFail("login");
        // Unlike a network failure, this case is also reported as a "login_fail" event, and it has
        // a delay of its own.
        LoginAfter(LOGIN_UNUSABLE_RETRY_SECONDS);
        co_return;
    }
    // A readable refusal is final for this task: no retry is scheduled and the stored identity
    // stays as it was.
    if (!reply.accepted)
        co_return;
    loggedIn = true;
    // Credential, uid and device id are stored before the tasks below start, because QueryUser()
    // and Snapshot() build their requests from them.
    SessionCredential::set(reply.credential);
    player.setUid(reply.uid);
    player.setDeviceId(reply.deviceId);
    // The optional settings overwrite the player's values only when the reply carries them.
    if (reply.latestVersion)
        player.lastestVersion = *reply.latestVersion;
    if (reply.forceUpdate)
        player.isForceUpdate = *reply.forceUpdate;
    if (reply.showRank)
        player.isShowRank = *reply.showRank;
    if (reply.pushLuckyShot)
        player.isPushLuckyShot = *reply.pushLuckyShot;
    if (reply.pushPyramid)
        player.isPushPyramid = *reply.pushPyramid;
    startTask(QueryUser());
    startTask(Snapshot());
    // Booking rows are uploaded under the uid stored in them, so the ledger is told the identity
    // this login settled on.
    DataBooking::getInstance().UpdateUidAndDeviceId(player.Uid(), player.DeviceId());
}

engine::Task ProfileController::QueryUser() {
    DataPlayer& player = DataPlayer::getInstance();
    const std::string url = ServerUrls::queryUser(player.Uid());
    engine::log("ProfileController.QueryUser : " + url);
    const engine::HttpResult result = co_await engine::httpGet(url);
    if (result.isTransportFailure()) {
        engine::log("ProfileController.QueryUser Web Error: " + result.error);
        QueryUserAfter(QUERY_USER_RETRY_SECONDS);
        co_return;
    }
    engine::log("ProfileController.QueryUser Received: " + ServerReply::trimmed(result.body));
    const std::optional<QueryUserReply> reply = QueryUserReply::read(result.body);
    // An unreadable reply is reported but not retried, and the player's lucky-shot values stay as
    // they were.
    if (!reply) {
        engine::log("ProfileController.QueryUser loginFail");
        sendLoginFail("queryuser");
        co_return;
    }
    player.luckyShotTime = reply->luckyShotTime;
    player.luckyShotFailDays = reply->luckyShotFailDays;
    // Raised only once both values above come from the server.
    userInited = true;
}

engine::Task ProfileController::Snapshot() {
    // Stamped at the start, so DoSnapshotIfNeed() does not add another snapshot while this one is
    // waiting or being retried.
    snapshotTime = LocalClock::now();
    // Several snapshots can be in flight together; the serial records the order in which they were
    // started.
    const int serial = ++snapshotsStarted_;
    DataPlayer& player = DataPlayer::getInstance();
    const std::int64_t uid = player.Uid();
    // The form holds the profile as it is before the request is suspended. A retry calls
    // Snapshot() afresh and so sends the values of that later time.
    const engine::HttpForm form{
        {"gem", std::to_string(player.getNumGem())},
        {"charge_gem", std::to_string(player.getChargeGem())},
        {"coin", std::to_string(player.getNumCoin())},
        {"uname", player.Uname()},
        {"avatar", std::to_string(player.Avatar())},
        {"dress", DataDress::getInstance().ToJsonStr()},
    };
    // Taken together with the credential used in the URL below; after the wait, generation() may
    // already describe a newer one.
    const int sentGeneration = SessionCredential::generation();
    const engine::HttpResult result =
        co_await engine::httpPostForm(ServerUrls::withCredential(ServerUrls::snapshot(uid)), form);
    if (result.isTransportFailure()) {
        engine::log("ProfileController.Snapshot Web Error: " + result.error);
        SnapshotAfter(SNAPSHOT_RETRY_SECONDS);
        co_return;
    }
    const std::string body = ServerReply::trimmed(result.body);
    engine::log("ProfileController.Snapshot Received: " + body);
    // RenewCredential() is asked only after a refusal. If it returns false, the reply falls
    // through and is recorded like any other answer.
    if (CredentialRefusal::read(result.status, body) && RenewCredential(sentGeneration)) {
        engine::log("ProfileController.Snapshot credential refused: sent again after a login");
        // Waits for the end of the renewal, not its success. The new snapshot uses whatever
        // credential is then held, and the rounds stop when RenewCredential() returns false.
        co_await engine::waitUntil([this] { return !renewing_; });
        startTask(Snapshot());
        co_return;
    }
    // Both signs are needed: HTTP status 200 and "ret" equal to 0. A missing "ret" counts as -1,
    // so it is not taken as stored.
    const bool stored =
        result.status == 200 && ServerReply::parse(body).int64("ret").value_or(-1) == 0;
    if (stored)
        CredentialAccepted();
    // An older snapshot answered late carries an older profile: it does not replace a newer one.
    if (serial > lastSnapshotReply_.serial)
        lastSnapshotReply_ = SnapshotReply{serial, stored, body};
}

engine::Task ProfileController::UploadBooking() {
    const engine::HttpResult result =
        co_await engine::httpGet(ServerUrls::booking(DataPlayer::getInstance().Uid()));
    if (result.isTransportFailure()) {
        engine::log("ProfileController.UploadBooking Web Error: " + result.error);
        UploadBookingAfter(BOOKING_RETRY_SECONDS);
        co_return;
    }
    engine::log("ProfileController.UploadBooking Received: " + ServerReply::trimmed(result.body));
    // Polls for as long as the component runs: any answer, whatever it says, schedules the next
    // request.
    UploadBookingAfter(BOOKING_POLL_SECONDS);
}

// True means the caller may send again once `renewing_` is down; false means it should stop.
// `sentGeneration` is the generation the refused request was sent with.
bool ProfileController::RenewCredential(int sentGeneration) {
    // Without a uid a login would make a new player: the first login gives the credential.
    if (DataPlayer::getInstance().Uid() <= 0)
        return false;
    // One login serves all the requests refused together. If two were sent under generation 3 and
    // the first refusal has already led to generation 4, the second gets true without another
    // login.
    if (renewing_ || SessionCredential::generation() != sentGeneration)
        return true;
    // Bounds the login rounds when the server keeps refusing the credentials it gives out.
    if (credentialRenewals_ >= MAX_CREDENTIAL_RENEWALS) {
        engine::log(
            "ProfileController.RenewCredential still refused: writes wait for the next run");
        return false;
    }
    // The count and the flag change before the task starts, so a refusal arriving during the login
    // joins it, and a Renew() that ends at once is not left marked as running.
    ++credentialRenewals_;
    renewing_ = true;
    startTask(Renew());
    return true;
}

engine::Task ProfileController::Renew() {
    struct Done {
        bool& flag;
        // Clears the flag on each way out, failures included; snapshots, recovery requests and
        // both upload channels wait on it.
        ~Done() { flag = false; }
    } done{renewing_};
    DataPlayer& player = DataPlayer::getInstance();
    // The same request as Login(), but only the credential and device id are taken from the reply.
    // No settings change and no follow-up tasks start, so a snapshot waiting on this renewal is
    // not doubled.
    const std::string url =
        ServerUrls::login(player.Uid(), engine::DeviceInfo::appVersion(),
                          engine::DeviceInfo::uniqueIdentifier(), engine::DeviceInfo::model(),
                          engine::DeviceInfo::screenWidth(), engine::DeviceInfo::screenHeight());
    engine::log("ProfileController.Renew : " + ServerUrls::forLog(url));
    const engine::HttpResult result = co_await engine::httpGet(url);
    // The old credential stays in place, so a resend may be refused again and use up another
    // renewal.
    if (result.isTransportFailure()) {
        engine::log("ProfileController.Renew Web Error: " + result.error);
        co_return;
    }
    const LoginReply reply = LoginReply::read(result.body);
    // A reply naming a different uid counts as a refusal: with uid 12 stored, an answer for 40
    // must not switch the player in the middle of a game.
    if (!reply.usable || !reply.accepted || reply.uid != player.Uid()) {
        // The uid is no longer this device's (recovered elsewhere): writes go without proof.
        engine::log("ProfileController.Renew refused");
        SessionCredential::clear();
        co_return;
    }
    engine::log("ProfileController.Renew new credential");
    // Both values are stored before `done` lowers the flag, so waiting requests resume with the
    // new credential.
    SessionCredential::set(reply.credential);
    player.setDeviceId(reply.deviceId);
}

engine::Task ProfileController::RequestRecoveryCode() {
    // Set before the first wait, so a code from an earlier request is not shown while this one is
    // running.
    recoveryStatus_ = RecoveryStatus::Waiting;
    recoveryCode_.clear();
    // Goes round again only after a credential renewal. The generation and the URL are read anew
    // each time, so the repeat does not go out with the refused credential.
    for (;;) {
        const int sentGeneration = SessionCredential::generation();
        const std::string url = ServerUrls::recoveryCode(DataPlayer::getInstance().Uid());
        engine::log("ProfileController.RequestRecoveryCode : " + ServerUrls::forLog(url));
        const engine::HttpResult result = co_await engine::httpGet(url);
        if (result.isTransportFailure()) {
            engine::log("ProfileController.RequestRecoveryCode Web Error: " + result.error);
            recoveryStatus_ = RecoveryStatus::Failed;
            co_return;
        }
        // When no renewal is allowed, the refused reply is handled below as one without a code and
        // ends in Failed.
        if (CredentialRefusal::read(result.status, result.body) &&
            RenewCredential(sentGeneration)) {
            co_await engine::waitUntil([this] { return !renewing_; });
            continue;
        }
        // The reply holds the code: only whether it came is logged.
        if (auto code = RecoveryCodeReply::code(result.body)) {
            engine::log("ProfileController.RequestRecoveryCode Received a code");
            CredentialAccepted();
            // The code is in place before the status changes, so CodeShown implies that there is a
            // code to read.
            recoveryCode_ = std::move(*code);
            recoveryStatus_ = RecoveryStatus::CodeShown;
        } else {
            engine::log("ProfileController.RequestRecoveryCode Received: " +
                        ServerReply::forLog(result.body));
            recoveryStatus_ = RecoveryStatus::Failed;
        }
        co_return;
    }
}

// `code` is taken by value so that the coroutine owns its copy and does not depend on the caller's
// string staying alive.
engine::Task ProfileController::Recover(std::string code) {
    recoveryStatus_ = RecoveryStatus::Waiting;
    recoveryCode_.clear();
    DataPlayer& player = DataPlayer::getInstance();
    const std::string url =
        ServerUrls::recover(player.Uid(), code, engine::DeviceInfo::appVersion(),
                            engine::DeviceInfo::uniqueIdentifier(), engine::DeviceInfo::model(),
                            engine::DeviceInfo::screenWidth(), engine::DeviceInfo::screenHeight());
    engine::log("ProfileController.Recover : " + ServerUrls::forLog(url));
    const engine::HttpResult result = co_await engine::httpGet(url);
    if (result.isTransportFailure()) {
        engine::log("ProfileController.Recover Web Error: " + result.error);
        recoveryStatus_ = RecoveryStatus::Failed;
        co_return;
    }
    const std::optional<RecoverReply> reply = RecoverReply::read(result.body);
    // Refused means that an answer came but could not be used; Failed above means that no answer
    // came.
    if (!reply) {
        engine::log("ProfileController.Recover Received: " + ServerReply::forLog(result.body));
        recoveryStatus_ = RecoveryStatus::Refused;
        co_return;
    }
    // Only the uid is logged, as the reply also carries a credential.
    engine::log("ProfileController.Recover Received uid " + std::to_string(reply->uid));
    loggedIn = true;
    // The identity changes first, so the wallet corrections in adoptRecoveredProfile() are made
    // while the player already has the recovered uid.
    SessionCredential::set(reply->credential);
    player.setUid(reply->uid);
    player.setDeviceId(reply->deviceId);
    CredentialAccepted();
    adoptRecoveredProfile(*reply);
    DataBooking::getInstance().UpdateUidAndDeviceId(player.Uid(), player.DeviceId());
    // Announced only after the identity, profile and ledger have been updated; the lucky-shot
    // values follow from QueryUser().
    recoveryStatus_ = RecoveryStatus::Recovered;
    startTask(QueryUser());
}

void ProfileController::adoptRecoveredProfile(const RecoverReply& reply) {
    // Without a profile in the reply this device keeps its own wallet, name, avatar and dress.
    if (!reply.hasProfile)
        return;
    DataPlayer& player = DataPlayer::getInstance();
    // The wallet moves through the ledger, so the server sees where this device's balance
    // came from.
    auto delta = [](std::int64_t target, std::int64_t now) {
        // The subtraction is done in 64 bits and then limited to what an int can hold: a
        // difference of 3000000000 is booked as 2147483647.
        return static_cast<int>(std::clamp<std::int64_t>(target - now, INT32_MIN, INT32_MAX));
    };
    // With 500 coins in the reply and 120 here, 380 are added; with 80 in the reply, the entry is
    // -40. Equal balances make no entry.
    if (const int coins = delta(reply.coin, player.getNumCoin()); coins != 0)
        player.AddCoin(coins, BookingEventType::ACCOUNT_RECOVERY, "");
    if (const int gems = delta(reply.gem, player.getNumGem()); gems != 0)
        player.AddGem(gems, BookingEventType::ACCOUNT_RECOVERY, "");
    // An empty name leaves the local one in place, while the avatar below is replaced in either
    // case.
    if (!reply.uname.empty())
        player.setUname(reply.uname);
    player.setAvatar(reply.avatar);
    // Dress is only ever added: items already unlocked on this device are not taken away when the
    // recovered profile lacks them.
    for (const auto& [type, id] : reply.dress)
        DataDress::getInstance().Unlock(static_cast<DressType>(type), id);
}

}  // namespace quarzo
