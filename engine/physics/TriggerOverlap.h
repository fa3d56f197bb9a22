#pragma once
// Internal to engine/physics: a cheaper sphere-box test for trigger pairs.
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// Sphere against box, for pairs where one side gives no contact response (a trigger). Bullet's
// general convex test treats a sphere whose centre lies inside the box as a penetration and
// runs its expanding-polytope search every step, which a ball resting inside a large trigger
// volume pays for ever. Here a centre well inside the box adds the nearest face's contact
// directly; near the faces, and for every solid pair, Bullet's own test runs unchanged on the
// same manifold, so pushing contacts and the moments a trigger is entered or left stay as they
// were.
class TriggerSphereBoxCreateFunc : public btCollisionAlgorithmCreateFunc {
  public:
    // `fallback` makes Bullet's own algorithm for the pair (its convex-convex one).
    explicit TriggerSphereBoxCreateFunc(btCollisionAlgorithmCreateFunc* fallback)
        : fallback_(fallback) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;

  private:
    btCollisionAlgorithmCreateFunc* fallback_;
};

// Puts the trigger test in front of the configuration's sphere-box algorithm.
class TriggerOverlapRules {
  public:
    TriggerOverlapRules(btCollisionConfiguration& configuration, btCollisionDispatcher& dispatcher);

  private:
    TriggerSphereBoxCreateFunc sphereBox_;
    TriggerSphereBoxCreateFunc boxSphere_;
};

}  // namespace engine::physics_detail
