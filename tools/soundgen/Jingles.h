#pragma once

#include "Dsp.h"

namespace quarzo::soundgen {

// Interface and reward sounds.
Signal buttonClick();
Signal countDownTick();
Signal readyGo();  // "ready" 0.5 s in, "go" 1.3 s in: the moments the overlay shows its images
Signal goal();
Signal goalClear();
Signal goalClearSpecial();
Signal bonusOpen();
Signal newRecord();  // rising arpeggio
Signal gameOver();   // falling arpeggio
Signal passLevel();
Signal getCoins();

}  // namespace quarzo::soundgen
