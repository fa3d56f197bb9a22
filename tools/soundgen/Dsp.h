#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarzo::soundgen {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Signal = std::vector<float>;

struct Stereo {
    Signal left;
    Signal right;
};

inline std::size_t toFrames(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(seconds * kSampleRate + 0.5);
}
inline double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}
inline double gainToDb(double gain) {
    return gain > 0.0 ? 20.0 * std::log10(gain) : -200.0;
}
inline double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Fixed-seed generator, so that regenerating rewrites byte-identical files.
class Random {
  public:
    explicit Random(std::uint64_t seed);
    double uniform();  // [0, 1)
    double bipolar();  // [-1, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

  private:
    std::uint64_t _state;
};

// RBJ cookbook biquad, transposed direct form II.
class Biquad {
  public:
    enum class Type { LowPass, HighPass, BandPass, Peak, LowShelf, HighShelf };
    void set(Type type, double freq, double q, double gainDb = 0.0);
    float process(float x);

  private:
    double _b0 = 1.0, _b1 = 0.0, _b2 = 0.0, _a1 = 0.0, _a2 = 0.0;
    double _z1 = 0.0, _z2 = 0.0;
};

// Trapezoidal state-variable filter: stays stable while its cutoff sweeps every sample, which
// a biquad recomputed per sample does not guarantee.
class Svf {
  public:
    struct Out {
        float low;
        float band;
        float high;
    };
    void set(double freq, double q);
    Out process(float x);

  private:
    double _k = 1.0, _a1 = 0.0, _a2 = 0.0, _a3 = 0.0;
    double _ic1 = 0.0, _ic2 = 0.0;
};

// Band-limited (polyBLEP) oscillator; the sine and triangle need no correction.
class Oscillator {
  public:
    enum class Shape { Sine, Triangle, Saw, Square, Pulse };
    explicit Oscillator(Shape shape, double phase = 0.0, double pulseWidth = 0.5);
    float next(double freq);

  private:
    Shape _shape;
    double _phase;
    double _width;
};

Signal whiteNoise(Random& random, std::size_t frames);
void mixInto(Signal& target, const Signal& source, std::size_t offset, double gain);
// Adds `source` at `offset` into a loop of target.size() frames, wrapping the tail to the start.
void mixIntoLoop(Signal& target, const Signal& source, std::size_t offset, double gain);
void scale(Signal& signal, double gain);
void fadeIn(Signal& signal, double seconds);
void fadeOut(Signal& signal, double seconds);
// Second-order 20 Hz high-pass: removes DC and sub-sonic drift that only eats headroom.
void removeDc(Signal& signal);
// Cuts the tail once it stays below `floorDb` under the peak, then fades the cut.
void trimTail(Signal& signal, double floorDb, double fadeSeconds);
double peakOf(const Signal& signal);
// tanh soft clipping relative to the peak, which it keeps: lowers the crest factor of a thud so
// the clip can be louder for the same peak, and adds the overtones that small speakers need.
Signal softClipped(Signal signal, double drive);

}  // namespace quarzo::soundgen
