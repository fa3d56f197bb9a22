#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"

namespace engine {

class Engine;

// Builds the content of a scene in the current engine.
using SceneBuilder = std::function<void(Engine&)>;

// Scenes known by name. Game files register theirs from static initialisers (SceneRegistrar).
class SceneRegistry {
  public:
    static SceneRegistry& global();
    void add(const std::string& name, SceneBuilder builder);
    const SceneBuilder* find(const std::string& name) const;
    std::vector<std::string> names() const;

  private:
    std::map<std::string, SceneBuilder> builders_;
};

struct SceneRegistrar {
    SceneRegistrar(const std::string& name, SceneBuilder builder) {
        SceneRegistry::global().add(name, std::move(builder));
    }
};

// Progress of an asynchronous scene load; tasks co_await `done()`.
struct SceneLoadOperation {
    std::string sceneName;
    float progress = 0;  // 0 while queued, 1 once the new scene is built
    bool isDone = false;
};

// Loads scenes by name. A load replaces every object that does not survive scene loads; it
// takes effect at the end of the frame in which it was asked for (asynchronous: the next frame).
class SceneManager {
  public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void loadScene(const std::string& name);
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(const std::string& name);
    const std::string& activeSceneName() const { return active_; }
    bool hasPendingLoad() const { return !pending_.empty() || !pendingAsync_.empty(); }

    // Engine: runs the loads that are due at the end of a frame.
    void processPendingLoads();
    // Builds a scene at once (start-up, tests).
    bool loadNow(const std::string& name);

  private:
    Engine& engine_;
    std::string active_;
    std::string pending_;
    std::vector<std::shared_ptr<SceneLoadOperation>> pendingAsync_;
    long long asyncRequestFrame_ = 0;
};

// Awaitable for an asynchronous load.
inline WaitUntilAwaiter waitForLoad(std::shared_ptr<SceneLoadOperation> op) {
    return waitUntil([op] { return op->isDone; });
}

}  // namespace engine
