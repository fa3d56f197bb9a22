#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Decoded sound: interleaved 16-bit samples. Shared (std::shared_ptr) between the loader's cache,
// the sources that play it and the device, which uploads it on first use.
class AudioClip {
  public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }
    // Seconds.
    double length() const { return sampleRate_ > 0 ? double(frames()) / sampleRate_ : 0.0; }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    // Unique for the run: devices key their uploaded copies by it.
    std::uint64_t id() const { return id_; }

  private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<std::int16_t> samples_;
    std::uint64_t id_;
};

}  // namespace engine
