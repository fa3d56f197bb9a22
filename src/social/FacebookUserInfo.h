#pragma once
#include <cstdint>
#include <string>

namespace quarzo {

// One friend of the friends ranking, from the host's scores and user-info messages.
struct FacebookUserInfo {
    std::string id;
    std::string name;
    std::int32_t score = 0;
    std::string imageSource;  // the picture URL
};

// Highest score first. Compares instead of subtracting: y.score - x.score overflows for scores
// of opposite signs far apart and then sorts them the wrong way round.
struct UserComparer {
    // Negative when x ranks before y, positive when after, 0 for equal scores.
    static int Compare(const FacebookUserInfo& x, const FacebookUserInfo& y) {
        if (y.score > x.score)
            return 1;
        if (y.score < x.score)
            return -1;
        return 0;
    }
    bool operator()(const FacebookUserInfo& x, const FacebookUserInfo& y) const {
        return Compare(x, y) < 0;
    }
};

}  // namespace quarzo
