#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace engine {

// One key of a bone: its local rotation (and, on tracks that move, its local position) at
// `time` seconds into the clip.
struct BoneKey {
    float time = 0;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 position{0.0f};
};

// The keys of one bone, found by name under the animated object. Tracks with `animatePosition`
// false leave the bone's position at rest and turn it only.
struct BoneTrack {
    std::string bone;
    std::vector<BoneKey> keys;  // in time order
    bool animatePosition = false;
};

// A named moment of a clip: the animation calls the operation of that name on its object's
// components (GameObject::sendMessage) when playback passes it.
struct AnimationEvent {
    float time = 0;
    std::string function;
};

// A keyframed clip of a skeleton: bone tracks and events over `length` seconds.
class AnimationClip {
  public:
    std::string name;
    float length = 0;
    float speed = 1.0f;  // playback rate
    std::vector<BoneTrack> tracks;
    std::vector<AnimationEvent> events;  // in time order

    // A key from Euler degrees (z, then x, then y, as transforms use them).
    static BoneKey key(float time, const glm::vec3& degrees, const glm::vec3& position = {});
    // Adds a track of rotation keys for `bone`; returns it so positions can be switched on.
    BoneTrack& track(std::string bone, std::vector<BoneKey> keys);
    void addEvent(float time, std::string function);

    // The track's pose at `time` (clamped to its keys), eased between keys so each key is a
    // held pose rather than a corner.
    static BoneKey sample(const BoneTrack& track, float time);
};

}  // namespace engine
