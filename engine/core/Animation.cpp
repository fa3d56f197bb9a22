#include "engine/core/Animation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Clip times add up frame deltas in float: an event or an end this close counts as passed, so
// an event at 0.3 s fires on the 15th frame of 0.02 s rather than the 16th.
constexpr float kTimeEpsilon = 1e-5f;

GameObject* findBone(GameObject& root, const std::string& name) {
    if (root.name() == name)
        return &root;
    for (GameObject* child : root.children())
        if (GameObject* found = findBone(*child, name))
            return found;
    return nullptr;
}

}  // namespace

void Animation::addClip(AnimationClip clip) {
    if (int i = indexOf(clip.name); i >= 0)
        clips_[static_cast<size_t>(i)] = std::move(clip);
    else
        clips_.push_back(std::move(clip));
    bound_ = false;
}

int Animation::indexOf(std::string_view name) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

AnimationClip* Animation::clip(std::string_view name) {
    const int i = indexOf(name);
    return i < 0 ? nullptr : &clips_[static_cast<size_t>(i)];
}

void Animation::setSpeed(float speed) {
    for (AnimationClip& c : clips_)
        c.speed = speed;
}

bool Animation::isPlaying(std::string_view name) const {
    return current_ >= 0 && clips_[static_cast<size_t>(current_)].name == name;
}

const AnimationClip* Animation::currentClip() const {
    return current_ < 0 ? nullptr : &clips_[static_cast<size_t>(current_)];
}

int Animation::bindingIndex(const std::string& bone) const {
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].bone == bone)
            return static_cast<int>(i);
    return -1;
}

void Animation::bindBones() {
    if (bound_)
        return;
    // Bones bound before keep their rest pose: a later clip must not take a pose for the rest.
    trackBindings_.clear();
    for (const AnimationClip& c : clips_) {
        std::vector<int>& indices = trackBindings_.emplace_back();
        for (const BoneTrack& track : c.tracks) {
            int index = bindingIndex(track.bone);
            if (index < 0) {
                Binding b;
                b.bone = track.bone;
                if (GameObject* bone = findBone(gameObject(), track.bone)) {
                    b.transform = &bone->transform();
                    b.restRotation = b.fromRotation = b.transform->localRotation();
                    b.restPosition = b.fromPosition = b.transform->localPosition();
                }
                bindings_.push_back(std::move(b));
                index = static_cast<int>(bindings_.size()) - 1;
            }
            indices.push_back(index);
        }
    }
    bound_ = true;
}

void Animation::beginBlend() {
    bindBones();
    for (Binding& b : bindings_)
        if (b.transform) {
            b.fromRotation = b.transform->localRotation();
            b.fromPosition = b.transform->localPosition();
        }
    blend_ = fadeLength > 0 ? 0.0f : 1.0f;
}

void Animation::start(int clip) {
    current_ = clip;
    time_ = 0;
    fresh_ = true;
    blendingToRest_ = false;
    ++generation_;
}

bool Animation::play(std::string_view name) {
    const int i = indexOf(name);
    if (i < 0)
        return false;
    queue_.clear();
    beginBlend();
    start(i);
    return true;
}

bool Animation::playQueued(std::string_view name) {
    const int i = indexOf(name);
    if (i < 0)
        return false;
    if (current_ < 0)
        return play(name);
    queue_.push_back(i);
    return true;
}

void Animation::stop() {
    if (current_ < 0 && queue_.empty())
        return;
    queue_.clear();
    beginBlend();
    current_ = -1;
    time_ = 0;
    blendingToRest_ = true;
    ++generation_;
}

bool Animation::fireEvents(float from, float to) {
    const unsigned generation = generation_;
    const int clip = current_;
    // Events at the very start of a clip fire with its first advance.
    const bool fresh = fresh_;
    fresh_ = false;
    // By index and by value: a handler may add clips, which moves them.
    for (size_t e = 0; e < clips_[static_cast<size_t>(clip)].events.size(); ++e) {
        const AnimationEvent event = clips_[static_cast<size_t>(clip)].events[e];
        const bool after =
            fresh ? event.time >= from - kTimeEpsilon : event.time > from + kTimeEpsilon;
        if (after && event.time <= to + kTimeEpsilon) {
            gameObject().sendMessage(event.function);
            if (generation_ != generation)
                return false;
        }
    }
    return true;
}

void Animation::advance(float dt) {
    if (current_ < 0)
        return;
    float step = dt * clips_[static_cast<size_t>(current_)].speed;
    // A long frame may finish a clip and run into the next: the time left over carries on, so
    // a queued clip's events come at the same moment after the first clip's start.
    while (current_ >= 0) {
        const AnimationClip& c = clips_[static_cast<size_t>(current_)];
        const float from = time_;
        const float length = c.length;
        const float speed = c.speed > 0 ? c.speed : 1.0f;
        const bool ends = from + step >= length - kTimeEpsilon;
        time_ = ends ? length : from + step;
        // A handler sees the bones at its event's moment (a hand letting go of a ball).
        applyPose(current_, time_, blend_, false);
        if (!fireEvents(from, time_))
            return;  // a handler started or stopped a clip: that holds from here
        if (!ends)
            return;
        const float leftover = std::max(0.0f, from + step - length) / speed;
        if (queue_.empty()) {
            stop();
            return;
        }
        const int next = queue_.front();
        queue_.erase(queue_.begin());
        beginBlend();
        start(next);
        step = leftover * clips_[static_cast<size_t>(next)].speed;
    }
}

void Animation::applyPose(int clip, float time, float weight, bool fromRest) {
    bindBones();
    // Bones the clip does not move go to rest.
    std::vector<BoneKey>& target = target_;
    target.resize(bindings_.size());
    for (size_t i = 0; i < bindings_.size(); ++i)
        target[i] = {0, bindings_[i].restRotation, bindings_[i].restPosition};
    if (clip >= 0) {
        const AnimationClip& c = clips_[static_cast<size_t>(clip)];
        const std::vector<int>& indices = trackBindings_[static_cast<size_t>(clip)];
        for (size_t t = 0; t < c.tracks.size(); ++t) {
            const BoneKey k = AnimationClip::sample(c.tracks[t], std::max(time, 0.0f));
            BoneKey& out = target[static_cast<size_t>(indices[t])];
            out.rotation = k.rotation;
            if (c.tracks[t].animatePosition)
                out.position = k.position;
        }
    }
    for (size_t i = 0; i < bindings_.size(); ++i) {
        Binding& b = bindings_[i];
        if (!b.transform)
            continue;
        const glm::quat from = fromRest ? b.restRotation : b.fromRotation;
        const glm::vec3 fromPosition = fromRest ? b.restPosition : b.fromPosition;
        b.transform->setLocalRotation(glm::slerp(from, target[i].rotation, weight));
        b.transform->setLocalPosition(glm::mix(fromPosition, target[i].position, weight));
    }
}

void Animation::sample(std::string_view name, float time) {
    const int i = indexOf(name);
    if (i >= 0)
        applyPose(i, time, 1.0f, true);
}

void Animation::resetPose() {
    applyPose(-1, 0, 1.0f, true);
}

void Animation::update() {
    const float dt = engine::time().deltaTime;
    if (blend_ < 1.0f)
        blend_ = std::min(1.0f, blend_ + (fadeLength > 0 ? dt / fadeLength : 1.0f));
    advance(dt);
    if (current_ >= 0) {
        applyPose(current_, time_, blend_, false);
    } else if (blendingToRest_) {
        applyPose(-1, 0, blend_, false);
        blendingToRest_ = blend_ < 1.0f;
    }
}

}  // namespace engine
