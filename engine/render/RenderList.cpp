/*
 * Turns the scene into sorted draw data for one camera. Each build empties the previous lists,
 * takes the camera and light values, sorts the visible meshes into two passes and appends line
 * geometry. The eye and forward vectors must be set before the renderers are visited, because
 * depths, shadow choice and line strips depend on them. Items share ownership of their mesh and
 * material, keeping both alive until the next build.
 */
#include "engine/render/RenderList.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void RenderList::build(const Camera& camera) {
    opaque.clear();
    transparent.clear();
    shadowCasters.clear();
    lineVertices.clear();
    lineIndices.clear();

    view = camera.viewMatrix();
    projection = camera.projectionMatrix();
    viewProjection = projection * view;
    eye = camera.transform().position();
    forward = camera.transform().forward();
    backgroundBottom = camera.backgroundColor;
    // A top colour with zero alpha counts as unset, giving a uniform background.
    backgroundTop =
        camera.backgroundTopColor.a > 0.0f ? camera.backgroundTopColor : camera.backgroundColor;

    if (const Light* light = Light::main()) {
        lightDirection = light->direction();
        lightColor = light->color * light->intensity;
        ambientColor = light->ambientColor;
        shadowStrength = light->shadowStrength;
    } else {
        lightDirection = {0.0f, -1.0f, 0.0f};
        lightColor = glm::vec3(0.0f);
        ambientColor = glm::vec3(1.0f);
        shadowStrength = 0.0f;
    }

    for (MeshRenderer* r : MeshRenderer::all()) {
        // A renderer skipped here casts no shadow either.
        if (!r->visible || !r->mesh || !r->sharedMaterial() || !r->isActiveAndEnabled())
            continue;
        const Transform& t = r->transform();
        DrawItem item;
        item.mesh = r->mesh;
        item.material = r->sharedMaterial();
        item.model = t.localToWorldMatrix();
        const glm::vec3 origin(item.model[3]);
        // With the eye at (0, 0, -10) looking along +z, an origin at (3, 0, 2) has depth 12; the
        // sideways offset does not count. Objects behind the camera get a negative depth and are
        // still listed.
        item.viewDepth = glm::dot(origin - eye, forward);
        item.receiveShadows = r->receiveShadows;
        if (r->shadowRadius > 0.0f)
            shadowCasters.push_back({origin, r->shadowRadius});
        (item.material->isTransparentPass() ? transparent : opaque).push_back(std::move(item));
    }

    // Front to back: the depth test then skips shading most hidden pixels, which matters far
    // more than state changes on a software renderer (the scenes here have a few dozen items).
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderOrder != b.material->renderOrder)
            return a.material->renderOrder < b.material->renderOrder;
        return a.viewDepth < b.viewDepth;
    });
    // Stable, so items with equal order and depth keep their registration order and blend the same
    // way each frame.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) {
                         if (a.material->renderOrder != b.material->renderOrder)
                             return a.material->renderOrder < b.material->renderOrder;
                         return a.viewDepth > b.viewDepth;
                     });
    if (shadowCasters.size() > kMaxShadowCasters) {
        const glm::vec3 e = eye;
        // Only the nearest 16 need ordering; squared distances compare the same way as distances
        // and save the roots.
        std::partial_sort(shadowCasters.begin(), shadowCasters.begin() + kMaxShadowCasters,
                          shadowCasters.end(), [e](const ShadowCaster& a, const ShadowCaster& b) {
                              return glm::dot(a.centre - e, a.centre - e) <
                                     glm::dot(b.centre - e, b.centre - e);
                          });
        shadowCasters.resize(kMaxShadowCasters);
    }

    for (LineRenderer* line : LineRenderer::all())
        if (line->isActiveAndEnabled())
            line->buildGeometry(eye, lineVertices, lineIndices);
}

size_t RenderList::triangleCount() const {
    size_t n = lineIndices.size() / 3;
    for (const auto* list : {&opaque, &transparent})
        for (const DrawItem& item : *list)
            n += item.mesh->triangleCount();
    return n;
}

}  // namespace engine
