#pragma once
#include <glm/glm.hpp>

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Subsystem.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"

namespace engine {

class GameObject;

// The engine: owns the scene tree, the clock, input, subsystems, the task scheduler and the
// scene manager, and runs the frame:
//   input -> starts -> zero or more physics steps (every fixedUpdate, then the subsystems' step
//   with its trigger and collision callbacks) -> update -> deferred tasks -> lateUpdate ->
//   render -> destructions and scene loads.
// One engine exists at a time; Engine::current() reaches it.
class Engine {
  public:
    explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<ManualClock>());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    void frame();
    void runFrames(long long count);
    // Ends the run after this frame; a non-zero code reports a failure to the caller.
    void requestQuit(int exitCode = 0) {
        quit_ = true;
        if (exitCode != 0)
            exitCode_ = exitCode;
    }
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }

    Time& time() { return time_; }
    Input& input() { return input_; }
    SceneManager& scenes() { return scenes_; }
    TaskScheduler& tasks() { return tasks_; }
    Clock& clock() { return *clock_; }
    // The manual clock of a test engine, or null.
    ManualClock* manualClock() { return dynamic_cast<ManualClock*>(clock_.get()); }

    // Screen (window) size in pixels; headless runs keep the portrait reference size.
    glm::ivec2 screenSize() const { return screenSize_; }
    void setScreenSize(glm::ivec2 size) { screenSize_ = size; }

    template <typename T, typename... Args>
    T& addSubsystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        subsystems_.push_back(std::move(s));
        return ref;
    }
    // Takes over a subsystem made elsewhere (a backend chosen at start-up).
    Subsystem& addSubsystem(std::unique_ptr<Subsystem> subsystem) {
        Subsystem& ref = *subsystem;
        subsystems_.push_back(std::move(subsystem));
        return ref;
    }
    template <typename T>
    T* subsystem() const {
        for (const auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        return nullptr;
    }

    // Scene tree.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    void destroy(GameObject& object);
    void destroy(Component& component);
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    std::vector<GameObject*> rootObjects() const;
    size_t objectCount() const { return objects_.size(); }

    // Everything created between beginBuild and the matching endBuild is awoken (and enabled)
    // at endBuild, in creation order, so a component may look up siblings added after it.
    void beginBuild() { ++buildDepth_; }
    void endBuild();

    // Runs a component callback; an exception is logged with the component's name and the
    // callback abandoned. Returns false when it threw.
    template <typename F>
    static bool invoke(Component& component, const char* what, F&& call) {
        try {
            call();
            return true;
        } catch (const std::exception& e) {
            logf("{}.{} failed: {}", component.typeName(), what, e.what());
        } catch (...) {
            logf("{}.{} failed with an unknown exception", component.typeName(), what);
        }
        return false;
    }

    // Destroys at once every root object that does not survive scene loads (scene manager).
    void clearScene();
    void processDestructions();

  private:
    friend class GameObject;
    friend class Component;

    void componentAttached(Component& component);
    void activate(Component& component);
    void deactivate(Component& component, bool objectDeactivated);
    void runStarts();
    template <typename F>
    void forEachLive(const char* what, F&& call);
    void destroyNow(GameObject& object);

    std::unique_ptr<Clock> clock_;
    Time time_;
    Input input_;
    TaskScheduler tasks_{time_};
    SceneManager scenes_{*this};
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order; null once destroyed
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<Component*> buildQueue_;
    int buildDepth_ = 0;
    double lastClock_ = 0;
    double accumulator_ = 0;
    unsigned long long nextId_ = 1;
    glm::ivec2 screenSize_{720, 1280};
    bool quit_ = false;
    int exitCode_ = 0;
};

}  // namespace engine
