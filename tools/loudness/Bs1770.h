#pragma once

#include <vector>

namespace quarzo::loudness {

// Loudness after ITU-R BS.1770: K-weighting, 400 ms blocks every 100 ms, channels summed with
// unit weights (front left, right or mono). Short sounds are judged by their loudest block
// ("momentary maximum"), music by the gated integrated value.
struct Levels {
    double peakDb = -200.0;  // sample peak, dBFS
    double rmsDb = -200.0;   // unweighted, over the whole signal and every channel
    double momentaryMaxLufs = -200.0;
    double integratedLufs = -200.0;
};

// One planar channel of samples at full scale 1.
using Channel = std::vector<float>;

class Meter {
  public:
    explicit Meter(int sampleRate);

    // A signal shorter than one block counts as if padded with silence to one block.
    Levels measure(const std::vector<const Channel*>& channels) const;
    // The momentary loudness of every block (block i starts at i * 100 ms), in LUFS.
    std::vector<double> momentary(const std::vector<const Channel*>& channels) const;

    int sampleRate() const { return sampleRate_; }

  private:
    struct Stage {
        double b[3];
        double a[3];
    };
    std::vector<double> blockPowers(const std::vector<const Channel*>& channels) const;

    int sampleRate_;
    Stage stages_[2];
};

double gainToDb(double gain);
double dbToGain(double db);
// The loudness of a mean K-weighted block power.
double powerToLufs(double power);

}  // namespace quarzo::loudness
