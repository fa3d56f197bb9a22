#include <sndfile.h>

#include <algorithm>
#include <vector>

#include "engine/audio/ClipDecoder.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// Every sample of the file, or none when it no longer opens (the clip then plays silence).
std::vector<std::int16_t> readSamples(const std::string& filePath, int channels,
                                      sf_count_t frames) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileCloser> file(sf_open(filePath.c_str(), SFM_READ, &info));
    if (!file || info.channels != channels) {
        logf("SndFileDecoder cannot read {} again", filePath);
        return {};
    }
    std::vector<std::int16_t> samples(std::size_t(frames) * std::size_t(channels));
    const sf_count_t read = sf_readf_short(file.get(), samples.data(), frames);
    samples.resize(std::size_t(std::max<sf_count_t>(read, 0)) * std::size_t(channels));
    return samples;
}

class SndFileDecoder : public ClipDecoder {
  public:
    const std::vector<std::string>& extensions() const override { return extensions_; }

    std::shared_ptr<AudioClip> decode(const std::string& filePath, const std::string& name,
                                      std::string& error) override {
        SF_INFO info{};
        std::unique_ptr<SNDFILE, SndFileCloser> file(sf_open(filePath.c_str(), SFM_READ, &info));
        if (!file) {
            error = sf_strerror(nullptr);
            return nullptr;
        }
        if (info.channels < 1 || info.channels > 2) {
            error = "only mono and stereo files are played";
            return nullptr;
        }
        // The header gives the length; the samples are read when first wanted (the file is
        // opened again then, so no handle stays open meanwhile).
        const int channels = info.channels;
        return std::make_shared<AudioClip>(name, info.samplerate, channels,
                                           static_cast<std::size_t>(info.frames),
                                           [filePath, channels, frames = info.frames] {
                                               return readSamples(filePath, channels, frames);
                                           });
    }

  private:
    std::vector<std::string> extensions_{".wav", ".ogg"};
};

}  // namespace

std::unique_ptr<ClipDecoder> makeSndFileDecoder() {
    return std::make_unique<SndFileDecoder>();
}

}  // namespace engine
