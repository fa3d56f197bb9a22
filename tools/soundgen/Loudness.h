#pragma once

#include <vector>

#include "Dsp.h"

namespace quarzo::soundgen {

// Loudness after ITU-R BS.1770 (K-weighting, 400 ms blocks). Short effects are judged by their
// loudest 400 ms block ("momentary"), music by the gated integrated value.
struct Levels {
    double peakDb = -200.0;
    double rmsDb = -200.0;
    double momentaryMaxLufs = -200.0;
    double integratedLufs = -200.0;
};

Levels measureLevels(const std::vector<const Signal*>& channels);

struct LevelTarget {
    double loudnessLufs;  // momentary maximum for effects, integrated for music
    bool integrated;
    double peakCeilingDb;  // the gain is lowered further if the peak would pass this
};

// Scales all channels by one gain to meet the target; returns the gain applied in dB.
double normaliseTo(const std::vector<Signal*>& channels, const LevelTarget& target);

}  // namespace quarzo::soundgen
