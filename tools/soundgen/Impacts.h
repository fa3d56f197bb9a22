#pragma once

#include "Dsp.h"

namespace quarzo::soundgen {

// Ball contacts. `variant` picks a slightly different strike of the same object.
Signal floorImpact(int variant);  // soft rubber thump on a wooden floor
Signal ringImpact(int variant);   // metallic clang of the steel hoop ring
Signal boardImpact(int variant);  // hollow knock on the backboard
Signal poleImpact(int variant);   // deep bonk of the hollow steel pole

}  // namespace quarzo::soundgen
