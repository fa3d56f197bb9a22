/*
 * Builds static court pieces: basis turns two directions into a rotation, and staticBox places a
 * box collider at a pose that can use one.
 */
#include "sim/CourtPieces.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace quarzo::court {

glm::quat basis(const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 y = glm::normalize(up);
    // forward must not run along up, or this cross product has no direction. With up (0,1,0) and
    // forward (0,1,1), x is (1,0,0) and z becomes (0,0,1).
    const glm::vec3 x = glm::normalize(glm::cross(y, forward));
    const glm::vec3 z = glm::cross(x, y);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

engine::GameObject& staticBox(const std::string& name, engine::GameObject* parent,
                              const glm::vec3& center, const glm::quat& rotation,
                              const glm::vec3& size, const engine::PhysicsMaterial& material) {
    engine::GameObject& object = engine::GameObject::create(name, parent);
    object.transform().setPosition(center);
    object.transform().setRotation(rotation);
    auto& box = object.addComponent<engine::BoxCollider>();
    box.size = size;
    box.material = material;
    return object;
}

}  // namespace quarzo::court
