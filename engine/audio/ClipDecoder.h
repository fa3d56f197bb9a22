#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Turns a sound file into samples. Native builds decode with libsndfile; a web build, which has
// no libsndfile, installs a decoder of its own with ClipLoader::setDecoder.
class ClipDecoder {
  public:
    virtual ~ClipDecoder() = default;
    // The file's name extensions this decoder reads, tried in order (".wav", ".ogg").
    virtual const std::vector<std::string>& extensions() const = 0;
    // Null with `error` set when the file cannot be read.
    virtual std::shared_ptr<AudioClip> decode(const std::string& filePath, const std::string& name,
                                              std::string& error) = 0;
};

// libsndfile: WAV, Ogg Vorbis and the rest of what it reads.
std::unique_ptr<ClipDecoder> makeSndFileDecoder();

}  // namespace engine
