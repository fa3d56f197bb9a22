#pragma once

#include <vector>

#include "Dsp.h"

namespace quarzo::soundgen {

// One vibrating mode of a struck object.
struct Mode {
    double freq;
    double gain;
    double decay;            // seconds for the amplitude to fall to 1/e
    double glide = 1.0;      // starting frequency as a multiple of freq (a thump drops in pitch)
    double glideTime = 0.0;  // time constant of that drop
};

// Rise over `attack` then fall exponentially: (1 - e^-t/attack) e^-t/decay. Starts at 0, so no
// click.
double attackDecay(double t, double attack, double decay);

// Sum of exponentially decaying partials. Modal synthesis rather than a resonator bank driven by
// a pulse: the gains stay under direct control, which matters more here than physical accuracy.
Signal modalSum(const std::vector<Mode>& modes, double seconds, double attack);

// Noise through one filter, shaped by attackDecay.
Signal noiseBurst(Random& random, double seconds, double attack, double decay, Biquad::Type type,
                  double freq, double q);

// Jitters every mode's frequency and decay a little: the variants of one impact.
std::vector<Mode> varied(std::vector<Mode> modes, Random& random, double freqSpread,
                         double decaySpread, double gainSpread);

}  // namespace quarzo::soundgen
