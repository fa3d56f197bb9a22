/*
 * Owns the process's single current output device through a function-local static that is never
 * left null, so device() dereferences it unchecked while setDevice() swaps its owner.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenAlAudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

VoiceId AudioDevice::newVoiceId() {
    // Starts at 1 because 0 means no voice.
    static VoiceId next = 1;
    return next++;
}

namespace audio {

namespace {
std::unique_ptr<AudioDevice>& current() {
    static std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
    return device;
}
}  // namespace

AudioDevice& device() {
    return *current();
}

std::unique_ptr<AudioDevice> setDevice(std::unique_ptr<AudioDevice> device) {
    // The old device is moved out, not destroyed: references from earlier device() calls stay
    // valid for as long as the caller keeps it.
    std::unique_ptr<AudioDevice> previous = std::move(current());
    current() = device ? std::move(device) : std::make_unique<NullAudioDevice>();
    return previous;
}

std::unique_ptr<AudioDevice> openOutputDevice() {
    std::string error;
    if (auto device = OpenAlAudioDevice::open(error)) {
        logf("Audio: playing through {}", device->name());
        return device;
    }
    logf("Audio: no output device could be opened ({}); the game runs silent", error);
    return std::make_unique<NullAudioDevice>();
}

}  // namespace audio
}  // namespace engine
