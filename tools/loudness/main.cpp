// Measures sound files as the game plays them, and captures of the game's output.
//
//   mixmeter [--gain SCALE] FILE...   each file's peak, RMS and BS.1770 loudness, scaled by the
//                                     volume the game plays it at (a linear scale, 1 = as is)
//   mixmeter --capture FILE           a whole capture: its levels, the spread of its momentary
//                                     loudness (the quiet percentiles are the music bed) and its
//                                     loudest moments
//
// Several --gain options may come between files; each applies to the files after it.

#include <fmt/core.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Bs1770.h"

using namespace quarzo::loudness;

namespace {

// Holds a decoded file with one vector per channel, all of equal length; measuring code takes its
// length from the first.
struct Sound {
    int sampleRate = 0;
    std::vector<Channel> channels;
};

bool readSound(const std::string& path, Sound& sound) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // A null handle asks libsndfile for the error of the failed open, as there is no file
        // object to ask.
        fmt::print(stderr, "mixmeter: cannot read {}: {}\n", path, sf_strerror(nullptr));
        return false;
    }
    std::vector<float> interleaved(std::size_t(info.frames) * std::size_t(info.channels));
    const sf_count_t frames = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    // The channels are sized by the frames actually read, not by the count in the header, so a
    // file that ends early gains no false silence. A negative count is taken as zero.
    sound.sampleRate = info.samplerate;
    sound.channels.assign(std::size_t(info.channels),
                          Channel(std::size_t(std::max<sf_count_t>(frames, 0))));
    // Splits the interleaved samples: in stereo, frame 5 of channel 1 comes from index 5 * 2 + 1 =
    // 11.
    for (std::size_t i = 0; i < sound.channels.front().size(); ++i)
        for (std::size_t c = 0; c < sound.channels.size(); ++c)
            sound.channels[c][i] = interleaved[i * sound.channels.size() + c];
    return true;
}

// The pointers refer into the given Sound, which must outlive them and must not have its channels
// resized meanwhile.
std::vector<const Channel*> view(const Sound& sound) {
    std::vector<const Channel*> out;
    for (const Channel& channel : sound.channels)
        out.push_back(&channel);
    return out;
}

std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int measureFiles(const std::vector<std::pair<std::string, double>>& files) {
    fmt::print("{:<24} {:>6} {:>7} {:>8} {:>8} {:>10} {:>10}\n", "file", "scale", "seconds",
               "peak dB", "rms dB", "mom. LUFS", "int. LUFS");
    int failures = 0;
    for (const auto& [path, scale] : files) {
        Sound sound;
        // An unreadable file is reported and skipped; the others are still measured, and the exit
        // status becomes 1.
        if (!readSound(path, sound)) {
            ++failures;
            continue;
        }
        // Scaling comes before measuring because the absolute gate looks at the level as played: a
        // quiet scale can push blocks under it, which adding decibels to the result would miss.
        for (Channel& channel : sound.channels)
            for (float& s : channel)
                s = static_cast<float>(s * scale);
        // A new meter for each file, since the filters depend on its sample rate.
        const Levels l = Meter(sound.sampleRate).measure(view(sound));
        fmt::print("{:<24} {:6.2f} {:7.2f} {:8.1f} {:8.1f} {:10.1f} {:10.1f}\n", baseName(path),
                   scale, double(sound.channels.front().size()) / sound.sampleRate, l.peakDb,
                   l.rmsDb, l.momentaryMaxLufs, l.integratedLufs);
    }
    return failures ? 1 : 0;
}

int measureCapture(const std::string& path) {
    Sound sound;
    if (!readSound(path, sound))
        return 1;
    const Meter meter(sound.sampleRate);
    const Levels l = meter.measure(view(sound));
    const double seconds = double(sound.channels.front().size()) / sound.sampleRate;
    fmt::print("{}: {:.1f} s, {} channels at {} Hz\n", baseName(path), seconds,
               sound.channels.size(), sound.sampleRate);
    fmt::print(
        "peak {:.1f} dBFS, rms {:.1f} dB, momentary max {:.1f} LUFS, integrated {:.1f} LUFS\n",
        l.peakDb, l.rmsDb, l.momentaryMaxLufs, l.integratedLufs);

    // Blocks of digital silence (before the output starts, after it ends) say nothing of the mix.
    const std::vector<double> blocks = meter.momentary(view(sound));
    std::vector<double> sounding;
    // Same threshold as the absolute gate in the meter, applied here to choose the blocks for the
    // percentiles.
    for (double b : blocks)
        if (b > -70.0)
            sounding.push_back(b);
    // The levels are already printed, so a silent or empty capture still counts as success. Going
    // on would make the percentile index wrap below zero.
    if (sounding.empty())
        return 0;
    std::vector<double> sorted = sounding;
    std::sort(sorted.begin(), sorted.end());
    // Takes an existing value without interpolating: of 50 blocks, p10 is index 5 and p99 index
    // 49. The minimum keeps p = 100 inside the list.
    auto percentile = [&](double p) {
        return sorted[std::min(sorted.size() - 1, std::size_t(p / 100.0 * double(sorted.size())))];
    };
    fmt::print(
        "momentary loudness over {} sounding blocks: p10 {:.1f}, p50 {:.1f}, p90 {:.1f}, "
        "p99 {:.1f} LUFS\n",
        sorted.size(), percentile(10), percentile(50), percentile(90), percentile(99));

    // The loudest moments, each a local maximum at least one second from a louder one.
    std::vector<std::size_t> order(blocks.size());
    // Sorts indices into all blocks rather than the sounding ones, because the index also gives
    // the block's time.
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](auto a, auto b) { return blocks[a] > blocks[b]; });
    std::vector<std::size_t> picked;
    for (std::size_t i : order) {
        if (picked.size() == 12)
            break;
        // Going from loudest to quietest, a block is dropped if it starts fewer than 10 hops, one
        // second, from one already picked. With block 50 picked, 41 is dropped and 40 can stay.
        // The larger index comes first in the subtraction because the type is unsigned.
        const bool near = std::any_of(picked.begin(), picked.end(),
                                      [&](std::size_t p) { return (p > i ? p - i : i - p) < 10; });
        if (!near)
            picked.push_back(i);
    }
    fmt::print("loudest moments (block start s, momentary LUFS, peak dBFS in the block):\n");
    // Must be rounded as in the meter, or the sample ranges drift away from the blocks they belong
    // to.
    const std::size_t hop = std::size_t(std::lround(0.1 * sound.sampleRate));
    // Printed in order of loudness, not of time.
    for (std::size_t i : picked) {
        // Four hops make up the 400 ms block. The range stops at the channel's end, since a short
        // capture was padded only inside the meter.
        double peak = 0.0;
        for (const Channel& channel : sound.channels)
            for (std::size_t s = i * hop; s < std::min(channel.size(), i * hop + 4 * hop); ++s)
                peak = std::max(peak, double(std::abs(channel[s])));
        fmt::print("  {:7.1f}  {:6.1f}  {:6.1f}\n", double(i) / 10.0, blocks[i], gainToDb(peak));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, double>> files;
    double scale = 1.0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes effect at once: files named earlier are not measured and later arguments are not
        // read.
        if (arg == "--capture" && i + 1 < argc)
            return measureCapture(argv[i + 1]);
        // The value is consumed here and holds for the files that follow. atof gives 0 for text
        // that is not a number.
        if (arg == "--gain" && i + 1 < argc)
            scale = std::atof(argv[++i]);
        else if (!arg.empty() && arg[0] == '-') {
            // Also reached by --gain or --capture as the last argument, with no value after it.
            // Status 2 marks wrong usage, 1 an unreadable file.
            fmt::print(stderr, "usage: mixmeter [--gain SCALE] FILE... | --capture FILE\n");
            return 2;
        } else
            files.emplace_back(arg, scale);
    }
    // Covers a call without arguments and one that only sets a gain.
    if (files.empty()) {
        fmt::print(stderr, "usage: mixmeter [--gain SCALE] FILE... | --capture FILE\n");
        return 2;
    }
    return measureFiles(files);
}
