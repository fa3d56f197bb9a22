/*
 * Keeps a body's settings and motion usable whether or not its Bullet object exists. Without one,
 * velocities and forces collect in the component's fields, and applyTo hands them over later. With
 * one, motion calls go straight to Bullet and velocity reads come from it, so the stored
 * velocities may be out of date. Settings are stored in both cases, and those that depend on the
 * world are passed on through PhysicsWorld.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletObjects.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::toBt;
using physics_detail::toGlm;

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::onEnable() {
    world_ = PhysicsWorld::current();
    if (world_)
        world_->bodyEnabled(*this);
}

// Uses the world found at enabling, since the current engine may have changed or gone by now.
void Rigidbody::onDisable() {
    if (world_)
        world_->bodyDisabled(*this);
}

void Rigidbody::setMass(float mass) {
    // Bullet treats zero mass as immovable, and addForce divides by mass, so zero or less becomes
    // 0.001.
    mass_ = mass > 0 ? mass : 1e-3f;
    if (body_ && world_)
        world_->bodySettingsChanged(*this);
}

void Rigidbody::setDrag(float drag) {
    drag_ = drag;
    // Bullet sets both dampings in one call, so the other one is passed again unchanged.
    if (body_)
        body_->body->setDamping(drag_, angularDrag_);
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = drag;
    if (body_)
        body_->body->setDamping(drag_, angularDrag_);
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    if (body_ && world_)
        world_->bodySettingsChanged(*this);
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic_ == kinematic)
        return;
    // Set before the world is told, because applyTo reads it to decide whether velocities are
    // handed over.
    kinematic_ = kinematic;
    if (!kinematic) {
        // A body released from kinematic starts at rest instead of resuming an old velocity.
        velocity_ = angularVelocity_ = glm::vec3(0.0f);
        pendingForce_ = pendingTorque_ = glm::vec3(0.0f);
    }
    if (body_ && world_)
        world_->bodyKinematicChanged(*this);
}

void Rigidbody::setMaxAngularVelocity(float limit) {
    // Enforced in pullTransforms after each step, not here. With a limit of 7, a spin of 10 is
    // scaled by 0.7 and keeps its axis; zero or less means no limit.
    maxAngularVelocity_ = limit;
}

void Rigidbody::setSleepThresholds(float linear, float angular) {
    linearSleep_ = linear;
    angularSleep_ = angular;
    if (body_)
        body_->body->setSleepingThresholds(linear, angular);
}

glm::vec3 Rigidbody::velocity() const {
    return body_ ? toGlm(body_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    if (!body_) {
        velocity_ = v;
        return;
    }
    if (kinematic_)
        return;
    body_->body->setLinearVelocity(toBt(v));
    // Bullet does not move a sleeping body, so a new velocity would have no effect until something
    // woke it.
    body_->body->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return body_ ? toGlm(body_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    if (!body_) {
        angularVelocity_ = w;
        return;
    }
    if (kinematic_)
        return;
    body_->body->setAngularVelocity(toBt(w));
    body_->body->activate(true);
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (kinematic_)
        return;  // kinematic bodies follow their transform only
    // Lasting pushes are summed as a force for the first step, while instant ones change the
    // stored velocity now. With mass 2, an acceleration of 3 adds a force of 6, and an impulse of
    // 6 adds a velocity of 3.
    if (!body_) {
        switch (mode) {
            case ForceMode::Force:
                pendingForce_ += force;
                break;
            case ForceMode::Acceleration:
                pendingForce_ += force * mass_;
                break;
            case ForceMode::Impulse:
                velocity_ += force / mass_;
                break;
            case ForceMode::VelocityChange:
                velocity_ += force;
                break;
        }
        return;
    }
    btRigidBody& b = *body_->body;
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(toBt(force));
            break;
        case ForceMode::Acceleration:
            b.applyCentralForce(toBt(force * mass_));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(toBt(force));
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + toBt(force));
            break;
    }
    b.activate(true);
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (kinematic_)
        return;
    if (!body_) {
        if (mode == ForceMode::VelocityChange)
            angularVelocity_ += torque;
        else
            pendingTorque_ += torque;  // applied over the first step once the body exists
        return;
    }
    btRigidBody& b = *body_->body;
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(t);
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + t);
            break;
        case ForceMode::Acceleration:
            // Torque is inertia times angular acceleration. Bullet stores the inverse world
            // inertia, so it is inverted back here.
            b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t);
            break;
    }
    b.activate(true);
}

bool Rigidbody::isSleeping() const {
    // A body that is merely slow enough to be a candidate for sleep still counts as awake.
    return body_ && !kinematic_ && body_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    if (body_)
        body_->body->activate(true);
}

void Rigidbody::sleep() {
    if (!body_ || kinematic_)
        return;
    // Velocities are cleared first, so the body does not carry on with its old motion when it
    // wakes.
    body_->body->setLinearVelocity(btVector3(0, 0, 0));
    body_->body->setAngularVelocity(btVector3(0, 0, 0));
    body_->body->setActivationState(ISLAND_SLEEPING);
}

glm::vec3 Rigidbody::position() const {
    // While a body exists this is Bullet's pose, so a transform moved by hand shows here only
    // after the next step has pushed it.
    return body_ ? toGlm(body_->body->getWorldTransform().getOrigin()) : transform().position();
}

glm::quat Rigidbody::rotation() const {
    return body_ ? toGlm(body_->body->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::applyTo(physics_detail::BulletObject& object) {
    btRigidBody& b = *object.body;
    b.setDamping(drag_, angularDrag_);
    b.setSleepingThresholds(linearSleep_, angularSleep_);
    if (!kinematic_) {
        b.setLinearVelocity(toBt(velocity_));
        b.setAngularVelocity(toBt(angularVelocity_));
        b.applyCentralForce(toBt(pendingForce_));
        b.applyTorque(toBt(pendingTorque_));
    }
    // Cleared for kinematic bodies too, so waiting forces are applied at most once and never saved
    // up for a later switch.
    pendingForce_ = pendingTorque_ = glm::vec3(0.0f);
}

}  // namespace engine
