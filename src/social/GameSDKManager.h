#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/HostBridge.h"
#include "social/FacebookUserInfo.h"

namespace quarzo {

// The game's only link to the app's native host part: asks the host to sign in, like, share,
// open the leaderboard, upload scores, fetch friends' scores and leave the app, and reads the
// host's answers. Without a host (every platform but the phone build) the outgoing calls do
// nothing. A persistent singleton; the operations reach it through s_instance.
class GameSDKManager : public engine::Component {
  public:
    static GameSDKManager* s_instance;
    // Shows the sign-in dialog once the host reports a sign-in; the start menu sets it while
    // it exists (the bridge sits below the screens and knows none of them).
    static std::function<void()> onFacebookLogin;
    // Answers "exitGame" where no native host is there to (a desktop build): the start menu sets
    // it to ask whether to quit.
    static std::function<void()> onExitWithoutHost;
    // The host activity class, and the name under which this object receives host messages.
    static constexpr const char* ANDROID_CLASS = "com.quarzo.game.MainActivity";
    static constexpr const char* RECEIVER_NAME = "GameSDKManager";

    std::vector<FacebookUserInfo> facebookRankList;
    bool isFacebookLogin = false;
    bool isGoogleLogin = false;
    bool hasVideo = false;

    std::string typeName() const override { return "GameSDKManager"; }
    void awake() override;
    void onDestroy() override;

    // Calls to the host.
    static void ExitGame();
    static void GoogleLogin();
    static void GoogleLike();
    static void GoogleShare();
    static void GoogleLB();
    static void googleUploadLB(std::int32_t data, std::int32_t index);
    static void FacebookLogin();
    static void FacebookShare();
    static void FacebookUpload(std::int32_t data);
    static void FacebookInvite();
    static void FacebookGetFriendsScore();
    static void FacebookGetUserInfo(const std::string& id);
    static void FacebookLike();
    static void ShowMore();
    // Part of the bridge for the settings panel; they take no action.
    static void ShowNativeAds(int width, int posY);
    static void HideNativeAds();

    // Messages from the host.
    void OnMessageFacebookLogin(const std::string& str);
    void OnMessageCheckVideo(const std::string& msg);
    void OnMessageFacebookGetScore(const std::string& str);
    void OnMessageFacebookGetUserInfo(const std::string& str);

    // Whether a host answers the calls (none on a desktop build, where the screens hide what
    // only a host can do: like, share, the friends).
    static bool HasHost();
    // Queries; false and empty without a bridge.
    static bool GetFacebookLoginStatus();
    static bool GetGoogleLoginStatus();
    static bool HasVideo();
    static std::vector<FacebookUserInfo>* GetFacebookRankList();

  private:
    static void callHost(const std::string& method,
                         const std::vector<engine::HostBridge::Argument>& args = {});
    void receive(const std::string& method, const std::string& text);
};

}  // namespace quarzo
