#pragma once
#include <string>

namespace quarzo {

// The session credential that the last login (or recovery) gave: the proof of the player's uid
// that every write carries. Held in memory only, for the run; never logged or stored.
class SessionCredential {
  public:
    static const std::string& text();
    static void set(std::string credential);
    static void clear() { set({}); }
    // Counts every change, so a task can tell a credential newer than the one it sent.
    static int generation();
};

}  // namespace quarzo
