#include "Impacts.h"

#include "Modal.h"

namespace quarzo::soundgen {

namespace {

// The ball's own share of every contact: a short low thud whose pitch drops as it squashes.
Signal ballThud(Random& random, double freq, double gain, double decay) {
    const std::vector<Mode> thud = {{freq, gain, decay, 1.7, 0.012}};
    return modalSum(varied(thud, random, 0.04, 0.1, 0.05), decay * 8.0, 0.0012);
}

Signal finish(Signal signal, double tailFade) {
    removeDc(signal);
    fadeIn(signal, 0.0008);
    trimTail(signal, -62.0, tailFade);
    return signal;
}

}  // namespace

Signal floorImpact(int variant) {
    Random random(100 + variant);
    const double pitch = 1.0 + 0.05 * (variant - 1.5);
    // Hardwood modes, plus the ball's shell "pank" around 1 kHz that makes a dribble sound like
    // one (and that a phone speaker, deaf below ~300 Hz, can still play).
    const std::vector<Mode> modes = {
        {260.0 * pitch, 0.5, 0.04},   {520.0 * pitch, 0.32, 0.028}, {830.0 * pitch, 0.2, 0.02},
        {1050.0 * pitch, 0.34, 0.06}, {1420.0 * pitch, 0.16, 0.04}, {2200.0 * pitch, 0.07, 0.025},
    };
    Signal out = modalSum(varied(modes, random, 0.03, 0.15, 0.2), 0.4, 0.0015);
    mixInto(out, ballThud(random, 118.0 * pitch, 1.0, 0.05), 0, 0.6);
    mixInto(out, noiseBurst(random, 0.04, 0.0005, 0.004, Biquad::Type::BandPass, 2500.0, 0.8), 0,
            0.6);
    return finish(softClipped(std::move(out), 2.0), 0.04);
}

Signal ringImpact(int variant) {
    Random random(200 + variant);
    const double base = 318.0 * (1.0 + 0.045 * (variant - 1.0));
    // In-plane flexural modes of a ring, n(n^2-1)/sqrt(n^2+1) relative to n = 2, each paired
    // with a slightly detuned out-of-plane twin: the pair beats and gives the metallic shimmer.
    const double ratios[] = {1.0, 2.83, 5.42, 8.77, 12.9};
    const double gains[] = {0.55, 1.0, 0.62, 0.3, 0.12};
    const double decays[] = {0.75, 0.6, 0.4, 0.26, 0.16};
    std::vector<Mode> modes;
    for (int i = 0; i < 5; ++i) {
        // Where the ball strikes decides how strongly each mode rings.
        const double strike = 0.6 + 0.8 * random.uniform();
        modes.push_back({base * ratios[i], gains[i] * strike, decays[i]});
        modes.push_back({base * ratios[i] * 1.0065, gains[i] * strike * 0.6, decays[i] * 0.85});
    }
    Signal out = modalSum(varied(modes, random, 0.006, 0.1, 0.1), 1.3, 0.0006);
    mixInto(out, ballThud(random, 135.0, 0.5, 0.04), 0, 0.7);
    // The steel "tink" of the first contact and a softer rattle against the bracket.
    const Signal tink =
        noiseBurst(random, 0.05, 0.0003, 0.006, Biquad::Type::BandPass, 3400.0, 1.4);
    mixInto(out, tink, 0, 0.3);
    mixInto(out, tink, toFrames(0.041 + 0.01 * variant), 0.12);
    return finish(std::move(out), 0.12);
}

Signal boardImpact(int variant) {
    Random random(300 + variant);
    const double pitch = 1.0 + 0.06 * (variant - 1.0);
    // A stiff panel in a frame: closely packed modes that die quickly read as a hollow knock.
    const std::vector<Mode> modes = {
        {190.0 * pitch, 0.5, 0.08},   {330.0 * pitch, 1.0, 0.065}, {520.0 * pitch, 0.8, 0.05},
        {780.0 * pitch, 0.6, 0.038},  {1150.0 * pitch, 0.4, 0.03}, {1700.0 * pitch, 0.2, 0.022},
        {2500.0 * pitch, 0.08, 0.05},  // a touch of the frame's metal
    };
    Signal out = modalSum(varied(modes, random, 0.03, 0.15, 0.2), 0.45, 0.0012);
    mixInto(out, ballThud(random, 118.0, 0.9, 0.045), 0, 0.55);
    mixInto(out, noiseBurst(random, 0.03, 0.0005, 0.004, Biquad::Type::BandPass, 1800.0, 0.8), 0,
            0.5);
    return finish(softClipped(std::move(out), 1.8), 0.04);
}

Signal poleImpact(int variant) {
    Random random(400 + variant);
    const double base = 236.0 * (1.0 + 0.05 * (variant - 1.0));
    // Shell modes of the tube (metal) plus a quickly fading harmonic air column (hollow).
    std::vector<Mode> modes = {
        {base, 1.0, 0.55},        {base * 1.004, 0.5, 0.5},
        {base * 2.76, 0.5, 0.34}, {base * 2.76 * 1.005, 0.25, 0.3},
        {base * 5.40, 0.22, 0.2}, {base * 8.93, 0.08, 0.12},
    };
    const double column = 141.0 * (1.0 + 0.03 * variant);
    for (int h = 1; h <= 4; ++h)
        modes.push_back({column * h, 0.35 / h, 0.11 / std::sqrt(h)});
    Signal out = modalSum(varied(modes, random, 0.008, 0.1, 0.15), 1.1, 0.0012);
    mixInto(out, ballThud(random, 115.0, 0.9, 0.045), 0, 1.0);
    mixInto(out, noiseBurst(random, 0.03, 0.0004, 0.004, Biquad::Type::LowPass, 3000.0, 0.7), 0,
            0.25);
    return finish(softClipped(std::move(out), 1.5), 0.1);
}

}  // namespace quarzo::soundgen
