/*
 * Passes static calls out to the native host and routes the host's text messages back into the
 * state of the single instance. Friends' scores take two rounds: the score answer refills the list
 * and requests each friend's user info, and each of those answers then adds a picture URL to the
 * entry with the same id. Outgoing calls need a host and a current engine but no instance, while
 * the queries read the instance and fall back to false or null without one.
 */
#include "social/GameSDKManager.h"

#include <nlohmann/json.hpp>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace quarzo {

GameSDKManager* GameSDKManager::s_instance = nullptr;
// Both hooks are static and onDestroy leaves them set, so whoever sets one must clear it before
// anything it captures goes away.
std::function<void()> GameSDKManager::onFacebookLogin;
std::function<void()> GameSDKManager::onExitWithoutHost;

namespace {

using Json = nlohmann::ordered_json;  // keeps members in document order: "root" is the first

// The first element of the parsed text: the first item of a top-level array, or the value of
// the first member of a top-level object. Null when the text does not parse or has none.
const Json* rootOf(const Json& doc) {
    // The result points into doc, so doc must outlive it. For {"root": {"data": []}} it is the
    // inner object that holds "data".
    if ((doc.is_array() || doc.is_object()) && !doc.empty())
        return &*doc.begin();
    return nullptr;
}

std::string textAt(const Json& object, const char* key) {
    if (!object.is_object())
        return {};
    auto it = object.find(key);
    // A missing key and a value of another type, such as a number, both give an empty string, so
    // callers need no checks of their own.
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

// Reads a whole number and limits it to the 32-bit range: 3000000000 becomes 2147483647 instead of
// wrapping to a negative score. A missing key, a fraction or a quoted number counts as 0.
std::int32_t scoreAt(const Json& object, const char* key) {
    if (!object.is_object())
        return 0;
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer())
        return 0;
    const long long value = it->get<long long>();
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Returns a reference into object or to fallback, so both must outlive the result. Handing back a
// null fallback lets lookups be chained: a missing level simply makes the next lookup fail too.
const Json& memberOr(const Json& object, const char* key, const Json& fallback) {
    if (!object.is_object())
        return fallback;
    auto it = object.find(key);
    return it != object.end() ? *it : fallback;
}

}  // namespace

void GameSDKManager::awake() {
    engine::GameObject::dontDestroyOnLoad(gameObject());
    // A second bridge, for example from loading its scene again, removes itself before it can
    // replace the first one's receiver.
    if (s_instance && s_instance != this) {
        engine::GameObject::destroy(&gameObject());
        return;
    }
    s_instance = this;
    engine::HostBridge::of(engine()).setReceiver(
        RECEIVER_NAME,
        [this](const std::string& method, const std::string& text) { receive(method, text); });
}

void GameSDKManager::onDestroy() {
    // A duplicate destroyed by awake also ends up here; without this test it would unregister the
    // surviving bridge.
    if (s_instance != this)
        return;
    s_instance = nullptr;
    // The receiver's lambda holds this object's raw pointer, so it must not stay registered after
    // the object is gone.
    engine::HostBridge::of(engine()).removeReceiver(RECEIVER_NAME);
}

// Method names are matched exactly, including case; an unknown one is logged and otherwise
// ignored.
void GameSDKManager::receive(const std::string& method, const std::string& text) {
    if (method == "OnMessageFacebookLogin")
        OnMessageFacebookLogin(text);
    else if (method == "OnMessageCheckVideo")
        OnMessageCheckVideo(text);
    else if (method == "OnMessageFacebookGetScore")
        OnMessageFacebookGetScore(text);
    else if (method == "OnMessageFacebookGetUserInfo")
        OnMessageFacebookGetUserInfo(text);
    else
        engine::logf("GameSDKManager: unknown host message {}", method);
}

void GameSDKManager::callHost(const std::string& method,
                              const std::vector<engine::HostBridge::Argument>& args) {
    if (!HasHost())
        return;
    if (engine::Engine* e = engine::Engine::currentOrNull())
        engine::HostBridge::of(*e).call(ANDROID_CLASS, method, args);
}

bool GameSDKManager::HasHost() {
    engine::Engine* e = engine::Engine::currentOrNull();
    // Before an engine exists there is no bridge object to ask, so the static check answers
    // instead.
    return e ? engine::HostBridge::of(*e).hasHost() : engine::HostBridge::hostAvailable();
}

void GameSDKManager::ExitGame() {
    // The hook stands in only when there is no host; with a host the request goes out even if the
    // hook is set.
    if (!HasHost() && onExitWithoutHost) {
        onExitWithoutHost();
        return;
    }
    callHost("exitGame");
}
void GameSDKManager::GoogleLogin() {
    callHost("googleLogin");
}
void GameSDKManager::GoogleLike() {
    callHost("googleLike");
}
void GameSDKManager::GoogleShare() {
    callHost("googleShare");
}
void GameSDKManager::GoogleLB() {
    callHost("googleLB");
}
void GameSDKManager::googleUploadLB(std::int32_t data, std::int32_t index) {
    callHost("googleUploadLB", {data, index});
}
void GameSDKManager::FacebookLogin() {
    callHost("facebookLogin");
}
void GameSDKManager::FacebookShare() {
    callHost("facebookShare");
}
void GameSDKManager::FacebookUpload(std::int32_t data) {
    callHost("facebookUpload", {data});
}
void GameSDKManager::FacebookInvite() {
    callHost("facebookInvite");
}
void GameSDKManager::FacebookGetFriendsScore() {
    callHost("facebookGetScore");
}
void GameSDKManager::FacebookGetUserInfo(const std::string& id) {
    callHost("facebookGetUserInfo", {id});
}
void GameSDKManager::FacebookLike() {
    callHost("facebookLike");
}
void GameSDKManager::ShowMore() {
    callHost("showMore");
}
void GameSDKManager::ShowNativeAds(int, int) {}
void GameSDKManager::HideNativeAds() {}

void GameSDKManager::OnMessageFacebookLogin(const std::string& str) {
    engine::log("GameSDKManager.OnMessageFacebookLogin " + str);
    // Only the exact text "true" counts as signed in; anything else also resets an earlier
    // sign-in. The flag is set before the hook runs, so GetFacebookLoginStatus already gives the
    // new answer inside it.
    isFacebookLogin = str == "true";
    if (isFacebookLogin && onFacebookLogin)
        onFacebookLogin();
}

void GameSDKManager::OnMessageCheckVideo(const std::string& msg) {
    engine::log("GameSDKManager.OnMessageCheckVideo " + msg);
    hasVideo = msg == "true";
}

void GameSDKManager::OnMessageFacebookGetScore(const std::string& str) {
    engine::log("GameSDKManager.OnMessageFacebookGetScore " + str);
    // Cleared before parsing, so a malformed or empty answer leaves an empty list rather than old
    // scores.
    facebookRankList.clear();
    // The false turns exceptions off: bad text gives a discarded value, which is tested on the
    // next line.
    const Json doc = Json::parse(str, nullptr, false);
    const Json* root = doc.is_discarded() ? nullptr : rootOf(doc);
    if (!root)
        return;
    // Must stay a named local, because the references memberOr returns may refer to it throughout
    // the function.
    const Json none;
    const Json& data = memberOr(*root, "data", none);
    if (!data.is_array())
        return;
    for (const Json& element : data) {
        // The name and id sit in the nested "user" object, while the score is read from the
        // element itself.
        const Json& user = memberOr(element, "user", none);
        FacebookUserInfo info;
        info.id = textAt(user, "id");
        info.name = textAt(user, "name");
        info.score = scoreAt(element, "score");
        facebookRankList.push_back(std::move(info));
    }
    // Copy the ids: a host answering at once could change the list under the loop.
    std::vector<std::string> ids;
    for (const FacebookUserInfo& info : facebookRankList)
        ids.push_back(info.id);
    for (const std::string& id : ids)
        FacebookGetUserInfo(id);
}

void GameSDKManager::OnMessageFacebookGetUserInfo(const std::string& str) {
    engine::log("GameSDKManager.OnMessageFacebookGetUserInfo " + str);
    const Json doc = Json::parse(str, nullptr, false);
    const Json* root = doc.is_discarded() ? nullptr : rootOf(doc);
    if (!root)
        return;
    const Json none;
    const std::string id = textAt(*root, "id");
    const std::string url = textAt(memberOr(memberOr(*root, "picture", none), "data", none), "url");
    // Matches by id and not by position, because the ranking panel may have sorted the list since
    // the request went out. An id that is no longer listed is ignored.
    for (FacebookUserInfo& info : facebookRankList)
        if (info.id == id) {
            info.imageSource = url;
            return;
        }
}

bool GameSDKManager::GetFacebookLoginStatus() {
    return s_instance && s_instance->isFacebookLogin;
}
bool GameSDKManager::GetGoogleLoginStatus() {
    return s_instance && s_instance->isGoogleLogin;
}
bool GameSDKManager::HasVideo() {
    return s_instance && s_instance->hasVideo;
}
// Hands out the live vector, so a caller's sorting changes the bridge's own order. The next score
// message replaces the elements, so don't keep references to them.
std::vector<FacebookUserInfo>* GameSDKManager::GetFacebookRankList() {
    return s_instance ? &s_instance->facebookRankList : nullptr;
}

}  // namespace quarzo
