#pragma once

namespace engine {
class GameObject;
}

namespace quarzo {

// One cell of the profile settings' avatar grid: the avatar on a dark disc, a lit ring with a
// tick that marks the avatar in use, and a tap that chooses it (an AvatarGridItem).
struct AvatarCellTemplate {
    static constexpr float SIZE = 120;
    static engine::GameObject& build(engine::GameObject* parent);
};

}  // namespace quarzo
