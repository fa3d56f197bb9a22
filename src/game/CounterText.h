#pragma once
#include <string>

namespace quarzo {

// On-screen counters: at least three digits, zero-padded ("007", "059", "1234", "-005").
inline std::string formatD3(long long value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

}  // namespace quarzo
