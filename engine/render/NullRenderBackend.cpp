/*
 * Empties the shared overlay as a frame begins, then publishes statistics holding the current
 * frame count and defaults elsewhere, so draw calls and triangles read zero.
 */
#include "engine/render/NullRenderBackend.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

void NullRenderBackend::beginFrame() {
    Renderer::overlay().clear();
}

void NullRenderBackend::render() {
    Renderer::FrameStats stats;
    stats.frame = Engine::current().time().frameCount;
    Renderer::setLastFrame(stats);
}

std::unique_ptr<Subsystem> createNullBackend(Engine& /*engine*/) {
    return std::make_unique<NullRenderBackend>();
}

}  // namespace engine
