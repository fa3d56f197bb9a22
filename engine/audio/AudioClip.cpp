/*
 * Builds clips from ready samples, or from a frame count and a decode callback that runs at the
 * first samples() call and whose real sample count then replaces the given one.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
std::uint64_t nextClipId = 1;
}

// Members initialise in declaration order, so frames_ reads samples.size() before samples_ takes
// the vector; 6 samples in 2 channels make 3 frames.
AudioClip::AudioClip(std::string name, int sampleRate, int channels,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0),
      samples_(std::move(samples)),
      id_(nextClipId++) {}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::size_t frames,
                     Decode decode)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(frames),
      decode_(std::move(decode)),
      id_(nextClipId++) {}

const std::vector<std::int16_t>& AudioClip::samples() const {
    if (decode_) {
        Decode decode = std::move(decode_);
        decode_ = nullptr;
        samples_ = decode();
        if (channels_ > 0)
            frames_ = samples_.size() / static_cast<std::size_t>(channels_);
    }
    return samples_;
}

}  // namespace engine
