#pragma once
#include <optional>
#include <string>

#include "common/SingleMode.h"
#include "engine/core/Component.h"
#include "engine/platform/AnalyticsSink.h"

namespace quarzo {

// Every analytics event of the game passes through here: one operation, one custom event.
// A persistent singleton: the first instance survives scene loads, a later one destroys its
// own object.
class EventController : public engine::Component {
  public:
    static constexpr int LEVEL_CODE_ARCADE = levelCode(SingleMode::ARCADE);
    static constexpr int LEVEL_CODE_TIME = levelCode(SingleMode::TIME);
    static constexpr int LEVEL_CODE_DISTANCE = levelCode(SingleMode::DISTANCE);
    static constexpr int LEVEL_CODE_PERI = levelCode(SingleMode::PERIMETER);
    static constexpr int LEVEL_CODE_DUNK = levelCode(SingleMode::DUNK);
    static constexpr int LEVEL_CODE_3PTR = levelCode(SingleMode::THREE_POINTER);

    static EventController* instance;

    void awake() override;
    void onDestroy() override;

    static std::string levelCodeToName(int levelCode);

    void loginFail(const std::string& type);
    void levelStart(int levelCode);
    void levelEnd(int levelCode);
    void levelRevive(int level, int cnt);
    void adInterLevelEnd(int level, int res);
    // Changes the caller's dictionary for names other than "levels", "main" and "shop".
    void openUI(const std::string& ui, std::optional<engine::AnalyticsDictionary>& param);
    void openIAP(const std::string& from);
    void openGetBoosterPanel(int id);
    void adFailToLoad(const std::string& name, int cnt);
    void rewardAdTouch(const std::string& name);
    void rewardAdCantWatch(const std::string& name);
    void rewardAdComplete(const std::string& name);
    void bannerAd(const std::string& name);
    void popLuckShot();
    void luckShotCorrection();
    void updateRemind(const std::string& name, const std::string& version);
    void ReturnViaNoti(const std::string& title);

  private:
    void send(const std::string& name, std::optional<engine::AnalyticsDictionary> params);
    void sendName(const std::string& event, const std::string& name);
};

}  // namespace quarzo
