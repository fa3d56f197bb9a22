/*
 * Puts finished signals on disk through libsndfile, as dithered WAV or as Vorbis. Both writers
 * open their handle through one helper that turns a failed open into an exception, and the handle
 * closes when its owner leaves scope. Vorbis output goes to a sibling file first, which is decoded
 * and compared with the existing file before it replaces it or is dropped.
 */
#include "AudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace quarzo::soundgen {

namespace {

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileCloser>;

SndFilePtr openForWrite(const std::string& path, SF_INFO& info) {
    SndFilePtr file(sf_open(path.c_str(), SFM_WRITE, &info));
    // There is no handle to ask after a failed open, so the null argument fetches the library's
    // last open error.
    if (!file)
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    return file;
}

// Interleaved samples of a whole file; empty when it cannot be read.
std::vector<float> decodeAll(const std::string& path) {
    SF_INFO info{};
    SndFilePtr file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file)
        return {};
    std::vector<float> samples(std::size_t(info.frames) * std::size_t(info.channels));
    const sf_count_t read = sf_readf_float(file.get(), samples.data(), info.frames);
    // A short read shrinks the vector to the frames really decoded, and a negative count becomes
    // empty.
    samples.resize(std::size_t(std::max<sf_count_t>(read, 0)) * std::size_t(info.channels));
    return samples;
}

}  // namespace

void writeWav16(const std::string& path, const Signal& mono, std::uint64_t ditherSeed) {
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SndFilePtr file = openForWrite(path, info);

    Random random(ditherSeed);
    std::vector<short> samples(mono.size());
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const double dither = (random.uniform() - random.uniform());  // TPDF, +-1 LSB
        const double value = std::round(mono[i] * 32767.0 + dither);
        // Dither can push a full-scale sample past the range: 1.0 with dither 0.6 rounds to 32768,
        // which a short cannot hold.
        samples[i] = static_cast<short>(std::clamp(value, -32767.0, 32767.0));
    }
    if (sf_write_short(file.get(), samples.data(), sf_count_t(samples.size())) !=
        sf_count_t(samples.size()))
        throw std::runtime_error("short write to " + path);
}

void writeOggVorbis(const std::string& path, const Stereo& stereo, double quality) {
    const std::string fresh = path + ".new";
    {
        // This block closes the encoder before the file is decoded below; until then the stream
        // may be incomplete.
        SF_INFO info{};
        info.samplerate = kSampleRate;
        info.channels = 2;
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        SndFilePtr file = openForWrite(fresh, info);
        // The quality has to be set before the first samples are written.
        sf_command(file.get(), SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));

        std::vector<float> interleaved(stereo.left.size() * 2);
        for (std::size_t i = 0; i < stereo.left.size(); ++i) {
            interleaved[2 * i] = stereo.left[i];
            interleaved[2 * i + 1] = stereo.right[i];
        }
        const auto frames = sf_count_t(stereo.left.size());
        if (sf_writef_float(file.get(), interleaved.data(), frames) != frames)
            throw std::runtime_error("short write to " + fresh);
    }
    const std::vector<float> existing = decodeAll(path);
    // An empty result means a missing or unreadable old file, so the new one takes its place.
    if (!existing.empty() && existing == decodeAll(fresh)) {
        std::filesystem::remove(fresh);
        return;
    }
    std::filesystem::rename(fresh, path);
}

}  // namespace quarzo::soundgen
