/*
 * Checks the options, lets a ProfileDirector work through the profile panel frame by frame, and
 * reports the outcome. On success the name and avatar come from the player table in the database
 * and the refusal text from the director, joined in one JSON line; a run that fails or runs out of
 * time prints its reason instead.
 */
#include "demo/ProfileAutoplay.h"

#include <nlohmann/json.hpp>

#include <iostream>

#include "data/DBController.h"
#include "data/DataPlayer.h"
#include "data/SqliteConnection.h"
#include "demo/ProfileDirector.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "scenes/PersistentSingletons.h"
#include "scenes/SceneList.h"

namespace quarzo {

namespace {

// Game time within which the run must have the server's answer to its snapshot.
constexpr double kGameSecondsLimit = 60;

// The run's one line of output is the reason: standard error is the log's.
int stop(const std::string& reason) {
    engine::log("Profile autoplay stopped: " + reason);
    std::cout << "profile autoplay: " << reason << std::endl;
    return 1;
}

// The stored player row as the database holds it, not as memory remembers it.
std::string storedText(const char* key) {
    // A name without a row gives an empty string, not an error.
    SqliteStatement row =
        DBController::connection().prepare("SELECT str FROM t_player WHERE name = ?");
    row.bind(1, key);
    return row.step() ? row.getText(0) : std::string();
}

// Like storedText() for the number column, with 0 when there is no row.
std::int64_t storedValue(const char* key) {
    SqliteStatement row =
        DBController::connection().prepare("SELECT val FROM t_player WHERE name = ?");
    row.bind(1, key);
    return row.step() ? row.getInt64(0) : 0;
}

}  // namespace

int runProfileAutoplay(engine::Engine& engine, const ProfileAutoplayOptions& options) {
    // Checked before anything is created, so a call without usable options loads no scene.
    if (options.nickname.empty() || options.avatar <= 0) {
        std::cout << "profile autoplay: --nickname NAME and --avatar N are needed" << std::endl;
        return 2;
    }
    ensurePersistentSingletons();
    auto& director = engine::GameObject::create("ProfileDirector").addComponent<ProfileDirector>();
    director.nickname = options.nickname;
    director.avatar = options.avatar;
    if (!engine.scenes().loadNow(kBootScene))
        return 2;
    const long long frameLimit = options.frameLimit;
    while (!director.done() && !director.failed() && !engine.quitRequested() &&
           engine.time().unscaledTime < kGameSecondsLimit &&
           (frameLimit < 0 || engine.time().frameCount < frameLimit))
        engine.frame();
    if (frameLimit >= 0 && engine.time().frameCount >= frameLimit && !director.done())
        return 0;
    // A director that is still waiting names what it waits for, which reads, for example, "no
    // login with the game server within 60 s of game time".
    if (!director.done())
        return stop(director.failed() ? director.reason()
                                      : director.reason() + " within 60 s of game time");

    nlohmann::ordered_json line;
    line["mode"] = "profile";
    line["uname"] = storedText(DataPlayer::COL_UNAME);
    line["avatar"] = storedValue(DataPlayer::COL_AVATAR);
    line["refused"] = director.refused();
    // An indent of -1 keeps the JSON on one line. The replace handler puts a replacement character
    // where the text is not valid UTF-8; the default handler would throw there.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::cout << text << std::endl;
    engine::logf("Profile autoplay {} in {} frames ({:.1f} s of game time)", text,
                 engine.time().frameCount, engine.time().unscaledTime);
    return 0;
}

}  // namespace quarzo
