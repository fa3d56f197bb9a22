#pragma once
#include <string_view>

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
};

}  // namespace quarzo
