/*
 * Keeps a list of lights in the order they awoke, from which main() picks the first active one;
 * onDestroy() must remove each light, as the list holds raw pointers.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
std::vector<Light*>& lights() {
    static std::vector<Light*> list;
    return list;
}
}  // namespace

Light* Light::main() {
    for (Light* l : lights())
        if (l->isActiveAndEnabled())
            return l;
    return nullptr;
}

glm::vec3 Light::direction() const {
    return glm::normalize(transform().forward());
}

void Light::awake() {
    lights().push_back(this);
}

void Light::onDestroy() {
    auto& list = lights();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace engine
