/*
 * Keeps the tree links and activation state of a node, and leaves creation, lookup and destruction
 * to the engine. Whether a node is active is not stored but worked out from its own flag and those
 * of its ancestors. Calls that can change the result, setActive and setParent, therefore take the
 * old value first and pass it to propagateActivation, which has the engine activate or deactivate
 * the affected components.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

// The id stays 0 until Engine::createObject assigns one, counting from 1.
GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), id_(0), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    endLife();
    components_.clear();
}

GameObject& GameObject::create(std::string name, GameObject* parent) {
    return Engine::current().createObject(std::move(name), parent);
}

GameObject* GameObject::find(std::string_view name) {
    return Engine::current().find(name);
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    return Engine::current().findWithTag(tag);
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    return Engine::current().findAllWithTag(tag);
}

void GameObject::destroy(GameObject* object) {
    if (object)
        object->engine_.destroy(*object);
}

void GameObject::dontDestroyOnLoad(GameObject& object) {
    // The flag is kept on the root, so marking a child preserves its whole tree.
    object.root()->dontDestroyOnLoad_ = true;
}

bool GameObject::survivesSceneLoads() const {
    const GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o->dontDestroyOnLoad_;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

void GameObject::setLayer(int layer) {
    // Out-of-range layers are pulled to the nearest end: 40 becomes 31 and -1 becomes 0.
    layer_ = std::clamp(layer, 0, 31);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_)
            return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active)
        return;
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    propagateActivation(wasActive);
}

void GameObject::propagateActivation(bool wasActive) {
    const bool nowActive = activeInHierarchy();
    // Under an inactive parent both values are false, so changing the own flag raises no
    // callbacks.
    if (wasActive == nowActive)
        return;
    // Every descendant whose own flags are set changes with this object.
    std::vector<GameObject*> stack{this};
    // Collected in full before any callback runs, because a callback may change the child lists
    // being walked.
    std::vector<GameObject*> changed;
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // A child switched off by its own flag was inactive before and stays so, and its subtree
        // with it.
        if (o != this && !o->activeSelf_)
            continue;
        changed.push_back(o);
        // Pushed in reverse so that the stack hands the children back in their listed order, each
        // with its subtree.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(*it);
    }
    for (GameObject* o : changed) {
        // Index loop: an onEnable may add components to its own object.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (nowActive)
                engine_.activate(c);
            else
                engine_.deactivate(c, true);
        }
    }
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this)
        return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this)
            return;  // would make a cycle
    const bool wasActive = activeInHierarchy();
    // World values depend on the old parent, so they are read before the link changes.
    const glm::vec3 worldPosition = transform_.position();
    const glm::quat worldRotation = transform_.rotation();
    const glm::vec3 worldScale = transform_.lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    if (worldPositionStays) {
        transform_.setPosition(worldPosition);
        transform_.setRotation(worldRotation);
        const glm::vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
        // Local scale is the world scale divided by the new parent's: a world scale of 6 under a
        // parent of 2 becomes 3.
        transform_.setLocalScale(worldScale / parentScale);
    }
    // Moving between active and inactive parents switches the components of this subtree.
    propagateActivation(wasActive);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    // Set before the engine is told, since activation reads the object. A component's constructor
    // therefore has no object yet.
    component->gameObject_ = this;
    Component& ref = *component;
    // Stored before activation, so getComponent called from awake already finds the new component.
    components_.push_back(std::move(component));
    engine_.componentAttached(ref);
}

void GameObject::sendMessage(std::string_view name) {
    // An index loop, as a handler may add components to this object. Handlers registered twice
    // under one name both run, and a failing one does not stop the rest.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.isDestroyed())
            continue;
        for (auto& [message, handler] : c.messages_)
            if (message == name)
                Engine::invoke(c, message.c_str(), handler);
    }
}

}  // namespace engine
