#include "game/PlayerFigure.h"

#include "engine/core/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "sim/Player.h"
#include "sim/PowerShotTuning.h"

namespace quarzo {

namespace {

// The right palm faces the bone's -z (backwards while the arm hangs, up at the set point with
// the wrist cocked, towards the hoop at the release); the ball rests on it, its radius plus the
// palm's thickness out in world units, a little along the hand.
constexpr glm::vec3 kBallOnPalm{0.0f, -0.16f, -(0.28f + 0.04f) / power::kFigureScale};

engine::GameObject* boneNamed(const std::vector<engine::GameObject*>& bones, const char* name) {
    for (engine::GameObject* bone : bones)
        if (bone->name() == name)
            return bone;
    return nullptr;
}

}  // namespace

std::vector<engine::BoneSpec> PlayerFigure::skeleton() {
    // About 3.2 units tall (the ring hangs at 5.25): a player a little short of the hoop's
    // scale, so the ball reads big in the hand as in an arcade game.
    return {
        {"Hips", "", {0.0f, 1.62f, 0.0f}},
        {"Spine", "Hips", {0.0f, 0.18f, 0.0f}},
        {"Chest", "Spine", {0.0f, 0.42f, 0.0f}},
        {"Head", "Chest", {0.0f, 0.50f, 0.0f}},
        {"UpperArm.L", "Chest", {-0.42f, 0.34f, 0.0f}},
        {"ForeArm.L", "UpperArm.L", {0.0f, -0.58f, 0.0f}},
        {"Hand.L", "ForeArm.L", {0.0f, -0.50f, 0.0f}},
        {"UpperArm.R", "Chest", {0.42f, 0.34f, 0.0f}},
        {"ForeArm.R", "UpperArm.R", {0.0f, -0.58f, 0.0f}},
        {"Hand.R", "ForeArm.R", {0.0f, -0.50f, 0.0f}},
        {"Thigh.L", "Hips", {-0.19f, -0.06f, 0.0f}},
        {"Shin.L", "Thigh.L", {0.0f, -0.76f, 0.0f}},
        {"Thigh.R", "Hips", {0.19f, -0.06f, 0.0f}},
        {"Shin.R", "Thigh.R", {0.0f, -0.76f, 0.0f}},
    };
}

PlayerFigure PlayerFigure::build(const glm::vec3& feet, engine::GameObject* hoopPoint) {
    PlayerFigure f;
    f.man = &engine::GameObject::create("PlayerMan");
    f.man->transform().setPosition(feet);
    f.figure = &engine::GameObject::create("Player", f.man);
    f.figure->transform().setLocalScale(glm::vec3(power::kFigureScale));
    const std::vector<engine::GameObject*> bones = engine::buildSkeleton(*f.figure, skeleton());
    poseIdle(*f.figure);
    f.ballPoint = &engine::GameObject::create("BallPoint", boneNamed(bones, "Hand.R"));
    f.ballPoint->transform().setLocalPosition(kBallOnPalm);
    // The ball keeps its own size in the drawn-smaller hand.
    f.ballPoint->transform().setLocalScale(glm::vec3(1.0f / power::kFigureScale));
    dress(*f.figure);

    f.anim = &f.figure->addComponent<engine::Animation>();
    f.anim->fadeLength = power::kClipFade;
    f.anim->addClip(aimClip());
    f.anim->addClip(fireClip());
    f.player = &f.figure->addComponent<Player>();
    f.player->anim = f.anim;
    f.player->ballPoint = f.ballPoint;
    f.player->hoopPoint = hoopPoint;
    return f;
}

}  // namespace quarzo
