#pragma once

#include "Dsp.h"

namespace quarzo::soundgen {

// Out-of-game loop: 110 BPM, 12 bars in C major, relaxed and bright.
Stereo menuLoop();
// In-game loop: 128 BPM, 16 bars in A minor, four on the floor with a pumping bass.
Stereo gameLoop();

}  // namespace quarzo::soundgen
