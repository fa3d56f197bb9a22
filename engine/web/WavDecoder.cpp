// The web build's sound decoder: WAV files (RIFF) of 16-bit PCM, mono or stereo, or of mono IMA
// ADPCM (4 bits a sample, what scripts/web-pack makes of the game's sounds to send a quarter of
// the bytes), read directly since there is no libsndfile there (engine/audio/SndFileDecoder.cpp
// is the native one). Ogg files are not read.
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

constexpr int kImaSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kImaIndexChange[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// Mono IMA ADPCM blocks: a header (first sample, step index), then two samples a byte, low
// nibble first. `frames` (the fact chunk) trims the padding of the last block.
std::vector<std::int16_t> decodeIma(const unsigned char* data, std::size_t bytes,
                                    std::size_t blockAlign, std::size_t frames) {
    std::vector<std::int16_t> out;
    out.reserve(frames ? frames : bytes * 2);
    for (std::size_t at = 0; at + 4 <= bytes; at += blockAlign) {
        const unsigned char* block = data + at;
        const std::size_t size = std::min(blockAlign, bytes - at);
        int predictor = static_cast<std::int16_t>(le16(block));
        int index = std::clamp(static_cast<int>(block[2]), 0, 88);
        out.push_back(static_cast<std::int16_t>(predictor));
        for (std::size_t i = 4; i < size; ++i)
            for (int half = 0; half < 2; ++half) {
                const int nibble = half == 0 ? block[i] & 15 : block[i] >> 4;
                const int step = kImaSteps[index];
                int diff = step >> 3;
                if (nibble & 1)
                    diff += step >> 2;
                if (nibble & 2)
                    diff += step >> 1;
                if (nibble & 4)
                    diff += step;
                predictor = std::clamp(predictor + ((nibble & 8) ? -diff : diff), -32768, 32767);
                index = std::clamp(index + kImaIndexChange[nibble], 0, 88);
                out.push_back(static_cast<std::int16_t>(predictor));
            }
    }
    if (frames > 0 && out.size() > frames)
        out.resize(frames);
    return out;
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
        std::size_t blockAlign = 0, factFrames = 0;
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
                blockAlign = le16(chunk + 20);
                bitsPerSample = le16(chunk + 22);
            } else if (std::memcmp(chunk, "fact", 4) == 0 && size >= 4 && avail >= 4) {
                factFrames = le32(chunk + 8);
            } else if (std::memcmp(chunk, "data", 4) == 0) {
                data = chunk + 8;
                dataBytes = std::min(size, avail);
            }
            at += 8 + size + (size & 1);
        }
        constexpr int kImaAdpcm = 0x11;
        if (format == kImaAdpcm && channels == 1 && bitsPerSample == 4 && blockAlign > 4 && data &&
            rate > 0)
            return std::make_shared<AudioClip>(name, rate, 1,
                                               decodeIma(data, dataBytes, blockAlign, factFrames));
        // 0xFFFE (extensible) carries PCM too when the sample size says 16 bits.
        if ((format != 1 && format != 0xFFFE) || bitsPerSample != 16 || !data) {
            error = "only 16-bit PCM and mono IMA ADPCM WAV files are read";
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
