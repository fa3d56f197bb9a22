#pragma once
#include <cstdint>

#include "data/DataBookingItem.h"
#include "data/DataLevelTry.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace quarzo {

// Uploads, one row at a time, the finished game-session rows and the ledger rows that the
// server has not confirmed yet. Two independent channels, each with a count-down, a back-off
// that doubles up to 30 s while there is nothing to send or the server fails, and an in-flight
// flag. A persistent singleton.
class BookingController : public engine::Component {
  public:
    static constexpr int MAX_DELAY_MS = 30000;
    static constexpr int LEVEL_NEXT_MS = 1000;
    static constexpr int BOOKING_NEXT_MS = 3000;
    // After a write refused for its session credential, the row is sent again this soon once
    // the new login has answered.
    static constexpr int CREDENTIAL_RETRY_MS = 500;

    static BookingController* instance;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    bool TryReportLevel();
    bool TryReportBooking();
    [[nodiscard]] engine::Task ReportLevelIfHave(std::int64_t uid, DataLevelTry data);
    [[nodiscard]] engine::Task ReportBookingIfHave(DataBookingItem data);

    int _syncCdMsLevels = 1000;
    int _syncCdMsDelayLevels = 1000;
    int _syncCdMsBookings = 500;
    int _syncCdMsDelayBookings = 1000;
    bool _syncingLevels = false;
    bool _syncingBookings = false;
    // A channel whose credential stayed refused past the renewals the profile controller allows
    // sends nothing more this run; its rows stay queued for the next.
    bool _parkedLevels = false;
    bool _parkedBookings = false;

  private:
    struct Channel;
    static int backedOff(int delay);
};

}  // namespace quarzo
