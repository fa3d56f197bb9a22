#pragma once

namespace engine {

// Frame timing, read by components through engine::time().
struct Time {
    double time = 0;          // scaled seconds since start, at the start of this frame
    double unscaledTime = 0;  // real (or virtual) seconds since start, at the start of this frame
    float deltaTime = 0;      // scaled frame delta; during a physics step it is fixedDeltaTime
    float unscaledDeltaTime = 0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;    // physics step, in scaled seconds
    double fixedTime = 0;            // scaled time of the physics steps run so far
    float maximumDeltaTime = 0.25f;  // a longer stall is clamped, so physics never spirals
    int maximumStepsPerFrame = 8;
    long long frameCount = 0;
    bool inFixedStep = false;
    long long epochMillis =
        0;  // wall-clock time of this frame (follows the virtual clock headless)
};

// The current engine's timing.
Time& time();

}  // namespace engine
