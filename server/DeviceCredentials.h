#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quarzo {

// The device identifier a game sends at login proves that it owns its uid, so the server keeps
// only a SHA-256 digest of it.
std::string deviceKeyOf(std::string_view deviceIdentifier);

// A fresh device id in 1 .. 2^31-1 from the system's secure random source: with the uid public
// on every leaderboard, the device id is what makes a ledger upload hard to forge.
std::int64_t newDeviceId();

}  // namespace quarzo
