#pragma once
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Subsystem.h"

namespace engine {

// Installs a device as the current one for the engine's life (restoring a silent one after)
// and lets it reclaim finished voices at the end of every frame.
class AudioSubsystem : public Subsystem {
  public:
    explicit AudioSubsystem(std::unique_ptr<AudioDevice> device);
    ~AudioSubsystem() override;
    AudioSubsystem(const AudioSubsystem&) = delete;
    AudioSubsystem& operator=(const AudioSubsystem&) = delete;

    void endFrame() override;
};

}  // namespace engine
