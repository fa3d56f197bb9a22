// Messages of the native host to the social bridge, delivered as the host sends them: through
// the engine's host bridge at a frame start to GameSDKManager. The input is the method name, a
// line "---", then the message text; a bare text goes to the friends-score message, the one
// with the most to read.
#include <cstdint>
#include <set>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/HostBridge.h"
#include "social/GameSDKManager.h"

using namespace quarzo;

namespace {

struct Bridge {
    Bridge() {
        engine::Log::setStderr(false);
        manager = &engine::GameObject::create("GameSDKManager").addComponent<GameSDKManager>();
        frame();
    }
    void frame() {
        engine.manualClock()->advance(1.0 / 60.0);
        engine.frame();
    }
    engine::Engine engine;
    GameSDKManager* manager = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Bridge bridge;
    const auto split = fuzz::parts(fuzz::bytes(data, size), 2);
    std::string method(split[0]);
    std::string text(split[1]);
    if (split[1].empty() && !split[0].empty()) {
        method = "OnMessageFacebookGetScore";
        text = std::string(split[0]);
    }
    engine::HostBridge::of(bridge.engine).sendMessage(GameSDKManager::RECEIVER_NAME, method, text);
    bridge.frame();

    GameSDKManager& manager = *bridge.manager;
    fuzz::check(GameSDKManager::s_instance == &manager, "the bridge lost its instance");
    if (method == "OnMessageFacebookLogin")
        fuzz::check(manager.isFacebookLogin == (text == "true"), "sign-in state not the message's");
    if (method == "OnMessageCheckVideo")
        fuzz::check(manager.hasVideo == (text == "true"), "video state not the message's");
    // The friends-ranking panel sorts this list with UserComparer, which must be a strict weak
    // order on whatever scores arrived.
    const auto& list = manager.facebookRankList;
    for (std::size_t i = 0; i < list.size() && i < 64; ++i) {
        fuzz::check(!UserComparer()(list[i], list[i]), "a friend ranks before itself");
        for (std::size_t j = 0; j < list.size() && j < 64; ++j)
            fuzz::check(!(UserComparer()(list[i], list[j]) && UserComparer()(list[j], list[i])),
                        "two friends each rank before the other");
    }
    return 0;
}
