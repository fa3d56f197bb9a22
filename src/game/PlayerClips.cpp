#include <string>

#include "engine/core/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/PlayerFigure.h"
#include "sim/PowerShotTuning.h"

namespace quarzo {

namespace {

using engine::AnimationClip;
using engine::BoneKey;

// Euler degrees of a bone's local turn (x swings a limb forward for negative values, z
// sideways); the bones' rest is straight, arms and legs hanging along -y.
struct Pose {
    const char* bone;
    glm::vec3 degrees;
};

// The standing stance, which the figure rests in and the clips start and end near.
const Pose kIdle[] = {
    {"Spine", {3, 0, 0}},       {"Head", {-4, 0, 0}},    {"UpperArm.L", {6, 0, -9}},
    {"ForeArm.L", {-18, 0, 0}}, {"Hand.L", {-6, 0, 0}},  {"UpperArm.R", {6, 0, 9}},
    {"ForeArm.R", {-18, 0, 0}}, {"Hand.R", {-6, 0, 0}},  {"Thigh.L", {-4, 0, -3}},
    {"Shin.L", {6, 0, 0}},      {"Thigh.R", {-4, 0, 3}}, {"Shin.R", {6, 0, 0}},
};

// One key per bone at `time`: the bones listed, the idle stance for the rest.
struct Frame {
    float time;
    float hipsHeight;  // hips above the feet (standing: 1.62)
    std::vector<Pose> poses;
};

glm::vec3 idleOf(const std::string& bone) {
    for (const Pose& p : kIdle)
        if (bone == p.bone)
            return p.degrees;
    return glm::vec3(0.0f);
}

AnimationClip clipOf(const char* name, float length, const std::vector<Frame>& frames) {
    AnimationClip clip;
    clip.name = name;
    clip.length = length;
    for (const engine::BoneSpec& bone : PlayerFigure::skeleton()) {
        std::vector<BoneKey> keys;
        for (const Frame& f : frames) {
            glm::vec3 degrees = idleOf(bone.name);
            for (const Pose& p : f.poses)
                if (bone.name == p.bone)
                    degrees = p.degrees;
            glm::vec3 position = bone.offset;
            if (bone.name == "Hips")
                position.y = f.hipsHeight;
            keys.push_back(AnimationClip::key(f.time, degrees, position));
        }
        clip.track(bone.name, std::move(keys)).animatePosition = bone.name == "Hips";
    }
    return clip;
}

// The set point: ball above the right eye, elbow under it, knees bent.
const std::vector<Pose> kSet = {
    {"Spine", {5, 0, 0}},           {"Chest", {-4, 0, 0}},       {"Head", {-14, 0, 0}},
    {"UpperArm.R", {-95, 0, 14}},   {"ForeArm.R", {-90, 0, 0}},  {"Hand.R", {-80, 0, 0}},
    {"UpperArm.L", {-104, 0, -26}}, {"ForeArm.L", {-62, 0, 28}}, {"Hand.L", {20, 0, 0}},
    {"Thigh.L", {-28, 0, -4}},      {"Shin.L", {44, 0, 0}},      {"Thigh.R", {-28, 0, 4}},
    {"Shin.R", {44, 0, 0}},
};

}  // namespace

void PlayerFigure::poseIdle(engine::GameObject& figure) {
    // Bones are found by name anywhere under the figure.
    std::vector<engine::GameObject*> stack{&figure};
    while (!stack.empty()) {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        const glm::vec3 degrees = idleOf(o->name());
        if (degrees != glm::vec3(0.0f))
            o->transform().setLocalEulerAngles(degrees);
        for (engine::GameObject* child : o->children())
            stack.push_back(child);
    }
}

AnimationClip PlayerFigure::aimClip() {
    return clipOf("aim", power::kAimLength,
                  {
                      {0.0f, 1.62f, {}},
                      // Gather: dip, both hands bring the ball in front of the waist.
                      {0.2f,
                       1.47f,
                       {{"Spine", {16, 0, 0}},
                        {"Head", {-10, 0, 0}},
                        {"UpperArm.R", {-45, 0, 10}},
                        {"ForeArm.R", {-85, 0, 0}},
                        {"Hand.R", {-70, 0, 0}},
                        {"UpperArm.L", {-40, 0, -16}},
                        {"ForeArm.L", {-72, 0, 20}},
                        {"Thigh.L", {-36, 0, -4}},
                        {"Shin.L", {58, 0, 0}},
                        {"Thigh.R", {-36, 0, 4}},
                        {"Shin.R", {58, 0, 0}}}},
                      {power::kAimLength, 1.53f, kSet},
                  });
}

AnimationClip PlayerFigure::fireClip() {
    AnimationClip clip =
        clipOf("fire", power::kFireLength,
               {
                   {0.0f, 1.53f, kSet},
                   // Legs drive up, the elbow starts to lift.
                   {0.17f,
                    1.70f,
                    {{"Spine", {2, 0, 0}},
                     {"Head", {-16, 0, 0}},
                     {"UpperArm.R", {-125, 0, 10}},
                     {"ForeArm.R", {-62, 0, 0}},
                     {"Hand.R", {-55, 0, 0}},
                     {"UpperArm.L", {-118, 0, -26}},
                     {"ForeArm.L", {-50, 0, 26}},
                     {"Thigh.L", {-6, 0, -3}},
                     {"Shin.L", {10, 0, 0}},
                     {"Thigh.R", {-6, 0, 3}},
                     {"Shin.R", {10, 0, 0}}}},
                   // Release at the top of the jump, the arm straight up and forward.
                   {power::kReleaseTime,
                    1.82f,
                    {{"Spine", {-2, 0, 0}},
                     {"Head", {-18, 0, 0}},
                     {"UpperArm.R", {-150, 0, 6}},
                     {"ForeArm.R", {-15, 0, 0}},
                     {"Hand.R", {-15, 0, 0}},
                     {"UpperArm.L", {-128, 0, -34}},
                     {"ForeArm.L", {-24, 0, 20}},
                     {"Thigh.L", {4, 0, -3}},
                     {"Shin.L", {14, 0, 0}},
                     {"Thigh.R", {4, 0, 3}},
                     {"Shin.R", {14, 0, 0}}}},
                   // Follow-through: the wrist drops over the rim.
                   {0.48f,
                    1.70f,
                    {{"Head", {-14, 0, 0}},
                     {"UpperArm.R", {-148, 0, 6}},
                     {"ForeArm.R", {-12, 0, 0}},
                     {"Hand.R", {70, 0, 0}},
                     {"UpperArm.L", {-96, 0, -30}},
                     {"ForeArm.L", {-30, 0, 16}},
                     {"Thigh.L", {-2, 0, -3}},
                     {"Shin.L", {10, 0, 0}},
                     {"Thigh.R", {-2, 0, 3}},
                     {"Shin.R", {10, 0, 0}}}},
                   // Landing: knees take it, the arms come down.
                   {power::kFireLength,
                    1.52f,
                    {{"Spine", {8, 0, 0}},
                     {"UpperArm.R", {-96, 0, 8}},
                     {"ForeArm.R", {-20, 0, 0}},
                     {"Hand.R", {50, 0, 0}},
                     {"UpperArm.L", {-40, 0, -18}},
                     {"ForeArm.L", {-30, 0, 10}},
                     {"Thigh.L", {-26, 0, -4}},
                     {"Shin.L", {40, 0, 0}},
                     {"Thigh.R", {-26, 0, 4}},
                     {"Shin.R", {40, 0, 0}}}},
               });
    clip.addEvent(power::kReleaseTime, "shootEndEvent");
    clip.addEvent(power::kFireLength, "animOver");
    return clip;
}

}  // namespace quarzo
