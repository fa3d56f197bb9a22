#include "AirSounds.h"

#include "Modal.h"

namespace quarzo::soundgen {

namespace {

double hann(double x) {
    return 0.5 - 0.5 * std::cos(kTwoPi * x);
}

// Band-pass noise whose centre follows `centre(t)` and whose level follows `level(t)`.
template <typename Centre, typename Level>
Signal sweptNoise(Random& random, double seconds, double q, Centre centre, Level level) {
    Signal out = whiteNoise(random, toFrames(seconds));
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        filter.set(centre(t), q);
        out[i] = static_cast<float>(filter.process(out[i]).band * level(t));
    }
    return out;
}

}  // namespace

Signal netSwish(int variant) {
    Random random(500 + variant);
    const double length = 0.42 + 0.06 * variant;
    const double top = 5200.0 * (1.0 + 0.08 * (variant - 1)), bottom = 2300.0;
    auto centre = [&](double t) {
        return bottom + (top - bottom) * std::exp(-t / (0.35 * length));
    };
    auto density = [&](double t) { return attackDecay(t, 0.014, 0.11 + 0.03 * variant); };

    Signal out = sweptNoise(random, length, 0.8, centre, density);
    scale(out, 0.45);
    // The rustle: hundreds of cord contacts, each a few milliseconds of coloured noise.
    const int grains = 150 + 40 * variant;
    for (int g = 0; g < grains; ++g) {
        // Grain times follow the density envelope (rejection sampling).
        double t = random.uniform() * length;
        if (random.uniform() > density(t) / 0.8)
            continue;
        const double grainLength = random.range(0.002, 0.007);
        Signal grain = whiteNoise(random, toFrames(grainLength));
        Biquad band;
        band.set(Biquad::Type::BandPass, centre(t) * random.range(0.7, 1.3), 1.2);
        for (std::size_t i = 0; i < grain.size(); ++i)
            grain[i] = static_cast<float>(band.process(grain[i]) * hann(double(i) / grain.size()));
        mixInto(out, grain, toFrames(t), random.range(0.4, 1.0) * density(t));
    }
    // The soft push of the ball through the net.
    mixInto(out, noiseBurst(random, length, 0.02, 0.08, Biquad::Type::LowPass, 520.0, 0.7), 0, 0.5);
    out = softClipped(std::move(out), 2.0);  // tames the odd loud grain
    // Cords rustle, they do not hiss: nothing much above 11 kHz.
    Biquad cut;
    cut.set(Biquad::Type::LowPass, 11000.0, 0.7);
    for (float& s : out)
        s = cut.process(s);
    removeDc(out);
    fadeIn(out, 0.002);
    fadeOut(out, 0.06);
    return out;
}

Signal throwWoof(int variant) {
    Random random(600 + variant);
    const double length = variant == 0 ? 0.34 : 0.30;
    const double low = 330.0, high = variant == 0 ? 1250.0 : 1550.0;
    // One smooth hump for both level and pitch: the ball passes close by and moves off.
    auto hump = [&](double t) { return std::sin(kPi * std::pow(t / length, 0.7)); };
    auto centre = [&](double t) { return low * std::pow(high / low, hump(t)); };
    auto level = [&](double t) { return hump(t) * hump(t); };

    Signal out = sweptNoise(random, length, 1.7, centre, level);
    const Signal body = sweptNoise(
        random, length, 0.7, [&](double t) { return centre(t) * 0.45; }, level);
    mixInto(out, body, 0, 0.8);
    Biquad cut;
    cut.set(Biquad::Type::LowPass, 6000.0, 0.7);
    for (float& s : out)
        s = cut.process(s);
    removeDc(out);
    fadeOut(out, 0.02);
    return out;
}

Signal windLoop() {
    Random random(700);
    const double loop = 2.4, overlap = 0.3;
    const std::size_t loopFrames = toFrames(loop), overlapFrames = toFrames(overlap);
    // Every modulation repeats exactly once per loop, so frame L sounds like frame 0.
    auto phase = [&](double t, double cycles, double offset) {
        return std::sin(kTwoPi * cycles * t / loop + offset);
    };
    auto centre = [&](double t) {
        return 640.0 * std::pow(2.0, 0.5 * phase(t, 2, 0.0) + 0.2 * phase(t, 3, 1.0));
    };
    auto level = [&](double t) { return 0.75 + 0.2 * phase(t, 2, 0.5) + 0.05 * phase(t, 5, 2.0); };
    Signal raw = sweptNoise(random, loop + overlap, 0.9, centre, level);
    const Signal air = sweptNoise(
        random, loop + overlap, 0.6, [&](double t) { return 3200.0 + 400.0 * phase(t, 1, 0.3); },
        level);
    mixInto(raw, air, 0, 0.18);
    removeDc(raw);

    // Equal-power crossfade of the overrun into the head (the two stretches of noise are
    // uncorrelated, so power rather than amplitude has to stay constant).
    Signal out(raw.begin(), raw.begin() + std::ptrdiff_t(loopFrames));
    for (std::size_t i = 0; i < overlapFrames; ++i) {
        const double x = double(i) / double(overlapFrames);
        out[i] = static_cast<float>(raw[i] * std::sin(0.5 * kPi * x) +
                                    raw[loopFrames + i] * std::cos(0.5 * kPi * x));
    }
    return out;
}

}  // namespace quarzo::soundgen
