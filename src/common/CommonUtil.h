#pragma once
#include <glm/glm.hpp>

#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace quarzo {

class CommonUtil {
  public:
    // Destroys every direct child of obj (at the end of the frame).
    static void removeAllChildren(engine::GameObject* obj);
    // The first direct child named exactly `name`, or null; deeper descendants are not searched.
    static engine::GameObject* getChildByName(engine::GameObject* obj, std::string_view name);
    // A new object drawing `points` as a world-space line, colour and width blending from the
    // start values to the end values; it destroys itself after `duration` seconds when that is
    // above 0. Update a line that changes through its LineRenderer instead of drawing anew.
    static engine::GameObject* DrawLine(const std::vector<glm::vec3>& points, glm::vec4 sColor,
                                        glm::vec4 eColor, float sWidth, float eWidth,
                                        float duration);
};

}  // namespace quarzo
