#pragma once
#include <functional>

namespace engine {

class GameObject;

// An object template: a builder that creates a fresh object tree under `parent` (or at the
// root) and returns its top object. Instantiate it with instantiate() so that the components of
// the whole tree are awoken only once the tree is complete.
using Prefab = std::function<GameObject&(GameObject* parent)>;

GameObject& instantiate(const Prefab& prefab, GameObject* parent = nullptr);

}  // namespace engine
