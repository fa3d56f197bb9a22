/*
 * Turns a mono input into stereo reverb or echoes, one sample per call. Both effects keep circular
 * delay lines between calls, so samples must arrive in order, and feeding zeros after the input
 * plays out the tail. The outputs hold only the delayed sound; a caller wanting the dry signal has
 * to add it.
 */
#include "Effects.h"

namespace quarzo::soundgen {

namespace {
// Lengths are in frames, so 1116 lasts about 25 ms at 44100 Hz.
constexpr std::size_t kCombTunings[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::size_t kAllPassTunings[] = {556, 441, 341, 225};
constexpr std::size_t kStereoSpread = 23;
}  // namespace

// Room size 0 to 1 maps to feedback 0.7 to 0.98, below 1 so that the tail dies away.
Reverb::Reverb(double roomSize, double damping)
    : _feedback(static_cast<float>(0.7 + 0.28 * roomSize)), _damping(static_cast<float>(damping)) {
    for (std::size_t tuning : kCombTunings) {
        _combsLeft.push_back({std::vector<float>(tuning, 0.0f)});
        _combsRight.push_back({std::vector<float>(tuning + kStereoSpread, 0.0f)});
    }
    for (std::size_t tuning : kAllPassTunings) {
        _allPassLeft.push_back({std::vector<float>(tuning, 0.0f)});
        _allPassRight.push_back({std::vector<float>(tuning + kStereoSpread, 0.0f)});
    }
}

float Reverb::runSide(std::vector<Comb>& combs, std::vector<AllPass>& allPasses, float in) {
    float sum = 0.0f;
    for (Comb& comb : combs) {
        const float out = comb.buffer[comb.index];
        // A one-pole low-pass inside the loop: higher damping dulls each further pass.
        comb.store = out * (1.0f - _damping) + comb.store * _damping;
        comb.buffer[comb.index] = in + comb.store * _feedback;
        comb.index = (comb.index + 1) % comb.buffer.size();
        sum += out;
    }
    for (AllPass& allPass : allPasses) {
        const float buffered = allPass.buffer[allPass.index];
        allPass.buffer[allPass.index] = sum + buffered * 0.5f;
        allPass.index = (allPass.index + 1) % allPass.buffer.size();
        sum = buffered - sum;
    }
    return sum;
}

void Reverb::process(float in, float& left, float& right) {
    const float scaled = in * 0.015f;  // the combs' summed gain is large
    left = runSide(_combsLeft, _allPassLeft, scaled);
    right = runSide(_combsRight, _allPassRight, scaled);
}

PingPongDelay::PingPongDelay(double seconds, double feedback)
    : _left(toFrames(seconds), 0.0f), _right(toFrames(seconds), 0.0f), _feedback(feedback) {
    _toneLeft.set(Biquad::Type::LowPass, 4500.0, 0.7);
    _toneRight.set(Biquad::Type::LowPass, 4500.0, 0.7);
}

void PingPongDelay::process(float in, float& left, float& right) {
    left = _left[_index];
    right = _right[_index];
    // The input enters on the left; each repeat crosses to the other side.
    _left[_index] = in + static_cast<float>(_feedback) * _toneLeft.process(right);
    // Both sides were read before either write. With feedback 0.5, and ignoring the tone filters,
    // an impulse returns left at 1, right at 0.5, then left at 0.25.
    _right[_index] = static_cast<float>(_feedback) * _toneRight.process(left);
    _index = (_index + 1) % _left.size();
}

}  // namespace quarzo::soundgen
