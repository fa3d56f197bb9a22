#include "scenes/CourtLook.h"

namespace quarzo {

// The renderer fills these in: meshes and materials for the court's objects and the ball.
void dressCourt(engine::GameObject& /*courtRoot*/) {}

void dressBall(engine::GameObject& /*ball*/) {}

}  // namespace quarzo
