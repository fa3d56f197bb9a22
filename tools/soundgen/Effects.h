#pragma once

#include <vector>

#include "Dsp.h"

namespace quarzo::soundgen {

// Stereo room in the Freeverb layout: eight damped combs and four all-passes per side, the right
// side's delays a little longer so the two decorrelate.
class Reverb {
  public:
    Reverb(double roomSize, double damping);
    void process(float in, float& left, float& right);

  private:
    struct Comb {
        std::vector<float> buffer;
        std::size_t index = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> buffer;
        std::size_t index = 0;
    };
    float runSide(std::vector<Comb>& combs, std::vector<AllPass>& allPasses, float in);

    std::vector<Comb> _combsLeft, _combsRight;
    std::vector<AllPass> _allPassLeft, _allPassRight;
    float _feedback, _damping;
};

// Ping-pong echo with a darkening feedback path.
class PingPongDelay {
  public:
    PingPongDelay(double seconds, double feedback);
    void process(float in, float& left, float& right);

  private:
    std::vector<float> _left, _right;
    std::size_t _index = 0;
    double _feedback;
    Biquad _toneLeft, _toneRight;
};

}  // namespace quarzo::soundgen
