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

    bool isLoggedIn() const { return loggedIn; }
    bool isUserInited() const { return userInited; }
    const DateTime& getSnapshotTime() const { return snapshotTime; }

  private:
    // Waits `delaySeconds` of scaled time (none when 0 or less), then starts the task `make`.
    engine::Task after(int delaySeconds, engine::Task (ProfileController::*make)());

    bool loggedIn = false;
    bool userInited = false;
    DateTime snapshotTime;
    int snapshotsStarted_ = 0;
    SnapshotReply lastSnapshotReply_;
};

}  // namespace quarzo
