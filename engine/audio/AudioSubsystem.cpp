#include "engine/audio/AudioSubsystem.h"

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"

namespace engine {

AudioSubsystem::AudioSubsystem(std::unique_ptr<AudioDevice> device) {
    audio::setDevice(std::move(device));
}

AudioSubsystem::~AudioSubsystem() {
    audio::setDevice(nullptr);
}

void AudioSubsystem::endFrame() {
    // Sound runs in real time: a paused game (time scale 0) still hears its clicks end.
    audio::device().tick(time().unscaledDeltaTime);
}

}  // namespace engine
