#pragma once
#include <string>

#include "common/DateTime.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace quarzo {

// Opens the local store on its first frame (tables, then the player record, cosmetics and
// achievements) and keeps the player's identity and profile in step with the game server:
// login, user query, profile snapshot, and an optional booking poll. A persistent singleton.
class ProfileController : public engine::Component {
  public:
    static constexpr int LOGIN_RETRY_SECONDS = 10;
    // After a reply that is not a usable login (a proxy's error page, not JSON).
    static constexpr int LOGIN_UNUSABLE_RETRY_SECONDS = 60;
    static constexpr int QUERY_USER_RETRY_SECONDS = 10;
    static constexpr int SNAPSHOT_RETRY_SECONDS = 60;
    static constexpr int BOOKING_RETRY_SECONDS = 60;
    static constexpr int BOOKING_POLL_SECONDS = 120;
    static constexpr double SNAPSHOT_MIN_HOURS = 12.0;
    // Logins in a row that a refused session credential may start before a write is accepted
    // again; past it, writes wait for the next run instead of asking for ever.
    static constexpr int MAX_CREDENTIAL_RENEWALS = 3;

    static ProfileController* instance;

    void awake() override;
    void start() override;
    void onDestroy() override;

    [[nodiscard]] engine::Task Login();
    [[nodiscard]] engine::Task QueryUser();
    [[nodiscard]] engine::Task Snapshot();
    [[nodiscard]] engine::Task UploadBooking();
    void LoginAfter(int delaySeconds);
    void QueryUserAfter(int delaySeconds);
    void SnapshotAfter(int delaySeconds);
    void UploadBookingAfter(int delaySeconds);
    void DoSnapshot();
    void DoSnapshotIfNeed();

    // How the newest snapshot that got a reply ended. The game does not act on it; a run that
    // drives the screens waits on it to know its change reached the server.
    struct SnapshotReply {
        int serial = 0;       // which snapshot: 1 for the first started in this run
        bool stored = false;  // HTTP 200 with "ret" 0
        std::string body;     // trimmed
    };
    int snapshotsStarted() const { return snapshotsStarted_; }
    const SnapshotReply& lastSnapshotReply() const { return lastSnapshotReply_; }

    // A write was refused for the credential it carried (of SessionCredential::generation()
    // `sentGeneration`). True when the write may be sent again: a newer credential is held
    // already, or a new login is under way (isRenewingCredential()). False before the first
    // login gave a uid, and past MAX_CREDENTIAL_RENEWALS: the write waits for the next run.
    bool RenewCredential(int sentGeneration);
    bool isRenewingCredential() const { return renewing_; }
    // A write was accepted: refusals start counting afresh.
    void CredentialAccepted() { credentialRenewals_ = 0; }
    int credentialRenewals() const { return credentialRenewals_; }

    // Account recovery, from the profile panel. The code is shown once and kept in memory only.
    enum class RecoveryStatus { Idle, Waiting, CodeShown, Recovered, Refused, Failed };
    [[nodiscard]] engine::Task RequestRecoveryCode();
    // Takes over the account of `code` on this device: its uid, credential and wallet.
    [[nodiscard]] engine::Task Recover(std::string code);
    RecoveryStatus recoveryStatus() const { return recoveryStatus_; }
    const std::string& recoveryCode() const { return recoveryCode_; }
    // The panel closed: the code was shown once and is gone; an ended request's note too.
    void forgetRecoveryCode() {
        recoveryCode_.clear();
        if (recoveryStatus_ != RecoveryStatus::Waiting)
            recoveryStatus_ = RecoveryStatus::Idle;
    }

    bool isLoggedIn() const { return loggedIn; }
    bool isUserInited() const { return userInited; }
    const DateTime& getSnapshotTime() const { return snapshotTime; }

  private:
    // Waits `delaySeconds` of scaled time (none when 0 or less), then starts the task `make`.
    engine::Task after(int delaySeconds, engine::Task (ProfileController::*make)());

    // The login of RenewCredential: only the identity and the credential are taken.
    [[nodiscard]] engine::Task Renew();
    void adoptRecoveredProfile(const struct RecoverReply& reply);

    bool renewing_ = false;
    int credentialRenewals_ = 0;
    RecoveryStatus recoveryStatus_ = RecoveryStatus::Idle;
    std::string recoveryCode_;
    bool loggedIn = false;
    bool userInited = false;
    DateTime snapshotTime;
    int snapshotsStarted_ = 0;
    SnapshotReply lastSnapshotReply_;
};

}  // namespace quarzo
