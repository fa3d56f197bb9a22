#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "engine/core/AnimationClip.h"
#include "engine/core/Skeleton.h"

namespace engine {
class Animation;
class GameObject;
}  // namespace engine

namespace quarzo {

class Player;

// The power shooter's figure: a basketball player of our own, a skeleton of fourteen bones
// moved by keyframed "aim" and "fire" clips, dressed in the machine's neon colours, seen from
// behind over its right shoulder.
struct PlayerFigure {
    engine::GameObject* man = nullptr;        // turned towards the hoop (Player's parent)
    engine::GameObject* figure = nullptr;     // the skeleton's root, with Animation and Player
    engine::GameObject* ballPoint = nullptr;  // on the right palm: the ball rides here
    Player* player = nullptr;
    engine::Animation* anim = nullptr;

    // The figure standing at `feet`, aiming at `hoopPoint`.
    static PlayerFigure build(const glm::vec3& feet, engine::GameObject* hoopPoint);

    // The bones at rest (the idle stance), parents first; names are the clips' track names.
    static std::vector<engine::BoneSpec> skeleton();
    // The standing pose of the bones that differ from the skeleton's straight rest.
    static void poseIdle(engine::GameObject& figure);
    // "aim": dip and bring the ball up to the set point; "fire": jump, extend and release
    // (event "shootEndEvent"), land (event "animOver" at its end).
    static engine::AnimationClip aimClip();
    static engine::AnimationClip fireClip();
    // The meshes on the bones.
    static void dress(engine::GameObject& figure);
};

}  // namespace quarzo
