/*
 * Turns each collider's sizes into Bullet shapes placed relative to its object, and enters or
 * removes the collider in the physics world as it is enabled or disabled. appendShapes() only adds
 * to the caller's list, so the shapes of several colliders can be gathered into one body. The
 * world is remembered on enabling, so disabling and refresh() act on that same world.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletObjects.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::ShapePart;
using physics_detail::toBt;

namespace {

// Serials are never reused, so contact tracking can use them as keys even after a collider is
// gone.
unsigned long long g_nextSerial = 1;

// Bullet's default 0.04 margin swallows thin boxes; keep it well inside the smallest extent.
float marginFor(const btVector3& halfExtents) {
    const float smallest = std::min({halfExtents.x(), halfExtents.y(), halfExtents.z()});
    // Half extents of 0.5, 0.02 and 0.5 give 0.005; a cube with half extent 0.5 would give 0.125
    // and is held to 0.04.
    return std::clamp(smallest * 0.25f, 0.001f, 0.04f);
}

ShapePart part(std::unique_ptr<btCollisionShape> shape, const glm::vec3& center) {
    ShapePart p;
    p.shape = std::move(shape);
    p.local.setOrigin(toBt(center));
    return p;
}

}  // namespace

Collider::Collider() : serial_(g_nextSerial++) {}

Collider::~Collider() = default;

// A disabled body counts as none, so the collider is then treated as static.
Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* body = gameObject().getComponent<Rigidbody>();
    return body && body->isActiveAndEnabled() ? body : nullptr;
}

const std::string& Collider::tag() const {
    return gameObject().tag();
}

// Leaving and entering again makes the world take the current sizes and flags. While disabled
// nothing is needed, as enabling does the same.
void Collider::refresh() {
    if (world_ && isActiveAndEnabled()) {
        world_->colliderDisabled(*this);
        world_->colliderEnabled(*this);
    }
}

void Collider::onEnable() {
    world_ = PhysicsWorld::current();
    if (world_)
        world_->colliderEnabled(*this);
}

void Collider::onDisable() {
    if (world_)
        world_->colliderDisabled(*this);
}

void SphereCollider::appendShapes(std::vector<ShapePart>& out) const {
    out.push_back(part(std::make_unique<btSphereShape>(radius), center));
}

void BoxCollider::appendShapes(std::vector<ShapePart>& out) const {
    // Bullet takes half extents; the floor of 0.001 keeps a zero or negative size from making a
    // degenerate box.
    const btVector3 half = toBt(glm::max(size * 0.5f, glm::vec3(1e-3f)));
    auto box = std::make_unique<btBoxShape>(half);
    box->setMargin(marginFor(half));
    out.push_back(part(std::move(box), center));
}

void CapsuleCollider::appendShapes(std::vector<ShapePart>& out) const {
    // Bullet's capsule height leaves out the caps: height 2 with radius 0.5 gives a shaft of 1. A
    // height below the diameter gives 0, a plain sphere of that radius.
    const float shaft = std::max(0.0f, height - 2.0f * radius);
    out.push_back(part(std::make_unique<btCapsuleShape>(radius, shaft), center));
}

void CylinderCollider::appendShapes(std::vector<ShapePart>& out) const {
    const btVector3 half(radius, height * 0.5f, radius);
    auto cylinder = std::make_unique<btCylinderShape>(half);
    cylinder->setMargin(marginFor(half));
    out.push_back(part(std::move(cylinder), center));
}

void RingCollider::appendShapes(std::vector<ShapePart>& out) const {
    // Each capsule spans one chord, its end spheres on the circle, so the tube is closed.
    const int n = std::max(3, segments);
    // Half the angle of one segment. With 24 segments and radius 0.5 it is 7.5 degrees, so each
    // chord is about 0.131 long and its middle lies about 0.496 from the centre.
    const float half = static_cast<float>(M_PI) / static_cast<float>(n);
    const float chord = 2.0f * radius * std::sin(half);
    const float midRadius = radius * std::cos(half);
    for (int i = 0; i < n; ++i) {
        const float phi = 2.0f * half * static_cast<float>(i) + half;
        const btVector3 tangent(-std::sin(phi), 0, std::cos(phi));
        const btVector3 side(-tangent.z(), 0, tangent.x());  // tangent x up
        ShapePart p;
        p.shape = std::make_unique<btCapsuleShapeX>(tubeRadius, chord);
        // The columns are tangent, up and side, though the arguments go row by row. This turns the
        // capsule's x axis along the chord; side must be tangent x up for a proper rotation.
        p.local.setBasis(btMatrix3x3(tangent.x(), 0, side.x(), tangent.y(), 1, side.y(),
                                     tangent.z(), 0, side.z()));
        p.local.setOrigin(btVector3(midRadius * std::cos(phi), 0, midRadius * std::sin(phi)));
        out.push_back(std::move(p));
    }
}

}  // namespace engine
