/*
 * Builds struck and noisy sounds from two sources, decaying sines and filtered noise, which share
 * the attackDecay envelope.
 */
#include "Modal.h"

namespace quarzo::soundgen {

double attackDecay(double t, double attack, double decay) {
    // A zero attack skips the division and starts at full level.
    const double rise = attack > 0.0 ? 1.0 - std::exp(-t / attack) : 1.0;
    return rise * std::exp(-t / decay);
}

Signal modalSum(const std::vector<Mode>& modes, double seconds, double attack) {
    Signal out(toFrames(seconds), 0.0f);
    for (const Mode& mode : modes) {
        // Modes starting this close to half the sample rate are dropped whole, as they could
        // alias.
        if (mode.freq * mode.glide >= 0.45 * kSampleRate)
            continue;
        double phase = 0.0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = double(i) / kSampleRate;
            const double amplitude = mode.gain * attackDecay(t, attack, mode.decay);
            // The amplitude is also 0 at t = 0, so without the time condition a mode with an
            // attack would stop on its first sample.
            if (amplitude < 1e-6 && t > attack * 10.0)
                break;
            double freq = mode.freq;
            if (mode.glideTime > 0.0)
                freq *= 1.0 + (mode.glide - 1.0) * std::exp(-t / mode.glideTime);
            out[i] += static_cast<float>(amplitude * std::sin(phase));
            phase += kTwoPi * freq / kSampleRate;
        }
    }
    return out;
}

Signal noiseBurst(Random& random, double seconds, double attack, double decay, Biquad::Type type,
                  double freq, double q) {
    Signal out = whiteNoise(random, toFrames(seconds));
    Biquad filter;
    filter.set(type, freq, q);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        out[i] = static_cast<float>(filter.process(out[i]) * attackDecay(t, attack, decay));
    }
    return out;
}

std::vector<Mode> varied(std::vector<Mode> modes, Random& random, double freqSpread,
                         double decaySpread, double gainSpread) {
    // Works on its own copy, so the caller's modes stay intact. Each mode takes three draws in a
    // fixed order; a spread of 0 leaves its value unchanged but still uses up a draw.
    for (Mode& mode : modes) {
        mode.freq *= 1.0 + freqSpread * random.bipolar();
        mode.decay *= 1.0 + decaySpread * random.bipolar();
        mode.gain *= 1.0 + gainSpread * random.bipolar();
    }
    return modes;
}

}  // namespace quarzo::soundgen
