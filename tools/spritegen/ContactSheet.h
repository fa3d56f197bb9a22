#pragma once
#include <string>
#include <vector>

namespace spritegen {

// Lays PNG files out in a grid on the game's navy backdrop, for reviewing sprites by eye.
void writeContactSheet(const std::string& out, const std::vector<std::string>& inputs, int cell,
                       unsigned backdrop);

}  // namespace spritegen
