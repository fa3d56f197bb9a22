// Poses between transforms and Bullet: before a step, static colliders and bodies go to their
// transforms; after it, simulated bodies write theirs back.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::BulletObject;
using physics_detail::toBtTransform;
using physics_detail::toGlm;

namespace {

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

}  // namespace

// World pose through the parent chain, without building matrices (run for every static
// collider every step).
void PhysicsWorld::Impl::worldPose(const Transform& t, glm::vec3& position, glm::quat& rotation) {
    position = t.localPosition();
    rotation = t.localRotation();
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        position = p->localPosition() + p->localRotation() * (p->localScale() * position);
        rotation = p->localRotation() * rotation;
    }
}

void PhysicsWorld::Impl::pushTransforms() {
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

void PhysicsWorld::Impl::pullTransforms() {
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

}  // namespace engine
