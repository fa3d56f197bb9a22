/*
 * Computes peak, RMS and K-weighted loudness of planar audio. The constructor derives two filter
 * stages from the sample rate; blockPowers runs every channel through both and averages the summed
 * squares over overlapping blocks. The momentary and integrated figures both come from those block
 * powers, while peak and RMS use the raw samples. Averages are taken on linear power and turned
 * into decibels last. A meter keeps no state between calls, so one object can measure several
 * signals of its rate.
 */
#include "Bs1770.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quarzo::loudness {

// A gain of 1 gives 0 dB and 0.5 about -6.02. The -200 stands in for the logarithm of zero; it is
// not a clamp, so 1e-11 gives -220.
double gainToDb(double gain) {
    return gain > 0.0 ? 20.0 * std::log10(gain) : -200.0;
}

double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

double powerToLufs(double power) {
    return power > 0.0 ? -0.691 + 10.0 * std::log10(power) : -200.0;
}

// The two K-weighting stages (a high shelf for the head, a high-pass under 40 Hz), derived for
// the sample rate from their analogue prototypes; at 48 kHz they give the recommendation's
// published coefficients.
Meter::Meter(int sampleRate) : sampleRate_(sampleRate) {
    const double fs = sampleRate;
    {
        const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
        // The tangent prewarps the corner frequency for the bilinear transform, so it lands in the
        // right place at any sample rate.
        const double k = std::tan(std::numbers::pi * f0 / fs);
        // The shelf has gain 1 at zero frequency and vh, about 1.585 or 4 dB, at half the sample
        // rate.
        const double vh = std::pow(10.0, gain / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        // Dividing by a0 makes the first feedback coefficient 1, and the filter loop relies on
        // that by never reading it.
        const double a0 = 1.0 + k / q + k * k;
        stages_[0] = {{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
                       (vh - vb * k / q + k * k) / a0},
                      {1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0}};
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(std::numbers::pi * f0 / fs);
        const double a0 = 1.0 + k / q + k * k;
        // The numerator sums to zero, so a constant offset in the signal fades out of the result.
        stages_[1] = {{1.0, -2.0, 1.0},
                      {1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0}};
    }
}

std::vector<double> Meter::blockPowers(const std::vector<const Channel*>& channels) const {
    // At 48 kHz a block is 19200 frames and a hop 4800, so neighbours overlap by three quarters.
    const std::size_t block = std::size_t(std::lround(0.4 * sampleRate_));
    const std::size_t hop = std::size_t(std::lround(0.1 * sampleRate_));
    std::size_t frames = 0;
    for (const Channel* channel : channels)
        frames = std::max(frames, channel->size());
    if (frames == 0)
        return {};
    const std::size_t padded = std::max(frames, block);

    std::vector<double> power(padded, 0.0);
    for (const Channel* channel : channels) {
        // The filter memory starts at zero for each channel, so none leaks into the next.
        double z[2][2] = {{0, 0}, {0, 0}};
        for (std::size_t i = 0; i < padded; ++i) {
            double x = i < channel->size() ? (*channel)[i] : 0.0;
            for (int s = 0; s < 2; ++s) {
                const Stage& st = stages_[s];
                // Transposed direct form II: z[s][0] must take the old z[s][1] before the line
                // after it overwrites that.
                const double y = st.b[0] * x + z[s][0];
                z[s][0] = st.b[1] * x - st.a[1] * y + z[s][1];
                z[s][1] = st.b[2] * x - st.a[2] * y;
                x = y;
            }
            // Channels add up as power, so the same signal in two channels reads about 3 LU above
            // one.
            power[i] += x * x;
        }
    }
    // Running sums: a capture of minutes has thousands of blocks.
    std::vector<double> prefix(padded + 1, 0.0);
    for (std::size_t i = 0; i < padded; ++i)
        prefix[i + 1] = prefix[i] + power[i];
    std::vector<double> blocks;
    // Only whole blocks count: one second at 48 kHz gives 7, starting at 0 to 28800.
    for (std::size_t start = 0; start + block <= padded; start += hop)
        blocks.push_back((prefix[start + block] - prefix[start]) / double(block));
    return blocks;
}

std::vector<double> Meter::momentary(const std::vector<const Channel*>& channels) const {
    std::vector<double> out;
    for (double power : blockPowers(channels))
        out.push_back(powerToLufs(power));
    return out;
}

Levels Meter::measure(const std::vector<const Channel*>& channels) const {
    Levels levels;
    double peak = 0.0, sumSquares = 0.0;
    std::size_t samples = 0;
    for (const Channel* channel : channels) {
        for (float s : *channel) {
            peak = std::max(peak, double(std::abs(s)));
            sumSquares += double(s) * s;
        }
        samples += channel->size();
    }
    // Keeps the floor values for an empty signal and avoids dividing by zero.
    if (samples == 0)
        return levels;
    levels.peakDb = gainToDb(peak);
    levels.rmsDb = gainToDb(std::sqrt(sumSquares / double(samples)));

    const std::vector<double> blocks = blockPowers(channels);
    for (double b : blocks)
        levels.momentaryMaxLufs = std::max(levels.momentaryMaxLufs, powerToLufs(b));

    // Gating: absolute at -70 LUFS, then relative at 10 LU under the absolutely gated mean.
    auto gatedMean = [&](double gateLufs) {
        double sum = 0.0;
        int count = 0;
        for (double b : blocks) {
            if (powerToLufs(b) > gateLufs)
                sum += b, ++count;
        }
        return count ? sum / count : 0.0;
    };
    // With half the blocks at -20 LUFS and half at -40, the first mean is about -23, the gate -33,
    // and the result -20.
    const double relativeGate = powerToLufs(gatedMean(-70.0)) - 10.0;
    levels.integratedLufs = powerToLufs(gatedMean(relativeGate));
    return levels;
}

}  // namespace quarzo::loudness
