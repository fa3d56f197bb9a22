/*
 * Builds clips and works out a track's pose at a given time. Keys and events are put in time order
 * as they are added. The binary search in sample relies on that order, so keys changed later must
 * keep it.
 */
#include "engine/core/AnimationClip.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

BoneKey AnimationClip::key(float time, const glm::vec3& degrees, const glm::vec3& position) {
    return {time, quatFromEulerDegrees(degrees), position};
}

BoneTrack& AnimationClip::track(std::string bone, std::vector<BoneKey> keys) {
    std::sort(keys.begin(), keys.end(),
              [](const BoneKey& a, const BoneKey& b) { return a.time < b.time; });
    tracks.push_back({std::move(bone), std::move(keys), false});
    // The reference holds only until another track is added, which may move the vector's elements.
    return tracks.back();
}

void AnimationClip::addEvent(float time, std::string function) {
    AnimationEvent event{time, std::move(function)};
    // Events at equal times keep the order they were added in.
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, std::move(event));
}

BoneKey AnimationClip::sample(const BoneTrack& track, float time) {
    const std::vector<BoneKey>& keys = track.keys;
    if (keys.empty())
        return {time};
    if (time <= keys.front().time)
        return keys.front();
    if (time >= keys.back().time)
        return keys.back();
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const BoneKey& k) { return t < k.time; });
    const BoneKey& b = *next;
    const BoneKey& a = *(next - 1);
    const float span = b.time - a.time;
    // Keys at 0 and 2 s sampled at 0.5 s give u = 0.25, eased to about 0.156.
    float u = span > 0 ? (time - a.time) / span : 1.0f;
    // Smoothstep: the bone eases out of one key and into the next.
    u = u * u * (3.0f - 2.0f * u);
    return {time, glm::slerp(a.rotation, b.rotation, u), glm::mix(a.position, b.position, u)};
}

}  // namespace engine
