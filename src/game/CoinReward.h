#pragma once

namespace quarzo {

// The coins a finished single-player game pays: score x 1.123 in single precision, truncated
// towards zero (890 pays 999, 891 pays 1000).
inline int coinRewardForScore(int score) {
    constexpr float kCoinFactor = 1.123f;
    return static_cast<int>(static_cast<float>(score) * kCoinFactor);
}

}  // namespace quarzo
