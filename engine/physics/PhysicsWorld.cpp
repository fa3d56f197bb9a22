/*
 * Drives one Bullet world in step with the engine's components. Enabling a component only queues
 * its object, and sync builds the queue at the start of a step, while disabling takes Bullet
 * objects out at once. The lists of colliders, bodies and cloths hold plain pointers, so a
 * component has to report its disabling before it goes away.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::toBt;

PhysicsWorld::Impl::Impl() {
    world.setGravity(toBt(gravity));
    // Static colliders are moved by hand (updateSingleAabb); the rest update themselves.
    world.setForceUpdateAllAabbs(false);
}

// An object enabling two colliders and a body reports three times but is queued, and rebuilt,
// once.
void PhysicsWorld::Impl::markPending(GameObject& object) {
    for (const auto& p : pending)
        if (p == &object)
            return;
    pending.emplace_back(&object);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Objects normally leave before the world; drop whatever is left without touching them.
    for (Collider* c : impl_->statics) {
        impl_->world.removeRigidBody(c->static_->body.get());
        c->static_.reset();
        c->world_ = nullptr;
    }
    // Bullet holds plain pointers to its bodies, so each leaves the world before it is freed.
    // Clearing world_ keeps a later onDisable from calling into a destroyed world.
    for (Rigidbody* rb : impl_->bodies) {
        impl_->world.removeRigidBody(rb->body_->body.get());
        rb->body_.reset();
        rb->world_ = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::install(Engine& engine) {
    if (PhysicsWorld* existing = engine.subsystem<PhysicsWorld>())
        return *existing;
    return engine.addSubsystem<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->subsystem<PhysicsWorld>() : nullptr;
}

glm::vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
    impl_->gravity = g;
    impl_->world.setGravity(toBt(g));
    // Bullet's setGravity also writes into active bodies, so the per-body choice has to be applied
    // after it.
    for (Rigidbody* rb : impl_->bodies)
        impl_->applyGravity(*rb);
}

long long PhysicsWorld::stepCount() const {
    return impl_->steps;
}

// Queued objects do not count until sync has built them.
int PhysicsWorld::objectCount() const {
    return impl_->world.getNumCollisionObjects();
}

void PhysicsWorld::sync() {
    if (impl_->pending.empty())
        return;
    // Taken out first, so an object marked during a rebuild lands in a fresh list for the next
    // sync and cannot disturb this loop. Objects destroyed while waiting come back null and are
    // skipped.
    auto pending = std::move(impl_->pending);
    impl_->pending.clear();
    for (auto& weak : pending)
        if (GameObject* o = weak.get())
            impl_->rebuild(*o, *this);
}

void PhysicsWorld::fixedStep(float dt) {
    sync();
    impl_->pushTransforms();
    // Zero substeps: exactly one step of dt (Bullet's own substepping would use 1/60).
    impl_->world.stepSimulation(dt, 0, dt);
    ++impl_->steps;
    // Poses go back before cloths and callbacks run, so both see where this step left the bodies.
    impl_->pullTransforms();
    if (clothSimulation_)
        for (Cloth* cloth : impl_->cloths)
            cloth->simulate(dt, impl_->gravity);
    impl_->contacts.scan(impl_->dispatcher);
    impl_->contacts.dispatch();
}

void PhysicsWorld::colliderEnabled(Collider& collider) {
    impl_->markPending(collider.gameObject());
}

void PhysicsWorld::colliderDisabled(Collider& collider) {
    impl_->contacts.forget(collider);
    // A collider with its own static object is not part of a body, so removing that object is
    // enough.
    if (collider.static_) {
        impl_->removeStatic(collider);
        return;
    }
    // Part of a body: the body is rebuilt without it.
    if (Rigidbody* rb = collider.gameObject().getComponent<Rigidbody>(); rb && rb->body_) {
        impl_->removeBody(*rb);
        impl_->markPending(collider.gameObject());
    }
}

void PhysicsWorld::bodyEnabled(Rigidbody& body) {
    impl_->markPending(body.gameObject());
}

void PhysicsWorld::bodyDisabled(Rigidbody& body) {
    for (Collider* c : body.gameObject().getComponents<Collider>())
        impl_->contacts.forget(*c);
    impl_->removeBody(body);
    // Its colliders stay as static ones while the object lives on.
    impl_->markPending(body.gameObject());
}

void PhysicsWorld::bodyKinematicChanged(Rigidbody& body) {
    if (!body.body_)
        return;
    // Bullet files kinematic bodies in another broadphase group: re-add to switch.
    btRigidBody* b = body.body_->body.get();
    impl_->world.removeRigidBody(b);
    impl_->configureMotion(body);
    impl_->world.addRigidBody(b);
    // Adding a body makes Bullet give it the world's gravity, so this must follow the add.
    impl_->applyGravity(body);
    body.applyTo(*body.body_);
}

void PhysicsWorld::bodySettingsChanged(Rigidbody& body) {
    if (!body.body_)
        return;
    impl_->configureMotion(body);
    impl_->applyGravity(body);
}

void PhysicsWorld::clothEnabled(Cloth& cloth) {
    // A cloth listed twice would be simulated twice per step.
    if (std::find(impl_->cloths.begin(), impl_->cloths.end(), &cloth) == impl_->cloths.end())
        impl_->cloths.push_back(&cloth);
}

void PhysicsWorld::clothDisabled(Cloth& cloth) {
    impl_->cloths.erase(std::remove(impl_->cloths.begin(), impl_->cloths.end(), &cloth),
                        impl_->cloths.end());
}

}  // namespace engine
