/*
 * Creates one GameObject per BoneSpec in list order, looking up each parent by name among the
 * bones already built.
 */
#include "engine/core/Skeleton.h"

#include "engine/core/GameObject.h"

namespace engine {

std::vector<GameObject*> buildSkeleton(GameObject& root, const std::vector<BoneSpec>& bones) {
    std::vector<GameObject*> built;
    built.reserve(bones.size());
    for (const BoneSpec& spec : bones) {
        GameObject* parent = &root;
        // Runs to the end without stopping, so among bones with the same name the last one built
        // becomes the parent.
        for (GameObject* b : built)
            if (b->name() == spec.parent)
                parent = b;
        GameObject& bone = GameObject::create(spec.name, parent);
        bone.transform().setLocalPosition(spec.offset);
        built.push_back(&bone);
    }
    return built;
}

}  // namespace engine
