#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletObjects.h"
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SurfaceCombineRules.h"

namespace engine {

using physics_detail::BulletObject;
using physics_detail::Link;
using physics_detail::linkOf;
using physics_detail::ShapePart;
using physics_detail::toBt;
using physics_detail::toGlm;

namespace {

// World pose through the parent chain, without building matrices (run for every static
// collider every step).
void worldPose(const Transform& t, glm::vec3& position, glm::quat& rotation) {
    position = t.localPosition();
    rotation = t.localRotation();
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        position = p->localPosition() + p->localRotation() * (p->localScale() * position);
        rotation = p->localRotation() * rotation;
    }
}

btTransform toBtTransform(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

// Component-wise: a dot product of unit quaternions rounds below 1 for an unchanged pose, and
// a false "moved" wakes the body every step, so it never sleeps.
bool moved(const BulletObject& o, const glm::vec3& position, const glm::quat& rotation) {
    constexpr float kEpsilon = 1e-6f;
    const glm::vec3 d = glm::abs(position - o.lastPosition);
    const glm::vec4 r =
        glm::abs(glm::vec4(rotation.x - o.lastRotation.x, rotation.y - o.lastRotation.y,
                           rotation.z - o.lastRotation.z, rotation.w - o.lastRotation.w));
    return d.x > kEpsilon || d.y > kEpsilon || d.z > kEpsilon || r.x > kEpsilon || r.y > kEpsilon ||
           r.z > kEpsilon || r.w > kEpsilon;
}

class FilteredRayCallback : public btCollisionWorld::ClosestRayResultCallback {
  public:
    FilteredRayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask,
                        bool triggers)
        : ClosestRayResultCallback(from, to), mask_(mask), triggers_(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Link* link = linkOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        const Collider* c = link ? link->colliderForChild(0) : nullptr;
        if (!c)
            return false;
        if (c->isTrigger && !triggers_)
            return false;
        return (mask_ & layerMask(c->gameObject().layer())) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    int child = -1;

  private:
    std::uint32_t mask_;
    bool triggers_;
};

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<Collider*> statics;         // colliders with their own static object in the world
    std::vector<Rigidbody*> bodies;         // bodies in the world
    std::vector<Weak<GameObject>> pending;  // objects whose physics is (re)built at the next sync
    std::vector<Cloth*> cloths;
    physics_detail::ContactTracker contacts;
    long long steps = 0;
    // Last, so our rules go in once the world stands and come out before it is taken down.
    physics_detail::SurfaceCombineRules surfaceRules;

    Impl() {
        world.setGravity(toBt(gravity));
        // Static colliders are moved by hand (updateSingleAabb); the rest update themselves.
        world.setForceUpdateAllAabbs(false);
    }

    void markPending(GameObject& object) {
        for (const auto& p : pending)
            if (p == &object)
                return;
        pending.emplace_back(&object);
    }

    // Shapes of the given colliders as one root shape, remembering each child's collider.
    static void buildShape(BulletObject& o, const std::vector<Collider*>& colliders) {
        std::vector<ShapePart> parts;
        std::vector<Collider*> owners;
        for (Collider* c : colliders) {
            const size_t before = parts.size();
            c->appendShapes(parts);
            owners.insert(owners.end(), parts.size() - before, c);
        }
        bool identity = parts.size() == 1 && parts[0].local.getOrigin().isZero() &&
                        parts[0].local.getRotation() == btQuaternion::getIdentity();
        if (identity) {
            o.root = parts[0].shape.get();
            o.shapes.push_back(std::move(parts[0].shape));
            o.link.childOwner = {colliders.front()};
            return;
        }
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(parts.size()));
        for (ShapePart& p : parts) {
            compound->addChildShape(p.local, p.shape.get());
            o.shapes.push_back(std::move(p.shape));
        }
        o.root = compound.get();
        o.shapes.push_back(std::move(compound));
        // A single collider of several parts (a ring) names itself for every child.
        o.link.childOwner =
            colliders.size() == 1 ? std::vector<Collider*>{colliders.front()} : owners;
    }

    static void applySurface(btRigidBody& body, const Collider& c) {
        body.setFriction(c.material.friction);
        body.setRestitution(c.material.restitution);
        body.setRollingFriction(c.material.rollingFriction);
        if (c.isTrigger || !c.contactResponse)
            body.setCollisionFlags(body.getCollisionFlags() |
                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }

    void addStatic(Collider& c) {
        auto o = std::make_unique<BulletObject>();
        buildShape(*o, {&c});
        worldPose(c.transform(), o->lastPosition, o->lastRotation);
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, o->root);
        info.m_startWorldTransform = toBtTransform(o->lastPosition, o->lastRotation);
        o->body = std::make_unique<btRigidBody>(info);
        o->body->setUserPointer(&o->link);
        applySurface(*o->body, c);
        world.addRigidBody(o->body.get());
        c.static_ = std::move(o);
        statics.push_back(&c);
    }

    void removeStatic(Collider& c) {
        if (!c.static_)
            return;
        world.removeRigidBody(c.static_->body.get());
        c.static_.reset();
        statics.erase(std::remove(statics.begin(), statics.end(), &c), statics.end());
    }

    void configureMotion(Rigidbody& rb) {
        btRigidBody& b = *rb.body_->body;
        int flags = b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (rb.kinematic_) {
            b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            b.setMassProps(0, btVector3(0, 0, 0));
            b.setLinearVelocity(btVector3(0, 0, 0));
            b.setAngularVelocity(btVector3(0, 0, 0));
            b.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            b.setCollisionFlags(flags);
            btVector3 inertia(0, 0, 0);
            rb.body_->root->calculateLocalInertia(rb.mass_, inertia);
            b.setMassProps(rb.mass_, inertia);
            b.forceActivationState(ACTIVE_TAG);
            b.activate(true);
        }
        b.updateInertiaTensor();
    }

    void applyGravity(Rigidbody& rb) {
        btRigidBody& b = *rb.body_->body;
        if (rb.useGravity_) {
            b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(toBt(gravity));
        } else {
            b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(btVector3(0, 0, 0));
        }
    }

    void addBody(Rigidbody& rb, const std::vector<Collider*>& colliders) {
        auto o = std::make_unique<BulletObject>();
        buildShape(*o, colliders);
        worldPose(rb.transform(), o->lastPosition, o->lastRotation);
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, o->root);
        info.m_startWorldTransform = toBtTransform(o->lastPosition, o->lastRotation);
        o->body = std::make_unique<btRigidBody>(info);
        o->link.body = &rb;
        o->body->setUserPointer(&o->link);
        applySurface(*o->body, *colliders.front());
        rb.body_ = std::move(o);
        configureMotion(rb);
        world.addRigidBody(rb.body_->body.get());
        applyGravity(rb);  // after adding: the world hands its own gravity to new bodies
        rb.applyTo(*rb.body_);
        bodies.push_back(&rb);
    }

    void removeBody(Rigidbody& rb) {
        if (!rb.body_)
            return;
        if (!rb.kinematic_) {
            rb.velocity_ = toGlm(rb.body_->body->getLinearVelocity());
            rb.angularVelocity_ = toGlm(rb.body_->body->getAngularVelocity());
        }
        world.removeRigidBody(rb.body_->body.get());
        rb.body_.reset();
        bodies.erase(std::remove(bodies.begin(), bodies.end(), &rb), bodies.end());
    }

    void rebuild(GameObject& object, PhysicsWorld& self) {
        if (object.isDestroyed() || !object.activeInHierarchy())
            return;
        Rigidbody* rb = object.getComponent<Rigidbody>();
        if (rb && (!rb->isActiveAndEnabled() || rb->world_ != &self))
            rb = nullptr;
        std::vector<Collider*> colliders;
        for (Collider* c : object.getComponents<Collider>())
            if (c->isActiveAndEnabled() && c->world_ == &self)
                colliders.push_back(c);
        if (!rb) {
            for (Collider* c : colliders)
                if (!c->static_)
                    addStatic(*c);
            return;
        }
        for (Collider* c : colliders)
            removeStatic(*c);
        std::vector<Collider*> solid;
        for (Collider* c : colliders) {
            if (c->isTrigger)
                logf("PhysicsWorld: trigger {} on the body of \"{}\" is ignored", c->typeName(),
                     object.name());
            else
                solid.push_back(c);
        }
        removeBody(*rb);
        if (!solid.empty())
            addBody(*rb, solid);
    }

    void pushTransforms() {
        glm::vec3 p;
        glm::quat r;
        for (Collider* c : statics) {
            BulletObject& o = *c->static_;
            worldPose(c->transform(), p, r);
            if (!moved(o, p, r))
                continue;
            o.body->setWorldTransform(toBtTransform(p, r));
            o.body->setInterpolationWorldTransform(o.body->getWorldTransform());
            world.updateSingleAabb(o.body.get());
            o.lastPosition = p;
            o.lastRotation = r;
        }
        for (Rigidbody* rb : bodies) {
            BulletObject& o = *rb->body_;
            worldPose(rb->transform(), p, r);
            if (rb->kinematic_) {
                // Placing a kinematic body by its transform is a teleport: it pushes what it
                // lands in by overlap, not with the speed of the jump.
                o.body->setWorldTransform(toBtTransform(p, r));
                o.body->setInterpolationWorldTransform(o.body->getWorldTransform());
            } else if (moved(o, p, r)) {
                o.body->setWorldTransform(toBtTransform(p, r));
                o.body->setInterpolationWorldTransform(o.body->getWorldTransform());
                o.body->activate(true);
            }
            o.lastPosition = p;
            o.lastRotation = r;
        }
    }

    void pullTransforms() {
        for (Rigidbody* rb : bodies) {
            if (rb->kinematic_)
                continue;
            BulletObject& o = *rb->body_;
            btRigidBody& b = *o.body;
            const btVector3 w = b.getAngularVelocity();
            const btScalar limit = rb->maxAngularVelocity_;
            if (limit > 0 && w.length2() > limit * limit)
                b.setAngularVelocity(w * (limit / w.length()));
            if (!b.isActive())
                continue;
            const btTransform& t = b.getWorldTransform();
            Transform& tr = rb->transform();
            tr.setPosition(toGlm(t.getOrigin()));
            tr.setRotation(toGlm(t.getRotation()));
            worldPose(tr, o.lastPosition, o.lastRotation);
        }
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Objects normally leave before the world; drop whatever is left without touching them.
    for (Collider* c : impl_->statics) {
        impl_->world.removeRigidBody(c->static_->body.get());
        c->static_.reset();
        c->world_ = nullptr;
    }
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
    for (Rigidbody* rb : impl_->bodies)
        impl_->applyGravity(*rb);
}

long long PhysicsWorld::stepCount() const {
    return impl_->steps;
}

int PhysicsWorld::objectCount() const {
    return impl_->world.getNumCollisionObjects();
}

void PhysicsWorld::sync() {
    if (impl_->pending.empty())
        return;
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
    impl_->pullTransforms();
    for (Cloth* cloth : impl_->cloths)
        cloth->simulate(dt, impl_->gravity);
    impl_->contacts.scan(impl_->dispatcher);
    impl_->contacts.dispatch();
}

bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, bool hitTriggers) {
    sync();
    const btVector3 from = toBt(ray.origin);
    const btVector3 to = toBt(ray.origin + ray.direction * maxDistance);
    FilteredRayCallback callback(from, to, layerMask, hitTriggers);
    impl_->world.rayTest(from, to, callback);
    if (!callback.hasHit())
        return false;
    const Link* link = linkOf(callback.m_collisionObject);
    hit.collider = link->colliderForChild(callback.child);
    hit.gameObject = &hit.collider->gameObject();
    hit.rigidbody = link->body;
    hit.point = toGlm(callback.m_hitPointWorld);
    hit.normal = toGlm(callback.m_hitNormalWorld);
    hit.distance = callback.m_closestHitFraction * maxDistance;
    return true;
}

void PhysicsWorld::colliderEnabled(Collider& collider) {
    impl_->markPending(collider.gameObject());
}

void PhysicsWorld::colliderDisabled(Collider& collider) {
    impl_->contacts.forget(collider);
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
    if (std::find(impl_->cloths.begin(), impl_->cloths.end(), &cloth) == impl_->cloths.end())
        impl_->cloths.push_back(&cloth);
}

void PhysicsWorld::clothDisabled(Cloth& cloth) {
    impl_->cloths.erase(std::remove(impl_->cloths.begin(), impl_->cloths.end(), &cloth),
                        impl_->cloths.end());
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      bool hitTriggers) {
    PhysicsWorld* world = PhysicsWorld::current();
    return world && world->raycast(ray, hit, maxDistance, layerMask, hitTriggers);
}

}  // namespace engine
