/*
 * Keeps a list of awake cameras, from which the main one is chosen, and converts between pixels
 * and world points. The conversions work from the transform's axes and the field of view, not the
 * matrices, so a projection change must be made in both. Rays join two converted points.
 */
#include "engine/core/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Holds bare pointers, so onDestroy must remove what awake added.
std::vector<Camera*>& cameras() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : cameras()) {
        if (!c->isActiveAndEnabled())
            continue;
        // A tagged camera wins wherever it stands in the list; the first usable one is only a
        // fallback.
        if (c->gameObject().compareTag("MainCamera"))
            return c;
        if (!first)
            first = c;
    }
    return first;
}

void Camera::awake() {
    cameras().push_back(this);
}

void Camera::onDestroy() {
    auto& list = cameras();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

glm::vec2 Camera::pixelSize() const {
    return glm::vec2(engine().screenSize());
}

float Camera::aspect() const {
    glm::vec2 size = pixelSize();
    // A screen of zero height counts as square, which avoids a division by zero.
    return size.y > 0 ? size.x / size.y : 1.0f;
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    return glm::lookAtLH(t.position(), t.position() + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

Ray Camera::screenPointToRay(glm::vec2 screen) const {
    glm::vec3 nearPoint = screenToWorldPoint({screen, nearClip});
    glm::vec3 farPoint = screenToWorldPoint({screen, farClip});
    return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

glm::vec3 Camera::screenToWorldPoint(glm::vec3 s) const {
    const glm::vec2 size = pixelSize();
    const float ndcX = size.x > 0 ? s.x / size.x * 2.0f - 1.0f : 0.0f;
    const float ndcY = size.y > 0 ? s.y / size.y * 2.0f - 1.0f : 0.0f;
    // At 60 degrees and depth 10 this is tan(30 degrees) * 10, about 5.77 units.
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * s.z;
    const float halfWidth = halfHeight * aspect();
    const Transform& t = transform();
    return t.position() + t.forward() * s.z + t.right() * (ndcX * halfWidth) +
           t.up() * (ndcY * halfHeight);
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
    const Transform& t = transform();
    const glm::vec3 d = world - t.position();
    const float depth = glm::dot(d, t.forward());
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float halfWidth = halfHeight * aspect();
    // A point level with the camera has no projection: the divisions below would blow up.
    if (std::abs(depth) < 1e-6f)
        return {0, 0, depth};
    // Behind the camera the negative depth mirrors x and y, so callers need to check z first.
    const float ndcX = glm::dot(d, t.right()) / (depth * halfWidth);
    const float ndcY = glm::dot(d, t.up()) / (depth * halfHeight);
    const glm::vec2 size = pixelSize();
    return {(ndcX + 1.0f) * 0.5f * size.x, (ndcY + 1.0f) * 0.5f * size.y, depth};
}

}  // namespace engine
