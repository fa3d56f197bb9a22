/*
 * Computes three kinds of pitched sound as mono signals. The chip tone is built sample by sample
 * from an oscillator, two filters and an envelope, while the bell and the sparkle describe
 * decaying modes and leave the ringing to modalSum. Sparkle draws from the caller's generator, so
 * earlier draws change its result.
 */
#include "Tones.h"

#include <algorithm>

#include "Modal.h"

namespace quarzo::soundgen {

Signal chipTone(double freq, double length, const ChipVoice& voice) {
    Oscillator osc(voice.shape, 0.0, voice.pulseWidth);
    // Two stages (24 dB per octave): bright, not piercing.
    Svf lowPass, lowPass2;
    // The cutoff follows the note up to 7 kHz: 440 Hz at brightness 6 gives 2640 Hz, while 1200 Hz
    // would give 7200 and is held at 7000.
    lowPass.set(std::min(freq * voice.brightness, 7000.0), 0.6);
    lowPass2.set(std::min(freq * voice.brightness, 7000.0), 0.6);
    const double total = length + voice.release;
    Signal out(toFrames(total));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        double env = std::min(1.0, t / voice.attack);
        env = env * env * (3.0 - 2.0 * env);  // smoothstep: no corner at the end of the attack
        if (voice.decay > 0.0)
            env *= std::exp(-t / voice.decay);
        // Half a cosine takes the level from 1 at `length` to 0 at the end of the release.
        if (t > length)
            env *= 0.5 + 0.5 * std::cos(kPi * std::min(1.0, (t - length) / voice.release));
        double f = freq;
        // The sine starts from zero at 0.12 s and its depth grows until 0.32 s, so the pitch never
        // jumps.
        if (voice.vibratoSemitones > 0.0 && t > 0.12) {
            const double depth = voice.vibratoSemitones * std::min(1.0, (t - 0.12) / 0.2);
            f *= std::pow(2.0, depth / 12.0 * std::sin(kTwoPi * 5.5 * (t - 0.12)));
        }
        out[i] = static_cast<float>(lowPass2.process(lowPass.process(osc.next(f)).low).low * env);
    }
    return out;
}

Signal bellTone(double freq, double decay, double brightness) {
    const std::vector<Mode> modes = {
        {freq, 1.0, decay},
        {freq * 2.0, 0.3 * brightness, decay * 0.55},
        {freq * 2.756, 0.22 * brightness, decay * 0.4},
        {freq * 5.404, 0.08 * brightness, decay * 0.22},
    };
    Signal out = modalSum(modes, decay * 6.0, 0.0008);
    fadeOut(out, 0.02);
    return out;
}

Signal sparkle(Random& random, double length, double pingsPerSecond, double lowHz, double highHz) {
    Signal out(toFrames(length + 0.1), 0.0f);
    const int pings = int(length * pingsPerSecond);
    for (int p = 0; p < pings; ++p) {
        const double t = random.uniform() * length;
        // Spreads pings evenly in octaves, not hertz: between 2000 and 8000 Hz a draw of 0.5 gives
        // 4000.
        const double freq = lowHz * std::pow(highHz / lowHz, random.uniform());
        const std::vector<Mode> ping = {{freq, random.range(0.3, 1.0), random.range(0.02, 0.06)}};
        // Later pings are quieter, so the glitter dies away with the sound it decorates.
        mixInto(out, modalSum(ping, 0.3, 0.0005), toFrames(t), 1.0 - 0.7 * t / length);
    }
    // A late ping can ring past the end and lengthen `out`, so the cut comes first and the fade
    // then lands on the final end.
    out.resize(toFrames(length + 0.1));
    fadeOut(out, 0.05);
    return out;
}

}  // namespace quarzo::soundgen
