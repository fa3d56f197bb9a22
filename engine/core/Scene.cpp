/*
 * Keeps scene builders by name and replaces the running scene with the one asked for. loadScene
 * and loadSceneAsync only record a request; processPendingLoads carries it out later through
 * loadNow, which clears the engine's scene and runs the builder between beginBuild and endBuild.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

SceneRegistry& SceneRegistry::global() {
    // Built on the first call, so registrars in other files' static initialisers can add scenes
    // whatever order they run in.
    static SceneRegistry registry;
    return registry;
}

void SceneRegistry::add(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

const SceneBuilder* SceneRegistry::find(const std::string& name) const {
    auto it = builders_.find(name);
    return it == builders_.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, builder] : builders_)
        out.push_back(name);
    return out;
}

void SceneManager::loadScene(const std::string& name) {
    // One slot only: a later request before the load replaces the earlier one.
    pending_ = name;
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = name;
    pendingAsync_.push_back(op);
    // Shared by all queued operations, so a new request also postpones the ones before it.
    asyncRequestFrame_ = engine_.time().frameCount;
    return op;
}

void SceneManager::processPendingLoads() {
    if (!pending_.empty()) {
        std::string name;
        // Emptied before loading, so a loadScene call made by the scene's builder stays queued
        // instead of being wiped.
        name.swap(pending_);
        loadNow(name);
    }
    // An asynchronous load is built at the end of the frame after the request, so the
    // requesting scene renders once more with its progress shown.
    if (!pendingAsync_.empty() && engine_.time().frameCount > asyncRequestFrame_) {
        auto ops = std::move(pendingAsync_);
        pendingAsync_.clear();
        for (auto& op : ops)
            op->progress = 0.9f;
        // Only the latest request is built, but all operations are marked done below, so tasks
        // awaiting a superseded one resume too.
        loadNow(ops.back()->sceneName);
        for (auto& op : ops) {
            op->progress = 1.0f;
            op->isDone = true;
        }
    }
}

bool SceneManager::loadNow(const std::string& name) {
    const SceneBuilder* builder = SceneRegistry::global().find(name);
    // Checked before clearScene, so an unknown name leaves the current scene untouched.
    if (!builder) {
        logf("SceneManager.LoadScene unknown scene \"{}\"", name);
        return false;
    }
    engine_.clearScene();
    active_ = name;
    engine_.beginBuild();
    try {
        (*builder)(engine_);
    } catch (const std::exception& e) {
        logf("SceneManager.LoadScene \"{}\" failed to build: {}", name, e.what());
    }
    engine_.endBuild();
    logf("SceneManager.LoadScene \"{}\" loaded at {:.3f} s", name, engine_.time().time);
    return true;
}

}  // namespace engine
