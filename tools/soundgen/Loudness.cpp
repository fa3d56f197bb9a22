#include "Loudness.h"

#include <algorithm>
#include <cmath>

namespace quarzo::soundgen {

namespace {

// The two K-weighting stages, derived for our sample rate from their analogue prototypes.
struct KWeighting {
    double b[2][3];
    double a[2][3];
    KWeighting() {
        const double fs = kSampleRate;
        {
            const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
            const double k = std::tan(kPi * f0 / fs);
            const double vh = std::pow(10.0, gain / 20.0);
            const double vb = std::pow(vh, 0.4996667741545416);
            const double a0 = 1.0 + k / q + k * k;
            b[0][0] = (vh + vb * k / q + k * k) / a0;
            b[0][1] = 2.0 * (k * k - vh) / a0;
            b[0][2] = (vh - vb * k / q + k * k) / a0;
            a[0][1] = 2.0 * (k * k - 1.0) / a0;
            a[0][2] = (1.0 - k / q + k * k) / a0;
        }
        {
            const double f0 = 38.13547087602444, q = 0.5003270373238773;
            const double k = std::tan(kPi * f0 / fs);
            const double a0 = 1.0 + k / q + k * k;
            b[1][0] = 1.0, b[1][1] = -2.0, b[1][2] = 1.0;
            a[1][1] = 2.0 * (k * k - 1.0) / a0;
            a[1][2] = (1.0 - k / q + k * k) / a0;
        }
    }
};

std::vector<double> weightedSquares(const Signal& signal, std::size_t padded) {
    static const KWeighting kw;
    std::vector<double> out(padded, 0.0);
    double z[2][2] = {{0, 0}, {0, 0}};
    for (std::size_t i = 0; i < padded; ++i) {
        double x = i < signal.size() ? signal[i] : 0.0;
        for (int s = 0; s < 2; ++s) {
            const double y = kw.b[s][0] * x + z[s][0];
            z[s][0] = kw.b[s][1] * x - kw.a[s][1] * y + z[s][1];
            z[s][1] = kw.b[s][2] * x - kw.a[s][2] * y;
            x = y;
        }
        out[i] = x * x;
    }
    return out;
}

double toLufs(double power) {
    return power > 0.0 ? -0.691 + 10.0 * std::log10(power) : -200.0;
}

}  // namespace

Levels measureLevels(const std::vector<const Signal*>& channels) {
    Levels levels;
    if (channels.empty() || channels.front()->empty())
        return levels;
    const std::size_t block = toFrames(0.4), hop = toFrames(0.1);
    const std::size_t frames = channels.front()->size();
    const std::size_t padded = std::max(frames, block);

    double peak = 0.0, sumSquares = 0.0;
    std::vector<double> power(padded, 0.0);
    for (const Signal* channel : channels) {
        peak = std::max(peak, peakOf(*channel));
        for (float s : *channel)
            sumSquares += double(s) * s;
        const auto squares = weightedSquares(*channel, padded);
        for (std::size_t i = 0; i < padded; ++i)
            power[i] += squares[i];
    }
    levels.peakDb = gainToDb(peak);
    levels.rmsDb = gainToDb(std::sqrt(sumSquares / double(frames * channels.size())));

    std::vector<double> blocks;
    for (std::size_t start = 0; start + block <= padded; start += hop) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + block; ++i)
            sum += power[i];
        blocks.push_back(sum / double(block));
    }
    for (double b : blocks)
        levels.momentaryMaxLufs = std::max(levels.momentaryMaxLufs, toLufs(b));

    // Gating: absolute at -70 LUFS, then relative at 10 LU under the absolutely gated mean.
    auto gatedMean = [&](double gateLufs) {
        double sum = 0.0;
        int count = 0;
        for (double b : blocks) {
            if (toLufs(b) > gateLufs)
                sum += b, ++count;
        }
        return count ? sum / count : 0.0;
    };
    const double relativeGate = toLufs(gatedMean(-70.0)) - 10.0;
    levels.integratedLufs = toLufs(gatedMean(relativeGate));
    return levels;
}

double normaliseTo(const std::vector<Signal*>& channels, const LevelTarget& target) {
    std::vector<const Signal*> view(channels.begin(), channels.end());
    const Levels levels = measureLevels(view);
    const double loudness = target.integrated ? levels.integratedLufs : levels.momentaryMaxLufs;
    double gainDb = target.loudnessLufs - loudness;
    gainDb = std::min(gainDb, target.peakCeilingDb - levels.peakDb);
    for (Signal* channel : channels)
        scale(*channel, dbToGain(gainDb));
    return gainDb;
}

}  // namespace quarzo::soundgen
