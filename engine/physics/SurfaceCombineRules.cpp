/*
 * Swaps Bullet's four process-wide combine callbacks for the functions here while a
 * SurfaceCombineRules object lives. The constructor keeps the pointers it finds before overwriting
 * them, and the destructor writes them back. In between, Bullet calls these functions to work out
 * the surface values of a contact.
 */
#include "engine/physics/SurfaceCombineRules.h"

#include <algorithm>

namespace engine::physics_detail {

namespace {

// Surfaces decide against moving bodies. Bullet's own rules multiply the two sides' values,
// so a ball's numbers would scale every surface it meets and the court could not tune each
// part's bounce on its own.
bool isSurface(const btCollisionObject* o) {
    return o->isStaticOrKinematicObject();
}
btScalar combinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // With exactly one surface in the pair its value is used unchanged: a ball of 0.5 on a floor
    // of 0.8 gives 0.8, where a product would give 0.4.
    if (isSurface(a) != isSurface(b))
        return isSurface(a) ? a->getFriction() : b->getFriction();
    // Two moving bodies have no deciding side, so they get the mean: 0.2 and 0.6 give 0.4.
    return (a->getFriction() + b->getFriction()) * 0.5f;
}
btScalar combinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    if (isSurface(a) != isSurface(b))
        return isSurface(a) ? a->getRestitution() : b->getRestitution();
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}
btScalar combinedRollingFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // The larger value wins, so a ball with 0.1 keeps it on a surface at 0.
    return std::max(a->getRollingFriction(), b->getRollingFriction());
}
btScalar combinedSpinningFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getSpinningFriction(), b->getSpinningFriction());
}

}  // namespace

SurfaceCombineRules::SurfaceCombineRules()
    : oldFriction_(gCalculateCombinedFrictionCallback),
      oldRestitution_(gCalculateCombinedRestitutionCallback),
      oldRolling_(gCalculateCombinedRollingFrictionCallback),
      oldSpinning_(gCalculateCombinedSpinningFrictionCallback) {
    gCalculateCombinedFrictionCallback = combinedFriction;
    gCalculateCombinedRestitutionCallback = combinedRestitution;
    gCalculateCombinedRollingFrictionCallback = combinedRollingFriction;
    gCalculateCombinedSpinningFrictionCallback = combinedSpinningFriction;
}

SurfaceCombineRules::~SurfaceCombineRules() {
    gCalculateCombinedFrictionCallback = oldFriction_;
    gCalculateCombinedRestitutionCallback = oldRestitution_;
    gCalculateCombinedRollingFrictionCallback = oldRolling_;
    gCalculateCombinedSpinningFrictionCallback = oldSpinning_;
}

}  // namespace engine::physics_detail
