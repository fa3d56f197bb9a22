#pragma once
// Internal to engine/physics: the Bullet side of colliders and bodies.
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;

namespace physics_detail {

inline btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform toBtTransform(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(toBt(rotation), toBt(position));
}

struct ShapePart {
    std::unique_ptr<btCollisionShape> shape;
    btTransform local = btTransform::getIdentity();
};

// What a Bullet object's user pointer leads to: the body, and the collider of each compound
// child (a single entry when the shape is not split by collider).
struct Link {
    Rigidbody* body = nullptr;
    std::vector<Collider*> childOwner;
    Collider* colliderForChild(int index) const {
        if (childOwner.empty())
            return nullptr;
        if (index >= 0 && static_cast<size_t>(index) < childOwner.size())
            return childOwner[static_cast<size_t>(index)];
        return childOwner.front();
    }
};

// One object in the Bullet world: a static collider or a rigid body with its shapes.
struct BulletObject {
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // every shape, compound last
    btCollisionShape* root = nullptr;
    std::unique_ptr<btRigidBody> body;
    Link link;
    glm::vec3 lastPosition{0.0f};  // the pose last seen on or written to the transform
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

inline Link* linkOf(const btCollisionObject* object) {
    return object ? static_cast<Link*>(object->getUserPointer()) : nullptr;
}

}  // namespace physics_detail
}  // namespace engine
