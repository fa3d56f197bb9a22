#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

class Transform;

// Plays keyframed clips on a skeleton of transforms under its object (bones found by name,
// forward kinematics through the transforms' parents). One clip plays at a time; queued clips
// follow it, and every change of clip, and the return to the rest pose when nothing is left,
// is blended from the pose of that moment over `fadeLength` seconds. A clip's events call the
// operation of that name on this object (GameObject::sendMessage) the frame playback passes
// them, each once per play of the clip.
class Animation : public Component {
  public:
    float fadeLength = 0.1f;

    std::string typeName() const override { return "Animation"; }

    void addClip(AnimationClip clip);
    AnimationClip* clip(std::string_view name);
    std::vector<AnimationClip>& clips() { return clips_; }
    // Sets the playback rate of every clip.
    void setSpeed(float speed);

    // Starts `name` now, dropping anything queued; false for an unknown clip.
    bool play(std::string_view name);
    // Plays `name` after the current clip and those queued before it (at once when idle).
    bool playQueued(std::string_view name);
    // Stops and blends back to the rest pose.
    void stop();
    bool isPlaying() const { return current_ >= 0; }
    bool isPlaying(std::string_view name) const;
    // The clip playing and its time (seconds of the clip), or null / 0 when idle.
    const AnimationClip* currentClip() const;
    float currentTime() const { return time_; }

    // Poses the bones at `time` of `name` at once, without events and leaving playback alone
    // (the next update poses them again): to measure a pose, such as where a hand will be.
    void sample(std::string_view name, float time);
    // Puts every bone the clips move back at rest, at once.
    void resetPose();

    void update() override;

  private:
    struct Binding {
        std::string bone;
        Transform* transform = nullptr;
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 restPosition{0.0f};
        glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};  // the pose a blend starts from
        glm::vec3 fromPosition{0.0f};
    };

    int indexOf(std::string_view name) const;
    void bindBones();
    int bindingIndex(const std::string& bone) const;
    void beginBlend();
    void start(int clip);
    void advance(float dt);
    // Fires the events of the current clip in (from, to]; false when a handler changed playback.
    bool fireEvents(float from, float to);
    // The bones at `time` of `clip` (rest for bones it does not move), blended from the pose
    // kept by beginBlend by `weight`; clip -1 is the rest pose.
    void applyPose(int clip, float time, float weight, bool fromRest);

    std::vector<AnimationClip> clips_;
    std::vector<Binding> bindings_;
    std::vector<std::vector<int>> trackBindings_;  // per clip, per track: its bone's binding
    std::vector<BoneKey> target_;                  // applyPose's pose, kept to spare allocations
    bool bound_ = false;
    std::vector<int> queue_;
    int current_ = -1;
    float time_ = 0;
    bool fresh_ = false;  // the clip has not advanced yet: events at its start are still due
    float blend_ = 1.0f;  // 0 at a change of clip, 1 once the fade is over
    bool blendingToRest_ = false;
    unsigned generation_ = 0;  // counts changes of playback, so event handlers can change it
};

}  // namespace engine
