/*
 * Supplies the building blocks of synthesis: seeded noise, filters, an oscillator and operations
 * on whole buffers. The classes work one sample per call and carry their state to the next, so a
 * filter object belongs to one continuous signal. The buffer functions mostly edit a Signal in
 * place, and several build on the classes or on each other, as trimTail does on peakOf and
 * fadeOut.
 */
#include "Dsp.h"

#include <algorithm>

namespace quarzo::soundgen {

// Multiplying and adding spreads neighbouring seeds apart. A zero state would stay zero through
// every shift and xor, hence the replacement by 1.
Random::Random(std::uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (_state == 0)
        _state = 1;
}

// Xorshift steps advance the state; the multiplication scrambles only the output. The top 53 bits,
// divided by 2^53, fill a double's precision and stay below 1.
double Random::uniform() {
    _state ^= _state >> 12;
    _state ^= _state << 25;
    _state ^= _state >> 27;
    const std::uint64_t bits = _state * 0x2545F4914F6CDD1Dull;
    return static_cast<double>(bits >> 11) * (1.0 / 9007199254740992.0);
}

double Random::bipolar() {
    return 2.0 * uniform() - 1.0;
}

// Replaces the coefficients but keeps the filter memory, so it can be called in mid-signal. The
// clamp holds the frequency below Nyquist; q must not be zero. Only the peak and shelf types use
// gainDb.
void Biquad::set(Type type, double freq, double q, double gainDb) {
    freq = std::clamp(freq, 10.0, 0.49 * kSampleRate);
    const double w = kTwoPi * freq / kSampleRate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    // This is the square root of the linear gain, because the peak type applies it in both
    // numerator and denominator: 6 dB gives 1.41 here and about 2 at the centre.
    const double a = std::pow(10.0, gainDb / 40.0);
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type) {
        case Type::LowPass:
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Type::HighPass:
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Type::BandPass:  // constant 0 dB peak gain
            b0 = alpha, b1 = 0, b2 = -alpha;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Type::Peak:
            b0 = 1 + alpha * a, b1 = -2 * cw, b2 = 1 - alpha * a;
            a0 = 1 + alpha / a, a1 = -2 * cw, a2 = 1 - alpha / a;
            break;
        case Type::LowShelf: {
            const double s = 2 * std::sqrt(a) * alpha;
            b0 = a * ((a + 1) - (a - 1) * cw + s), b1 = 2 * a * ((a - 1) - (a + 1) * cw);
            b2 = a * ((a + 1) - (a - 1) * cw - s);
            a0 = (a + 1) + (a - 1) * cw + s, a1 = -2 * ((a - 1) + (a + 1) * cw);
            a2 = (a + 1) + (a - 1) * cw - s;
            break;
        }
        case Type::HighShelf: {
            const double s = 2 * std::sqrt(a) * alpha;
            b0 = a * ((a + 1) + (a - 1) * cw + s), b1 = -2 * a * ((a - 1) + (a + 1) * cw);
            b2 = a * ((a + 1) + (a - 1) * cw - s);
            a0 = (a + 1) - (a - 1) * cw + s, a1 = 2 * ((a - 1) - (a + 1) * cw);
            a2 = (a + 1) - (a - 1) * cw - s;
            break;
        }
    }
    _b0 = b0 / a0, _b1 = b1 / a0, _b2 = b2 / a0, _a1 = a1 / a0, _a2 = a2 / a0;
}

float Biquad::process(float x) {
    const double y = _b0 * x + _z1;
    // _z1 must take the old _z2, so it is updated first.
    _z1 = _b1 * x - _a1 * y + _z2;
    _z2 = _b2 * x - _a2 * y;
    return static_cast<float>(y);
}

// The tangent compensates for the frequency warping of the trapezoidal rule, and the clamp keeps
// it finite. The integrator states are left alone, which lets callers sweep the cutoff every
// sample.
void Svf::set(double freq, double q) {
    freq = std::clamp(freq, 10.0, 0.45 * kSampleRate);
    const double g = std::tan(kPi * freq / kSampleRate);
    _k = 1.0 / q;
    _a1 = 1.0 / (1.0 + g * (g + _k));
    _a2 = g * _a1;
    _a3 = g * _a2;
}

// Solves both integrators together for this sample, then advances their states. The band output
// peaks at a gain of q, not 1 as with Biquad's BandPass: q 1.7 gives 1.7 at the centre.
Svf::Out Svf::process(float x) {
    const double v3 = x - _ic2;
    const double v1 = _a1 * _ic1 + _a2 * v3;
    const double v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
    _ic1 = 2.0 * v1 - _ic1;
    _ic2 = 2.0 * v2 - _ic2;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - _k * v1 - v2)};
}

namespace {
// Correction for a jump at phase 0, spread over one step dt on either side. At t = 0 it is -1, so
// a saw there yields -1 + 1 = 0, the middle of its jump. Elsewhere it is zero.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace

Oscillator::Oscillator(Shape shape, double phase, double pulseWidth)
    : _shape(shape), _phase(phase - std::floor(phase)), _width(pulseWidth) {
    if (_shape == Shape::Square)
        _width = 0.5;
}

// Returns the value at the current phase, then advances. Capping the step at half a cycle means a
// single subtraction is enough to wrap the phase.
float Oscillator::next(double freq) {
    const double dt = std::min(freq / kSampleRate, 0.5);
    double value = 0.0;
    switch (_shape) {
        case Shape::Sine:
            value = std::sin(kTwoPi * _phase);
            break;
        case Shape::Triangle:
            value = 1.0 - 4.0 * std::abs(_phase - 0.5);
            break;
        case Shape::Saw:
            value = 2.0 * _phase - 1.0 - polyBlep(_phase, dt);
            break;
        case Shape::Square:
        case Shape::Pulse: {
            value = _phase < _width ? 1.0 : -1.0;
            // The upward step sits at phase 0 and adds the correction; the downward step sits at
            // _width, so its phase is measured from there and the correction is subtracted.
            value += polyBlep(_phase, dt);
            double shifted = _phase - _width;
            if (shifted < 0.0)
                shifted += 1.0;
            value -= polyBlep(shifted, dt);
            value -= 2.0 * _width - 1.0;  // keep a narrow pulse free of DC
            break;
        }
    }
    _phase += dt;
    if (_phase >= 1.0)
        _phase -= 1.0;
    return static_cast<float>(value);
}

Signal whiteNoise(Random& random, std::size_t frames) {
    Signal out(frames);
    for (float& s : out)
        s = static_cast<float>(random.bipolar());
    return out;
}

// Grows the target with silence when the source runs past its end, so a late layer is not cut off.
void mixInto(Signal& target, const Signal& source, std::size_t offset, double gain) {
    if (target.size() < offset + source.size())
        target.resize(offset + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i)
        target[offset + i] += source[i] * gain;
}

// Keeps the target's length, which must not be zero: with 100 frames, a 20-frame source at offset
// 90 ends on frames 0 to 9.
void mixIntoLoop(Signal& target, const Signal& source, std::size_t offset, double gain) {
    const std::size_t n = target.size();
    for (std::size_t i = 0; i < source.size(); ++i)
        target[(offset + i) % n] += source[i] * gain;
}

void scale(Signal& signal, double gain) {
    for (float& s : signal)
        s = static_cast<float>(s * gain);
}

void fadeIn(Signal& signal, double seconds) {
    const std::size_t n = std::min(toFrames(seconds), signal.size());
    for (std::size_t i = 0; i < n; ++i)
        signal[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * double(i) / double(n)));
}

void fadeOut(Signal& signal, double seconds) {
    const std::size_t n = std::min(toFrames(seconds), signal.size());
    const std::size_t start = signal.size() - n;
    // Counting from i + 1 brings the very last sample to zero, so the clip ends without a click.
    for (std::size_t i = 0; i < n; ++i)
        signal[start + i] *=
            static_cast<float>(0.5 + 0.5 * std::cos(kPi * double(i + 1) / double(n)));
}

void removeDc(Signal& signal) {
    Biquad highPass;
    highPass.set(Biquad::Type::HighPass, 20.0, 0.7071);
    for (float& s : signal)
        s = highPass.process(s);
}

// floorDb is negative: -60 sets the threshold at a thousandth of the peak. Scanning from the end
// finds the last sample that reaches it, and up to 10 ms after that is kept. A silent signal has
// threshold 0 and keeps its length.
void trimTail(Signal& signal, double floorDb, double fadeSeconds) {
    const double threshold = peakOf(signal) * dbToGain(floorDb);
    std::size_t last = signal.size();
    while (last > 0 && std::abs(signal[last - 1]) < threshold)
        --last;
    signal.resize(std::min(signal.size(), last + toFrames(0.01)));
    fadeOut(signal, fadeSeconds);
}

double peakOf(const Signal& signal) {
    double peak = 0.0;
    for (float s : signal)
        peak = std::max(peak, double(std::abs(s)));
    return peak;
}

Signal softClipped(Signal signal, double drive) {
    const double peak = peakOf(signal);
    // Silence returns early, as the curve below divides by the peak.
    if (peak <= 0.0)
        return signal;
    // With drive 2, a sample at half the peak rises to tanh(1)/tanh(2), about 0.79 of it, while
    // the peak maps to itself.
    for (float& s : signal)
        s = static_cast<float>(std::tanh(drive * s / peak) / std::tanh(drive) * peak);
    return signal;
}

}  // namespace quarzo::soundgen
