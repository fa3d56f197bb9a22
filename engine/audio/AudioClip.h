#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Decoded sound: interleaved 16-bit samples. Shared (std::shared_ptr) between the loader's cache,
// the sources that play it and the device, which uploads it on first use. A clip may be made
// from its file's header alone and decode its samples when they are first read: a run whose
// device only keeps time (headless) never decodes, and a window decodes a track when it plays.
class AudioClip {
  public:
    using Decode = std::function<std::vector<std::int16_t>()>;

    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
    // `frames` from the header; `decode` gives the samples (as many frames, or fewer when the
    // file ends early) the first time they are read.
    AudioClip(std::string name, int sampleRate, int channels, std::size_t frames, Decode decode);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return frames_; }
    // Seconds.
    double length() const { return sampleRate_ > 0 ? double(frames()) / sampleRate_ : 0.0; }
    // Decodes first if the clip was made from its header.
    const std::vector<std::int16_t>& samples() const;
    bool decoded() const { return !decode_; }
    // Unique for the run: devices key their uploaded copies by it.
    std::uint64_t id() const { return id_; }

  private:
    std::string name_;
    int sampleRate_;
    int channels_;
    mutable std::size_t frames_;
    mutable std::vector<std::int16_t> samples_;
    mutable Decode decode_;
    std::uint64_t id_;
};

}  // namespace engine
