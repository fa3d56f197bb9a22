#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Engine;
class Task;
class Collider;
struct Collision;

// A behaviour attached to a GameObject. The engine calls, in this order over a component's life:
// awake (when created on an active object, else on first activation), onEnable (each time it
// becomes active and enabled), start (before its first frame tick), then per frame fixedUpdate
// (each physics step), update, lateUpdate; onDisable (each time it stops being active and
// enabled) and onDestroy (when destruction takes effect at the end of a frame). An exception
// escaping any of these is logged with the component's name and only that call is abandoned.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyRequested_; }

    // The class name, for log lines.
    virtual std::string typeName() const;

    // Lifecycle.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Physics callbacks, raised after each physics step for both objects of a contact.
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(Collision&) {}
    virtual void onCollisionStay(Collision&) {}
    virtual void onCollisionExit(Collision&) {}

    // Starts a deferred task owned by this component: it runs at once up to its first wait and
    // ends with the component (its destruction or its object's deactivation).
    void startTask(Task task);
    void stopAllTasks();

    // Named operations that GameObject::sendMessage calls.
    void onMessage(std::string name, std::function<void()> handler);

    template <typename T>
    T* getComponent() const;

  private:
    friend class GameObject;
    friend class Engine;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    bool destroyRequested_ = false;
    bool pendingBuild_ = false;  // created inside a template or scene build: awakes after it
    std::vector<std::pair<std::string, std::function<void()>>> messages_;
};

}  // namespace engine
