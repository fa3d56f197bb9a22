/*
 * Synthesises drum, bass, keyboard and lead notes, each call returning a finished mono buffer
 * already scaled by the note's velocity. Drums have fixed lengths and ignore the note's frequency
 * and length; pitched voices size their buffer from the held length plus a release tail. Most run
 * one loop per sample: oscillator or noise, then filter, then envelope, with the two leads handed
 * to chipTone instead. No state survives a call except the caller's Random, so voices that draw
 * from it depend on the order in which notes are rendered.
 */
#include "Instruments.h"

#include <algorithm>

#include "Modal.h"
#include "Tones.h"

namespace quarzo::soundgen::instruments {

namespace {

// Sustain while held, then a raised-cosine release.
double heldEnvelope(double t, double attack, double length, double release) {
    // Linear ramp from 0, clamped at 1. Attack and release must be above zero because both are
    // divisors. The release multiplies this ramp, so a note shorter than its attack fades from
    // whatever level it had reached, without a jump. With a release of 0.05, the factor is 0.5 at
    // 25 ms past the held length and 0 at 50 ms.
    double env = std::min(1.0, t / attack);
    if (t > length)
        env *= 0.5 + 0.5 * std::cos(kPi * std::min(1.0, (t - length) / release));
    return env;
}

// The six detuned square waves of a classic drum machine's cymbals: metallic, not hissy.
Signal metalNoise(double seconds) {
    static const double freqs[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    Signal out(toFrames(seconds), 0.0f);
    // Each table frequency sounds an octave up, so 205.3 plays at 410.6 Hz. Dividing by six
    // averages the squares instead of letting them pile up.
    for (double f : freqs) {
        Oscillator osc(Oscillator::Shape::Square, f / 1000.0);
        for (float& s : out)
            s += osc.next(f * 2.0) / 6.0f;
    }
    return out;
}

Signal hat(const NoteSpec& note, Random& random, double decay) {
    // Six decay constants leave about 0.25% of the level at the end (e^-6), so the buffer follows
    // the decay: 0.21 s for the closed hat, 0.96 s for the open one.
    Signal out = metalNoise(decay * 6.0);
    const Signal hiss = whiteNoise(random, out.size());
    Biquad band, high;
    band.set(Biquad::Type::BandPass, 10000.0, 0.9);
    high.set(Biquad::Type::HighPass, 7000.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        const float x = high.process(band.process(out[i] + 0.3f * hiss[i]));
        out[i] = static_cast<float>(x * attackDecay(t, 0.0005, decay) * note.velocity);
    }
    fadeOut(out, 0.01);
    return out;
}

// Soft clipping normalised so that an input of 1 still comes out as 1, while quieter samples are
// lifted: at drive 1.6 small values grow about 1.74 times. Drive must not be zero, which would
// divide zero by zero.
Signal saturate(Signal signal, double drive) {
    for (float& s : signal)
        s = static_cast<float>(std::tanh(s * drive) / std::tanh(drive));
    return signal;
}

}  // namespace

Signal kick(const NoteSpec& note, Random& random) {
    Signal out(toFrames(0.45));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        // The pitch drops from 162 Hz towards 47 Hz and passes about 89 Hz after 32 ms.
        const double freq = 47.0 + 115.0 * std::exp(-t / 0.032);
        out[i] = static_cast<float>(std::sin(phase) * attackDecay(t, 0.0008, 0.2));
        // Phase is accumulated because the frequency changes on each sample; computing sin(2 pi f
        // t) with a moving f would bend the pitch wrongly.
        phase += kTwoPi * freq / kSampleRate;
    }
    mixInto(out, noiseBurst(random, 0.02, 0.0002, 0.002, Biquad::Type::LowPass, 4000.0, 0.7), 0,
            0.25);
    // Saturating before the velocity scaling keeps the drum's tone the same at each velocity; only
    // its level changes.
    out = saturate(std::move(out), 1.6);
    fadeOut(out, 0.02);
    scale(out, note.velocity);
    return out;
}

Signal snare(const NoteSpec& note, Random& random) {
    // The first mode starts at 222 Hz (1.2 times 185) and settles within a few 10 ms time
    // constants. Both modes die sooner than the wires, whose decay is 0.13 s, so the noise forms
    // the tail.
    const std::vector<Mode> shell = {{185.0, 0.7, 0.06, 1.2, 0.01}, {330.0, 0.35, 0.04}};
    Signal out = modalSum(shell, 0.35, 0.0008);
    Signal wires = noiseBurst(random, 0.35, 0.0005, 0.13, Biquad::Type::BandPass, 2200.0, 0.55);
    mixInto(out, wires, 0, 1.4);
    fadeOut(out, 0.03);
    scale(out, note.velocity);
    return out;
}

Signal clap(const NoteSpec& note, Random& random) {
    Signal noise = whiteNoise(random, toFrames(0.4));
    Biquad band;
    band.set(Biquad::Type::BandPass, 1300.0, 1.1);
    Signal out(noise.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        // Three hands a few milliseconds apart, then the room.
        double env = 0.0;
        // Taking the maximum rather than the sum stops overlapping strikes from stacking up. Each
        // strike has fallen to about a tenth when the next begins 9 ms later (e^-2.25), which
        // keeps them audible as separate hits.
        for (double start : {0.0, 0.009, 0.018})
            if (t >= start)
                env = std::max(env, attackDecay(t - start, 0.0004, 0.004));
        if (t >= 0.027)
            env = std::max(env, attackDecay(t - 0.027, 0.0006, 0.11));
        out[i] = static_cast<float>(band.process(noise[i]) * env * note.velocity);
    }
    fadeOut(out, 0.03);
    return out;
}

Signal closedHat(const NoteSpec& note, Random& random) {
    return hat(note, random, 0.035);
}
Signal openHat(const NoteSpec& note, Random& random) {
    return hat(note, random, 0.16);
}

// The slow 8 ms attack against a 30 ms decay puts the envelope's peak near 12 ms at about 0.52, a
// swish rather than a click.
Signal shaker(const NoteSpec& note, Random& random) {
    Signal out = noiseBurst(random, 0.15, 0.008, 0.03, Biquad::Type::HighPass, 6500.0, 0.7);
    fadeOut(out, 0.02);
    scale(out, note.velocity);
    return out;
}

Signal roundBass(const NoteSpec& note, Random&) {
    const double release = 0.05;
    Oscillator sine(Oscillator::Shape::Sine), saw(Oscillator::Shape::Saw);
    Svf lowPass;
    Signal out(toFrames(note.length + release));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        // The cutoff follows the note and settles at its second harmonic: a 55 Hz note sweeps from
        // 1010 Hz down to 110 Hz.
        lowPass.set(note.freq * 2.0 + 900.0 * std::exp(-t / 0.08), 0.8);
        const double body = sine.next(note.freq) + 0.45 * lowPass.process(saw.next(note.freq)).low;
        out[i] = static_cast<float>(body * heldEnvelope(t, 0.005, note.length, release) *
                                    (0.75 + 0.25 * std::exp(-t / 0.3)));
    }
    // Here the envelope has already been applied, so the loud start is squashed more than the
    // release; velocity comes afterwards and leaves the tone alone.
    out = saturate(std::move(out), 1.4);
    scale(out, note.velocity);
    return out;
}

Signal drivingBass(const NoteSpec& note, Random&) {
    const double release = 0.03;
    Oscillator saw(Oscillator::Shape::Saw), sub(Oscillator::Shape::Sine);
    Svf lowPass;
    Signal out(toFrames(note.length + release));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        // Unlike roundBass, the sweep from 2220 to 220 Hz ignores the pitch. The sine bypasses the
        // filter and plays the note's own frequency, so the fundamental stays solid once the
        // filter has closed.
        lowPass.set(220.0 + 2000.0 * std::exp(-t / 0.07), 1.3);
        const double body = lowPass.process(saw.next(note.freq)).low + 0.6 * sub.next(note.freq);
        out[i] = static_cast<float>(body * heldEnvelope(t, 0.003, note.length, release));
    }
    out = saturate(std::move(out), 1.8);
    scale(out, note.velocity);
    return out;
}

Signal electricPiano(const NoteSpec& note, Random&) {
    // Two-operator FM with a falling index: the bark of the attack settles into a round tone.
    const double release = 0.15;
    Signal out(toFrames(note.length + release));
    double carrier = 0.0, modulator = 0.0, tinePhase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        const double index = 0.35 + 1.6 * std::exp(-t / 0.2);
        // The tine: a short, high partial that gives the attack its sparkle.
        const double tine = std::sin(tinePhase) * 0.12 * std::exp(-t / 0.05);
        const double value = std::sin(carrier + index * std::sin(modulator)) + tine;
        const double env = heldEnvelope(t, 0.002, note.length, release) * std::exp(-t / 1.4);
        out[i] = static_cast<float>(value * env * note.velocity);
        carrier += kTwoPi * note.freq / kSampleRate;
        // The slight offset makes the modulator drift against the carrier, so the timbre moves
        // slowly: at 440 Hz the gap is 0.22 Hz, one cycle in about 4.5 s.
        modulator += kTwoPi * note.freq * 1.0005 / kSampleRate;
        // The cap takes over for notes above roughly 1714 Hz and keeps the seventh partial at 12
        // kHz.
        tinePhase += kTwoPi * std::min(note.freq * 7.0, 12000.0) / kSampleRate;
    }
    return out;
}

Signal pad(const NoteSpec& note, Random& random) {
    const double release = 0.5;
    std::vector<Oscillator> voices;
    // At 440 Hz the outer voices sit about 1.8 Hz either side of the centre one, giving a slow
    // beating.
    const double detune[] = {-0.07, 0.0, 0.07};  // semitones
    for (std::size_t v = 0; v < 3; ++v)
        voices.emplace_back(Oscillator::Shape::Saw, random.uniform());
    Svf lowPass;
    lowPass.set(std::min(note.freq * 6.0, 3500.0), 0.7);
    Signal out(toFrames(note.length + release));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        double value = 0.0;
        for (std::size_t v = 0; v < voices.size(); ++v)
            value += voices[v].next(note.freq * std::pow(2.0, detune[v] / 12.0));
        double env = std::min(1.0, t / 0.3);
        // Smoothstep flattens both ends of the 0.3 s swell, so the attack has no corners; halfway,
        // at 0.15 s, it is exactly 0.5.
        env = env * env * (3.0 - 2.0 * env);
        if (t > note.length)
            env *= 0.5 + 0.5 * std::cos(kPi * std::min(1.0, (t - note.length) / release));
        out[i] = static_cast<float>(lowPass.process(float(value / 3.0)).low * env * note.velocity);
    }
    return out;
}

Signal pluck(const NoteSpec& note, Random&) {
    const double release = 0.05;
    Oscillator pulse(Oscillator::Shape::Pulse, 0.0, 0.25);
    Svf lowPass;
    // The envelope holds 0.2 s beyond the note and then releases, reaching zero at length + 0.25
    // s, inside this buffer of length + 0.3 s. Short notes therefore still ring, with the 0.22 s
    // decay doing most of the shaping.
    Signal out(toFrames(note.length + release + 0.25));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        lowPass.set(1000.0 + 5000.0 * std::exp(-t / 0.09), 0.9);
        const double env = heldEnvelope(t, 0.002, note.length + 0.2, release) * std::exp(-t / 0.22);
        out[i] =
            static_cast<float>(lowPass.process(pulse.next(note.freq)).low * env * note.velocity);
    }
    return out;
}

Signal stab(const NoteSpec& note, Random& random) {
    const double release = 0.06;
    Oscillator a(Oscillator::Shape::Saw, random.uniform()),
        b(Oscillator::Shape::Saw, random.uniform());
    Svf lowPass;
    Signal out(toFrames(note.length + release));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        lowPass.set(1100.0 + 4500.0 * std::exp(-t / 0.08), 0.8);
        // The two saws straddle the pitch: for 220 Hz they run at 219.12 and 220.88 Hz.
        const double value = a.next(note.freq * 0.996) + b.next(note.freq * 1.004);
        out[i] = static_cast<float>(lowPass.process(float(value * 0.5)).low *
                                    heldEnvelope(t, 0.003, note.length, release) * note.velocity);
    }
    return out;
}

Signal softLead(const NoteSpec& note, Random&) {
    ChipVoice voice;
    voice.shape = Oscillator::Shape::Triangle;
    voice.attack = 0.01;
    voice.decay = 1.5;
    voice.release = 0.09;
    voice.vibratoSemitones = 0.18;
    voice.brightness = 8.0;
    Signal out = chipTone(note.freq, note.length, voice);
    // The copy carries over the envelope and vibrato, so both layers move together; timing changes
    // belong above this line.
    ChipVoice edge = voice;
    edge.shape = Oscillator::Shape::Square;
    edge.brightness = 4.0;
    mixInto(out, chipTone(note.freq, note.length, edge), 0, 0.4);
    scale(out, note.velocity);
    return out;
}

Signal brightLead(const NoteSpec& note, Random&) {
    ChipVoice voice;
    voice.shape = Oscillator::Shape::Saw;
    voice.attack = 0.005;
    voice.decay = 0.9;
    voice.release = 0.07;
    voice.vibratoSemitones = 0.2;
    voice.brightness = 4.5;
    Signal out = chipTone(note.freq * 0.997, note.length, voice);
    ChipVoice pulse = voice;
    pulse.shape = Oscillator::Shape::Pulse;
    pulse.pulseWidth = 0.35;
    mixInto(out, chipTone(note.freq * 1.003, note.length, pulse), 0, 0.7);
    // The layers add up to 1.7 times one voice, and 0.6 brings that back to about 1.
    scale(out, note.velocity * 0.6);
    return out;
}

}  // namespace quarzo::soundgen::instruments
