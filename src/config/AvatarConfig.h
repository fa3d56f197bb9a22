#pragma once

namespace quarzo {

// One avatar of the profile settings.
struct AvatarConfig {
    int id = 0;
    int price = 0;  // 0 when the file gives none
};

}  // namespace quarzo
