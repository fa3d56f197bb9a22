#pragma once
#include <memory>
#include <vector>

#include "config/BallConfig.h"

namespace engine {
class Material;
}

namespace quarzo {

// The render materials of the ball skins, the scene content behind ZavGameConfig's
// ballMaterials: element id - 1 wears the texture "Ball/Textures/" + image of ball id `id`.
namespace BallMaterials {

constexpr const char* kTextureFolder = "Ball/Textures/";

// One material per id from 1 to the largest id in `balls`; an id without a record or a missing
// texture gets the classic orange colour.
std::vector<std::shared_ptr<engine::Material>> build(const std::vector<BallConfig>& balls);

}  // namespace BallMaterials

}  // namespace quarzo
