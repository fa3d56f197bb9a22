#pragma once
#include "common/DateTime.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace quarzo {

// Keeps the game server's wall clock: asks "/time" at creation and then every 30 s (15 s after
// a transport failure) and advances its copy by the real frame time in between, so a paused
// game does not hold the clock back. A persistent singleton.
class TimeManager : public engine::Component {
  public:
    static TimeManager* instance;

    void awake() override;
    void onDestroy() override;
    void update() override;

    // The server time, or 1970-01-01 00:00:00 before the first usable reply.
    DateTime getDateTime() const;
    bool isDateTimeInited() const { return dateTimeInited; }

    [[nodiscard]] engine::Task RequestTime();
    [[nodiscard]] engine::Task getTimeAfter(int delaySeconds);

    // The live instance's clock, or 1970-01-01 00:00:00 when there is none.
    static DateTime serverNow();

  private:
    bool dateTimeInited = false;
    DateTime dateTime;
    // Fraction of a 100 ns tick carried from frame to frame, so no frame time is lost.
    double carriedTicks = 0;
};

}  // namespace quarzo
