// The world's Bullet objects: built from an object's enabled colliders and body, rebuilt when
// those change, and taken out again.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::BulletObject;
using physics_detail::ShapePart;
using physics_detail::toBt;
using physics_detail::toBtTransform;
using physics_detail::toGlm;

// Gathers the parts of all the colliders, then makes either the lone part or a compound of them
// the root. `o.shapes` keeps the shapes alive, because `o.root` and Bullet hold plain pointers to
// them.
void PhysicsWorld::Impl::buildShape(BulletObject& o, const std::vector<Collider*>& colliders) {
    std::vector<ShapePart> parts;
    std::vector<Collider*> owners;
    for (Collider* c : colliders) {
        const size_t before = parts.size();
        c->appendShapes(parts);
        // One entry per part keeps `owners` parallel to `parts`: a collider that adds one part
        // followed by one that adds three gives A, B, B, B, so a compound's child index finds its
        // collider.
        owners.insert(owners.end(), parts.size() - before, c);
    }
    // A root shape has no offset of its own, so a lone part can be the root only when it sits
    // exactly at the origin, unrotated. A single shifted part still needs the compound to carry
    // its local pose.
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
    o.link.childOwner = colliders.size() == 1 ? std::vector<Collider*>{colliders.front()} : owners;
}

// Expects a freshly made body: the no-response flag is added here but not cleared. Bullet still
// reports contacts for a body with that flag, it just does not push.
void PhysicsWorld::Impl::applySurface(btRigidBody& body, const Collider& c) {
    body.setFriction(c.material.friction);
    body.setRestitution(c.material.restitution);
    body.setRollingFriction(c.material.rollingFriction);
    if (c.isTrigger || !c.contactResponse)
        body.setCollisionFlags(body.getCollisionFlags() |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

void PhysicsWorld::Impl::addStatic(Collider& c) {
    auto o = std::make_unique<BulletObject>();
    buildShape(*o, {&c});
    worldPose(c.transform(), o->lastPosition, o->lastRotation);
    // Mass 0 is what makes the body static for Bullet.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, o->root);
    info.m_startWorldTransform = toBtTransform(o->lastPosition, o->lastRotation);
    o->body = std::make_unique<btRigidBody>(info);
    // The link lives in the heap-allocated BulletObject, so this pointer stays valid when `o` is
    // moved into the collider.
    o->body->setUserPointer(&o->link);
    applySurface(*o->body, c);
    world.addRigidBody(o->body.get());
    c.static_ = std::move(o);
    statics.push_back(&c);
}

void PhysicsWorld::Impl::removeStatic(Collider& c) {
    if (!c.static_)
        return;
    // The world holds a plain pointer, so the body leaves it before being freed.
    world.removeRigidBody(c.static_->body.get());
    c.static_.reset();
    statics.erase(std::remove(statics.begin(), statics.end(), &c), statics.end());
}

// Needs `rb.body_` with its root shape in place, since the inertia comes from both shape and mass.
void PhysicsWorld::Impl::configureMotion(Rigidbody& rb) {
    btRigidBody& b = *rb.body_->body;
    // Clears just the kinematic bit, so that other flags, such as the one applySurface sets for no
    // contact response, survive a switch.
    int flags = b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.kinematic_) {
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setMassProps(0, btVector3(0, 0, 0));
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        // A kinematic body must not fall asleep while it follows its transform.
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        rb.body_->root->calculateLocalInertia(rb.mass_, inertia);
        b.setMassProps(rb.mass_, inertia);
        // The forced call is needed to leave DISABLE_DEACTIVATION, which Bullet's ordinary state
        // setter does not override; activate() then restarts the sleep timer.
        b.forceActivationState(ACTIVE_TAG);
        b.activate(true);
    }
    // setMassProps changes the local inertia; this recomputes the world-space one from it and the
    // body's orientation.
    b.updateInertiaTensor();
}

void PhysicsWorld::Impl::applyGravity(Rigidbody& rb) {
    btRigidBody& b = *rb.body_->body;
    if (rb.useGravity_) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(toBt(gravity));
    } else {
        // The flag keeps the world from handing its gravity to the body, but the body's own stored
        // gravity is still applied each step, so that is zeroed too.
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
}

// `colliders` must not be empty: the first one's material and response flags speak for the whole
// body.
void PhysicsWorld::Impl::addBody(Rigidbody& rb, const std::vector<Collider*>& colliders) {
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
    // Runs after `rb.body_` is set, which it reads, and before the body is added, because Bullet
    // picks the collision group from the static and kinematic flags at that moment.
    configureMotion(rb);
    world.addRigidBody(rb.body_->body.get());
    applyGravity(rb);  // after adding: the world hands its own gravity to new bodies
    rb.applyTo(*rb.body_);
    bodies.push_back(&rb);
}

void PhysicsWorld::Impl::removeBody(Rigidbody& rb) {
    if (!rb.body_)
        return;
    // Keeps the motion of a simulated body, so a rebuild in mid-flight can hand it to the new
    // Bullet body through applyTo.
    if (!rb.kinematic_) {
        rb.velocity_ = toGlm(rb.body_->body->getLinearVelocity());
        rb.angularVelocity_ = toGlm(rb.body_->body->getAngularVelocity());
    }
    world.removeRigidBody(rb.body_->body.get());
    rb.body_.reset();
    bodies.erase(std::remove(bodies.begin(), bodies.end(), &rb), bodies.end());
}

// Brings the Bullet objects in line with the enabled components. Without a usable Rigidbody each
// collider becomes its own static; with one, the solid colliders merge into a single body. An
// inactive or destroyed object returns early, with its existing Bullet objects untouched.
void PhysicsWorld::Impl::rebuild(GameObject& object, PhysicsWorld& self) {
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
        // Colliders that already have a static are skipped, so a changed one has to go through
        // removeStatic first to be built anew.
        for (Collider* c : colliders)
            if (!c->static_)
                addStatic(*c);
        return;
    }
    // Bullet sets contact response per object, not per child shape: a trigger inside a body's
    // shape would push like the rest of it, so it is left out (put it on a child object).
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
    // The old body goes even when no solid collider is left, so a Rigidbody with only triggers has
    // no Bullet body.
    removeBody(*rb);
    if (!solid.empty())
        addBody(*rb, solid);
}

}  // namespace engine
