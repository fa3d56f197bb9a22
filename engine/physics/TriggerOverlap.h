#pragma once
// Internal to engine/physics: a cheaper sphere-box test for a sphere deep in a trigger or well
// clear.
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// Sphere against box, in front of Bullet's general convex test. That test treats a sphere whose
// centre lies inside the box as a penetration and runs its expanding-polytope search every
// step, which a ball resting inside a large trigger volume pays for ever. Here, for a trigger
// pair, a centre well inside the box adds the nearest face's contact directly; for any pair a
// sphere well beyond the manifold's breaking distance only refreshes the manifold's old points
// (the test would add none). Everywhere else Bullet's own test runs on the same manifold, so
// pushing contacts and the moments a trigger is entered or left stay as they were.
class SphereBoxCreateFunc : public btCollisionAlgorithmCreateFunc {
  public:
    // `fallback` makes Bullet's own algorithm for the pair (its convex-convex one).
    explicit SphereBoxCreateFunc(btCollisionAlgorithmCreateFunc* fallback) : fallback_(fallback) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;

  private:
    btCollisionAlgorithmCreateFunc* fallback_;
};

// Puts the sphere-box test in front of the configuration's sphere-box algorithm.
class TriggerOverlapRules {
  public:
    TriggerOverlapRules(btCollisionConfiguration& configuration, btCollisionDispatcher& dispatcher);

  private:
    SphereBoxCreateFunc sphereBox_;
    SphereBoxCreateFunc boxSphere_;
};

}  // namespace engine::physics_detail
