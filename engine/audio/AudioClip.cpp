#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
std::uint64_t nextClipId = 1;
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)),
      id_(nextClipId++) {}

}  // namespace engine
