/*
 * Runs the life of the object tree: creation, activation, frame passes and destruction. Objects
 * are owned in one flat list and components by their object; components_ holds plain pointers that
 * the frame passes walk. Attaching a component activates it at once, or at the end of the
 * outermost build. Destroying sets flags and queues the target; processDestructions later runs the
 * closing callbacks and frees the memory. Flags on the component record which callbacks are due
 * and change before the callback runs, so re-entry or an exception does not repeat it.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
}

Time& time() {
    return Engine::current().time();
}

// A refused second engine throws before touching g_current, and its destructor does not run, so
// the first one stays current.
Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    if (g_current)
        throw std::logic_error("Engine: another engine is alive");
    g_current = this;
    lastClock_ = clock_->now();
    time_.epochMillis = clock_->epochMillis();
}

Engine::~Engine() {
    // Everything goes, surviving objects included; subsystems outlive the objects that use them.
    for (auto& o : objects_)
        if (!o->parent_)
            destroy(*o);
    processDestructions();
    objects_.clear();
    subsystems_.clear();
    // Stays set until here so that callbacks and component destructors run above can still reach
    // the engine.
    g_current = nullptr;
}

Engine& Engine::current() {
    if (!g_current)
        throw std::logic_error("Engine: no engine is alive");
    return *g_current;
}

Engine* Engine::currentOrNull() {
    return g_current;
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    object->id_ = nextId_++;
    GameObject& ref = *object;
    objects_.push_back(std::move(object));
    if (parent)
        ref.setParent(parent, false);
    return ref;
}

void Engine::destroy(GameObject& object) {
    if (object.destroyRequested_)
        return;
    // Marks the whole subtree but queues just its top. A later destroy of a descendant then
    // returns early, so it is not freed twice. A child queued before its parent is fine too:
    // destroyNow detaches it before the parent's turn comes.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyRequested_ = true;
        for (auto& c : o->components_)
            c->destroyRequested_ = true;
        for (GameObject* child : o->children_)
            stack.push_back(child);
    }
    destroyQueue_.push_back(&object);
}

void Engine::destroy(Component& component) {
    if (component.destroyRequested_)
        return;
    component.destroyRequested_ = true;
    componentDestroyQueue_.push_back(&component);
}

GameObject* Engine::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->destroyRequested_ && o->name_ == name && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (!o->destroyRequested_ && o->tag_ == tag && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyRequested_ && o->tag_ == tag && o->activeInHierarchy())
            out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Engine::rootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->parent_ && !o->destroyRequested_)
            out.push_back(o.get());
    return out;
}

void Engine::componentAttached(Component& component) {
    components_.push_back(&component);
    if (buildDepth_ > 0) {
        component.pendingBuild_ = true;
        buildQueue_.push_back(&component);
        return;
    }
    activate(component);
}

void Engine::endBuild() {
    // Builds nest, and the outermost end does the work: with depth 2 the first call leaves 1 and
    // returns, the second reaches 0 and activates the queue. A call without a build is ignored.
    if (buildDepth_ == 0 || --buildDepth_ > 0)
        return;
    // Components added while the queue is worked off (by an awake) are activated as they come.
    std::vector<Component*> queue;
    queue.swap(buildQueue_);
    // All flags are cleared before the first awake, since activate refuses a pending component. An
    // awake that switches on another queued component's object then takes effect at once.
    for (Component* c : queue)
        c->pendingBuild_ = false;
    for (Component* c : queue)
        if (!c->destroyRequested_)
            activate(*c);
}

void Engine::activate(Component& c) {
    if (c.pendingBuild_ || c.destroyRequested_ || !c.gameObject_->activeInHierarchy())
        return;
    if (!c.awoken_) {
        c.awoken_ = true;
        invoke(c, "awake", [&] { c.awake(); });
        // The awake just run may have destroyed the component or deactivated its object; onEnable
        // must not follow then.
        if (c.destroyRequested_ || !c.gameObject_->activeInHierarchy())
            return;
    }
    // A disabled component still gets its awake above, while onEnable waits for setEnabled(true).
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        invoke(c, "onEnable", [&] { c.onEnable(); });
    }
}

void Engine::deactivate(Component& c, bool objectDeactivated) {
    // Pairs onDisable with an earlier onEnable: a component that was disabled all along hears
    // nothing when its object is deactivated.
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        invoke(c, "onDisable", [&] { c.onDisable(); });
    }
    // Deactivating the object ends its tasks; disabling only the component does not.
    if (objectDeactivated)
        tasks_.cancelOwner(c);
}

template <typename F>
void Engine::forEachLive(const char* what, F&& call) {
    const size_t count = components_.size();  // components added during the pass wait a frame
    for (size_t i = 0; i < count; ++i) {
        // Read by index because a callback that adds a component may reallocate the vector.
        Component* c = components_[i];
        if (!c || !c->started_ || c->destroyRequested_ || !c->enabledCalled_)
            continue;
        invoke(*c, what, [&] { call(*c); });
    }
}

void Engine::runStarts() {
    // The size is read again each time round, so a component added by a start is started in this
    // same pass.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || c->started_ || c->destroyRequested_ || !c->enabledCalled_)
            continue;
        c->started_ = true;
        invoke(*c, "start", [&] { c->start(); });
    }
}

void Engine::frame() {
    const double now = clock_->now();
    // A clock set backwards counts as no time passed rather than negative time.
    const double raw = std::max(0.0, now - lastClock_);
    lastClock_ = now;
    // Caps a long stall: if maximumDeltaTime were 0.1, a pause of 2 s would advance the game by
    // 0.1 s, in unscaled time as well.
    const float unscaled = static_cast<float>(std::min<double>(raw, time_.maximumDeltaTime));
    time_.unscaledDeltaTime = unscaled;
    time_.deltaTime = unscaled * time_.timeScale;
    time_.unscaledTime += unscaled;
    time_.time += static_cast<double>(unscaled) * time_.timeScale;
    time_.epochMillis = clock_->epochMillis();
    ++time_.frameCount;

    input_.beginFrame(time_.frameCount);
    for (auto& s : subsystems_)
        s->beginFrame();
    // Runs ahead of physics so that a component gets its start before its first fixedUpdate.
    runStarts();

    accumulator_ += static_cast<double>(unscaled) * time_.timeScale;
    const float frameDelta = time_.deltaTime;
    int steps = 0;
    // Spends the saved-up time in whole steps and keeps the rest for later frames. With a step of
    // 0.02 and 0.05 saved, two steps run and 0.01 remains. The small tolerance lets a sum that
    // rounding left just under a step still count as one.
    while (accumulator_ + 1e-7 >= time_.fixedDeltaTime && steps < time_.maximumStepsPerFrame) {
        time_.inFixedStep = true;
        // Code reading deltaTime inside a step sees the step length; the frame's own value is put
        // back after each step.
        time_.deltaTime = time_.fixedDeltaTime;
        forEachLive("fixedUpdate", [](Component& c) { c.fixedUpdate(); });
        for (auto& s : subsystems_)
            s->fixedStep(time_.fixedDeltaTime);
        input_.afterPhysicsStep();
        time_.fixedTime += time_.fixedDeltaTime;
        accumulator_ -= time_.fixedDeltaTime;
        ++steps;
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
    // Drops the backlog once the step limit is hit, so one slow frame does not burden the
    // following ones. With a limit of 5, a step of 0.02 and 0.2 saved, 0.1 would remain and is cut
    // to 0.02.
    if (steps == time_.maximumStepsPerFrame)
        accumulator_ = std::min<double>(accumulator_, time_.fixedDeltaTime);

    // Picks up components that were added or enabled during the physics steps, before their first
    // update.
    runStarts();
    forEachLive("update", [](Component& c) { c.update(); });
    for (auto& s : subsystems_)
        s->afterUpdate();
    tasks_.resumeReady();
    forEachLive("lateUpdate", [](Component& c) { c.lateUpdate(); });
    for (auto& s : subsystems_)
        s->render();

    processDestructions();
    scenes_.processPendingLoads();
    for (auto& s : subsystems_)
        s->endFrame();
}

void Engine::runFrames(long long count) {
    for (long long i = 0; i < count && !quit_; ++i)
        frame();
}

void Engine::clearScene() {
    for (GameObject* root : rootObjects())
        if (!root->dontDestroyOnLoad_)
            destroy(*root);
    // Empties the whole queue, including a surviving root that was already marked for destruction
    // earlier.
    processDestructions();
}

void Engine::processDestructions() {
    // A destroyer may destroy more; loop until the queues are empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Swapped out first because callbacks below may queue more components. Components come
        // before objects, so their owners are still alive here.
        std::vector<Component*> components;
        components.swap(componentDestroyQueue_);
        for (Component* c : components) {
            GameObject& owner = *c->gameObject_;
            if (owner.destroyRequested_)
                continue;  // goes with its object below
            deactivate(*c, true);
            if (c->awoken_)
                invoke(*c, "onDestroy", [&] { c->onDestroy(); });
            // Nulled instead of erased, which keeps the positions of the others; the gaps are
            // closed once both queues are empty.
            std::replace(components_.begin(), components_.end(), c,
                         static_cast<Component*>(nullptr));
            auto& list = owner.components_;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [c](const auto& p) { return p.get() == c; }),
                       list.end());
        }
        std::vector<GameObject*> objects;
        objects.swap(destroyQueue_);
        for (GameObject* o : objects)
            destroyNow(*o);
    }
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                      components_.end());
}

void Engine::destroyNow(GameObject& object) {
    // Children first lose their callbacks, then the whole subtree is freed.
    std::vector<GameObject*> subtree{&object};
    // The list grows while it is read, giving a breadth-first order in which a parent stands
    // before its children.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (GameObject* child : subtree[i]->children_)
            subtree.push_back(child);
    // By index, reading the list again each time: a callback may add a component to the object
    // being destroyed, which can move the list (a range loop would read freed memory).
    for (GameObject* o : subtree)
        for (size_t k = 0; k < o->components_.size(); ++k)
            deactivate(*o->components_[k], true);
    for (GameObject* o : subtree)
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            // A component that never awoke, for instance on an object that was never active, gets
            // no onDestroy.
            if (c->awoken_)
                invoke(*c, "onDestroy", [&] { c->onDestroy(); });
        }
    if (object.parent_) {
        auto& siblings = object.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
        object.parent_ = nullptr;
    }
    std::unordered_set<const void*> doomed;
    for (GameObject* o : subtree) {
        doomed.insert(o);
        for (auto& c : o->components_)
            doomed.insert(c.get());
    }
    // The plain pointers must go before the objects are freed, or later passes would follow them
    // into freed memory.
    for (Component*& c : components_)
        if (c && doomed.count(c))
            c = nullptr;
    // Take the subtree out of the object list, then free it deepest first, so a component's
    // destructor that looks at its parent finds it still alive.
    std::vector<std::unique_ptr<GameObject>> owned;
    owned.reserve(subtree.size());
    for (auto& p : objects_)
        if (doomed.count(p.get()))
            owned.push_back(std::move(p));
    // Moving the owners out left null entries; removing them keeps the rest in creation order,
    // which find relies on.
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    std::unordered_map<const GameObject*, size_t> depthOrder;
    for (size_t i = 0; i < subtree.size(); ++i)
        depthOrder[subtree[i]] = i;
    // Creation order need not match the tree, as a child may be older than its parent. Sorted by
    // place in subtree, root 0, child 1 and grandchild 2 are popped from the back as 2, 1, 0.
    std::sort(owned.begin(), owned.end(), [&](const auto& a, const auto& b) {
        return depthOrder[a.get()] < depthOrder[b.get()];
    });
    while (!owned.empty())
        owned.pop_back();
}

GameObject& instantiate(const Prefab& prefab, GameObject* parent) {
    Engine& engine = Engine::current();
    engine.beginBuild();
    // Ends the build even when the prefab throws, so the depth cannot stay raised and hold back
    // later activations.
    struct EndBuild {
        Engine& e;
        ~EndBuild() { e.endBuild(); }
    } guard{engine};
    return prefab(parent);
}

}  // namespace engine
