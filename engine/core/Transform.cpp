/*
 * Turns local position, rotation and scale into world values and back by recursing through
 * parent() up to the root, where local and world are the same. Nothing is cached, so a change to
 * an ancestor shows in the next read. The world setters store only the local value that gives the
 * requested pose under the current parent, so moving that parent later moves the object too.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

// The rightmost factor acts first: with (90, 0, 90), +x goes to +y under the z turn and then to +z
// under the x turn.
glm::quat quatFromEulerDegrees(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = quatFromEulerDegrees(degrees);
}

glm::vec3 Transform::localEulerAngles() const {
    return glm::degrees(glm::eulerAngles(localRotation_));
}

glm::vec3 Transform::eulerAngles() const {
    return glm::degrees(glm::eulerAngles(rotation()));
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

// Multiplied axis by axis, so 2 on the parent and 3 here give 6. Rotations are ignored, so the
// skew of a turned child under an uneven parent scale is not expressed.
glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const glm::vec3& world) {
    const Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
}

// From world = parent * local follows local = inverse(parent) * world; quaternion products do not
// commute, so the order matters.
void Transform::setRotation(const glm::quat& world) {
    const Transform* p = parent();
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    const Transform* p = parent();
    return p ? p->localToWorldMatrix() * localMatrix() : localMatrix();
}

// Needs every scale in the chain to be nonzero, or there is no inverse; setPosition() under a
// parent relies on this too.
glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::transformDirection(const glm::vec3& local) const {
    return rotation() * local;
}

// Multiplying on the right turns about the object's own axes. Normalizing keeps rounding errors
// from building up over repeated calls.
void Transform::rotateLocal(const glm::vec3& degrees) {
    localRotation_ = glm::normalize(localRotation_ * quatFromEulerDegrees(degrees));
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction, and normalizing it would yield
    // NaN, so the rotation is left alone.
    if (glm::length(dir) < 1e-6f)
        return;
    // quatLookAtLH keeps +z as forward, the convention of this engine.
    setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

}  // namespace engine
