#pragma once
#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

class GameObject;

// One bone of a skeleton: its name, its parent's name (empty: the skeleton's root object) and
// where it sits in its parent's space at rest.
struct BoneSpec {
    std::string name;
    std::string parent;
    glm::vec3 offset{0.0f};
};

// Builds the bones as a tree of objects under `root`, in the order given (a parent before its
// children); each bone's world pose is its parents' chain (forward kinematics through the
// transforms). Returns the bones in that order; an unknown parent hangs the bone on `root`.
std::vector<GameObject*> buildSkeleton(GameObject& root, const std::vector<BoneSpec>& bones);

}  // namespace engine
