#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "config/AvatarConfig.h"
#include "config/BallConfig.h"
#include "config/StageConfig.h"

namespace quarzo {

// Parsers of the three configuration files. Each takes the file's text and the resource path
// (for messages) and throws ConfigError when the text is not JSON, the top-level key is
// missing, or an element is not in its layout.
namespace ConfigReader {

// {"StageData": [[id, target, time, passReward], ...]}
std::vector<StageConfig> parseStages(std::string_view text, const std::string& resource);
// The largest ball skin id a balls file may list, far above the store's skins.
constexpr int kMaxBallId = 1000;

// {"BallsData": [[id, "image", price], ...]}, each id from 1 to kMaxBallId.
std::vector<BallConfig> parseBalls(std::string_view text, const std::string& resource);
// {"AvatarsData": [{"id": n, "price": n}, ...]}, "price" optional; in file order, a repeated id
// replacing the earlier record in its place.
std::vector<AvatarConfig> parseAvatars(std::string_view text, const std::string& resource);

// The text of a configuration resource; ConfigError when it is missing.
std::string loadResource(const std::string& resource);

}  // namespace ConfigReader

}  // namespace quarzo
