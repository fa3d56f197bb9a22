#pragma once
// Internal to engine/physics: how the two sides of a contact combine their surface values.
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// Puts our combine rules (see PhysicsMaterial) into Bullet for as long as it lives and puts
// back the ones it found. Bullet keeps these rules in process-wide function pointers, not per
// world, so each world holds one. Worlds that overlap must end in the reverse order they began:
// when the older ends first, the younger is left with the rules found before the older began.
class SurfaceCombineRules {
  public:
    SurfaceCombineRules();
    ~SurfaceCombineRules();
    SurfaceCombineRules(const SurfaceCombineRules&) = delete;
    SurfaceCombineRules& operator=(const SurfaceCombineRules&) = delete;

  private:
    CalculateCombinedCallback oldFriction_, oldRestitution_, oldRolling_, oldSpinning_;
};

}  // namespace engine::physics_detail
