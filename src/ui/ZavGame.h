#pragma once

namespace quarzo {

// The modes that the start menu can start.
enum class ZavPlayMode { TIME = 1, ENDLESS = 2, STAGE = 3 };

// The play mode chosen in the menu, read by the loading scene. It holds 0 before any choice,
// which the loading scene treats like ENDLESS, and keeps its value for the whole run.
struct ZavGame {
    static inline ZavPlayMode playMode = static_cast<ZavPlayMode>(0);
};

}  // namespace quarzo
