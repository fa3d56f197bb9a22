#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

#include "engine/physics/PhysicsMaterial.h"

namespace engine {
class GameObject;
}

namespace quarzo::court {

// The rotation whose local +y runs along `up` and local +z along `forward` (made square to up).
glm::quat basis(const glm::vec3& forward, const glm::vec3& up);

// A static box: an object named `name` under `parent` at the given world pose, with a box
// collider of full size `size` centred on it.
engine::GameObject& staticBox(const std::string& name, engine::GameObject* parent,
                              const glm::vec3& center, const glm::quat& rotation,
                              const glm::vec3& size, const engine::PhysicsMaterial& material);

}  // namespace quarzo::court
