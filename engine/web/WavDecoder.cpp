// The web build's sound decoder: 16-bit PCM WAV files (RIFF), mono or stereo, read directly,
// since there is no libsndfile there (engine/audio/SndFileDecoder.cpp is the native one). Ogg
// files are not read: the clip loader falls back to the same name's WAV when there is one.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/ClipDecoder.h"

namespace engine {

namespace {

std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint16_t le16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

class WavDecoder : public ClipDecoder {
  public:
    const std::vector<std::string>& extensions() const override { return extensions_; }

    std::shared_ptr<AudioClip> decode(const std::string& filePath, const std::string& name,
                                      std::string& error) override {
        std::ifstream in(filePath, std::ios::binary);
        if (!in) {
            error = "cannot open the file";
            return nullptr;
        }
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                               std::istreambuf_iterator<char>());
        if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
            std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
            error = "not a RIFF WAVE file";
            return nullptr;
        }
        int channels = 0, rate = 0, bitsPerSample = 0, format = 0;
        const unsigned char* data = nullptr;
        std::size_t dataBytes = 0;
        for (std::size_t at = 12; at + 8 <= bytes.size();) {
            const unsigned char* chunk = bytes.data() + at;
            const std::size_t size = le32(chunk + 4);
            const std::size_t avail = bytes.size() - at - 8;
            if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && avail >= 16) {
                format = le16(chunk + 8);
                channels = le16(chunk + 10);
                rate = static_cast<int>(le32(chunk + 12));
                bitsPerSample = le16(chunk + 22);
            } else if (std::memcmp(chunk, "data", 4) == 0) {
                data = chunk + 8;
                dataBytes = std::min(size, avail);
            }
            at += 8 + size + (size & 1);
        }
        // 0xFFFE (extensible) carries PCM too when the sample size says 16 bits.
        if ((format != 1 && format != 0xFFFE) || bitsPerSample != 16 || !data) {
            error = "only 16-bit PCM WAV files are read";
            return nullptr;
        }
        if (channels < 1 || channels > 2 || rate <= 0) {
            error = "only mono and stereo files are played";
            return nullptr;
        }
        const std::size_t frames = dataBytes / (2 * static_cast<std::size_t>(channels));
        std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(channels));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(le16(data + 2 * i));
        return std::make_shared<AudioClip>(name, rate, channels, std::move(samples));
    }

  private:
    std::vector<std::string> extensions_{".wav"};
};

}  // namespace

// The web build's default decoder goes by the native one's name, so the clip loader needs no
// platform switch.
std::unique_ptr<ClipDecoder> makeSndFileDecoder() {
    return std::make_unique<WavDecoder>();
}

}  // namespace engine
