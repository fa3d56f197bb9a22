#include <sndfile.h>

#include <vector>

#include "engine/audio/ClipDecoder.h"

namespace engine {

namespace {

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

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
        std::vector<std::int16_t> samples(std::size_t(info.frames) * std::size_t(info.channels));
        const sf_count_t read = sf_readf_short(file.get(), samples.data(), info.frames);
        if (read < 0) {
            error = sf_strerror(file.get());
            return nullptr;
        }
        samples.resize(std::size_t(read) * std::size_t(info.channels));
        return std::make_shared<AudioClip>(name, info.samplerate, info.channels,
                                           std::move(samples));
    }

  private:
    std::vector<std::string> extensions_{".wav", ".ogg"};
};

}  // namespace

std::unique_ptr<ClipDecoder> makeSndFileDecoder() {
    return std::make_unique<SndFileDecoder>();
}

}  // namespace engine
