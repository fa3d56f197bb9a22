#pragma once
#include "BallSkin.h"

// The patterns of the ball skins; each maps a unit vector on the ball to its surface.
namespace spritegen::patterns {

Surface classic(glm::vec3 p, float aa);
Surface gold(glm::vec3 p, float aa);
Surface royal(glm::vec3 p, float aa);
Surface rainbow(glm::vec3 p, float aa);
Surface camo(glm::vec3 p, float aa);
Surface candy(glm::vec3 p, float aa);
Surface checker(glm::vec3 p, float aa);
Surface neon(glm::vec3 p, float aa);
Surface tiger(glm::vec3 p, float aa);
Surface zebra(glm::vec3 p, float aa);
Surface polka(glm::vec3 p, float aa);
Surface watermelon(glm::vec3 p, float aa);
Surface beach(glm::vec3 p, float aa);
Surface midnight(glm::vec3 p, float aa);

Surface galaxy(glm::vec3 p, float aa);
Surface fire(glm::vec3 p, float aa);
Surface ice(glm::vec3 p, float aa);
Surface lava(glm::vec3 p, float aa);
Surface planet(glm::vec3 p, float aa);
Surface smiley(glm::vec3 p, float aa);

// Fine pebble grain of a leather ball: a brightness factor around 1.
float pebble(glm::vec3 p);

}  // namespace spritegen::patterns
