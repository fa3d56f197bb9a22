// Ray queries against the world: the nearest collider on the asked layers, triggers only when
// asked for.
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using physics_detail::Link;
using physics_detail::linkOf;
using physics_detail::toBt;
using physics_detail::toGlm;

namespace {

// Filters in the broadphase, so skipped colliders cost no narrow-phase test, and keeps the hit
// compound child so a body of several colliders reports the one that was hit.
class FilteredRayCallback : public btCollisionWorld::ClosestRayResultCallback {
  public:
    FilteredRayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask,
                        bool triggers)
        : ClosestRayResultCallback(from, to), mask_(mask), triggers_(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Link* link = linkOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        const Collider* c = link ? link->colliderForChild(0) : nullptr;
        if (!c)
            return false;
        if (c->isTrigger && !triggers_)
            return false;
        return (mask_ & layerMask(c->gameObject().layer())) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    int child = -1;

  private:
    std::uint32_t mask_;
    bool triggers_;
};

}  // namespace

bool PhysicsWorld::raycast(const Ray& ray, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, bool hitTriggers) {
    sync();
    const btVector3 from = toBt(ray.origin);
    const btVector3 to = toBt(ray.origin + ray.direction * maxDistance);
    FilteredRayCallback callback(from, to, layerMask, hitTriggers);
    impl_->world.rayTest(from, to, callback);
    if (!callback.hasHit())
        return false;
    const Link* link = linkOf(callback.m_collisionObject);
    hit.collider = link->colliderForChild(callback.child);
    hit.gameObject = &hit.collider->gameObject();
    hit.rigidbody = link->body;
    hit.point = toGlm(callback.m_hitPointWorld);
    hit.normal = toGlm(callback.m_hitNormalWorld);
    hit.distance = callback.m_closestHitFraction * maxDistance;
    return true;
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      bool hitTriggers) {
    PhysicsWorld* world = PhysicsWorld::current();
    return world && world->raycast(ray, hit, maxDistance, layerMask, hitTriggers);
}

}  // namespace engine
