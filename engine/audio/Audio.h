#pragma once
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

// The current sound output; a silent recording device until one is installed.
AudioDevice& device();
// Installs `device` (null: a fresh silent one) and returns the previous one.
std::unique_ptr<AudioDevice> setDevice(std::unique_ptr<AudioDevice> device);

// The machine's default output through OpenAL. When none can be opened this logs one line and
// returns a silent device, so the game runs on without sound.
std::unique_ptr<AudioDevice> openOutputDevice();

}  // namespace engine::audio
