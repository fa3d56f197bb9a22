#pragma once

namespace engine {

// A piece of the engine that takes part in the frame beside the components: a window that
// polls events and presents, a physics world that steps, a UI event system.
class Subsystem {
  public:
    virtual ~Subsystem() = default;
    // Start of the frame, after input events were applied.
    virtual void beginFrame() {}
    // One physics step of `dt` scaled seconds, after every component's fixedUpdate.
    virtual void fixedStep(float /*dt*/) {}
    // After every component's update and before the deferred tasks resume.
    virtual void afterUpdate() {}
    // Draws the frame, after lateUpdate.
    virtual void render() {}
    // After the frame's destructions and scene loads.
    virtual void endFrame() {}
};

}  // namespace engine
