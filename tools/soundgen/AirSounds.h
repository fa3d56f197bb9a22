#pragma once

#include "Dsp.h"

namespace quarzo::soundgen {

// Noise-based sounds: what the ball does to the net and to the air.
Signal netSwish(int variant);   // the ball brushing through the cords
Signal throwWoof(int variant);  // the whoosh of a throw
Signal windLoop();              // seamless flight loop; its last frame runs on into its first

}  // namespace quarzo::soundgen
