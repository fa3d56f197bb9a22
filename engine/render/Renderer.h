#pragma once
#include <cstddef>

#include "engine/render/DrawList2D.h"

namespace engine {

// What the rest of the engine sees of the renderer, windowed or headless.
class Renderer {
  public:
    // The screen-space list drawn over the 3D scene this frame. The active backend clears it at
    // the start of every frame (Subsystem::beginFrame); fill it before the render step, that is
    // in update, lateUpdate or a subsystem's afterUpdate.
    static DrawList2D& overlay();

    struct FrameStats {
        long long frame = 0;  // frame count of the last rendered frame; 0: nothing rendered
        int drawCalls = 0;
        size_t triangles = 0;
        double cpuMilliseconds = 0;  // gathering and submitting the frame, without presenting
        // The whole frame's work, from its start to the end of presenting (the frame rate cap's
        // sleep after it left out; on a GPU with vsync, to the start of presenting, since that
        // swap waits for the display): what the scene scale is chosen by.
        double workMilliseconds = 0;
        // The swap alone (on a software renderer, most of the pixels are done in it).
        double presentMilliseconds = 0;
        float sceneScale = 1.0f;  // the 3D scene's size as a fraction of the window's
    };
    // Numbers of the last frame the window backend drew.
    static const FrameStats& lastFrame();
    static void setLastFrame(const FrameStats& stats);
};

}  // namespace engine
