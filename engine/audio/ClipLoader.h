#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipDecoder.h"

namespace engine {

// Loads clips by resource path ("Sounds/ring_1"), found in the app's resources (Resources)
// with the decoder's extensions tried in turn; a path that already names a file is used as it
// is. Clips are cached by path for the run, failures too, so a missing file is logged once.
class ClipLoader {
  public:
    static std::shared_ptr<AudioClip> load(const std::string& path);

    // Replaces the decoder (and empties the cache); null restores the native one.
    static void setDecoder(std::unique_ptr<ClipDecoder> decoder);
    static void clearCache();
};

}  // namespace engine
