/*
 * Holds the single overlay list and latest frame statistics that the active backend and other
 * callers share.
 */
#include "engine/render/Renderer.h"

namespace engine {

namespace {
Renderer::FrameStats g_lastFrame;
}

DrawList2D& Renderer::overlay() {
    static DrawList2D list;
    return list;
}

const Renderer::FrameStats& Renderer::lastFrame() {
    return g_lastFrame;
}

void Renderer::setLastFrame(const FrameStats& stats) {
    g_lastFrame = stats;
}

}  // namespace engine
