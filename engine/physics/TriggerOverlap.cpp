#include "engine/physics/TriggerOverlap.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <cmath>

namespace engine::physics_detail {

namespace {

// How far inside the box's inner core (the box less its margin) a sphere's centre must be for
// the direct contact: clear of the faces, where Bullet's own test decides.
constexpr btScalar kDeepInside = 0.05f;

bool isTrigger(const btCollisionObject* o) {
    return !o->hasContactResponse();
}

class TriggerSphereBoxAlgorithm : public btCollisionAlgorithm {
  public:
    TriggerSphereBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                              btCollisionAlgorithmCreateFunc* fallback)
        : btCollisionAlgorithm(ci), fallback_(fallback) {}

    ~TriggerSphereBoxAlgorithm() override {
        if (inner_) {
            inner_->~btCollisionAlgorithm();
            m_dispatcher->freeCollisionAlgorithm(inner_);
        }
        if (manifold_)
            m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override {
        // The manifold comes at the first test, as with Bullet's own algorithm, so the
        // dispatcher's list of manifolds keeps the same order.
        if (!manifold_)
            manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(),
                                                     body1->getCollisionObject());
        result->setPersistentManifold(manifold_);
        if (!addDeepContact(body0, body1, *result)) {
            if (!inner_) {
                btCollisionAlgorithmConstructionInfo ci(m_dispatcher, 1);
                ci.m_manifold = manifold_;
                inner_ = fallback_->CreateCollisionAlgorithm(ci, body0, body1);
            }
            inner_->processCollision(body0, body1, info, result);
        }
        result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifoldArray) override {
        if (manifold_)
            manifoldArray.push_back(manifold_);
    }

  private:
    // A sphere centre deep inside the box: the contact of the nearest face, as a penetration.
    static bool addDeepContact(const btCollisionObjectWrapper* body0,
                               const btCollisionObjectWrapper* body1, btManifoldResult& result) {
        if (!isTrigger(body0->getCollisionObject()) && !isTrigger(body1->getCollisionObject()))
            return false;
        const bool sphereFirst =
            body0->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
        const btCollisionObjectWrapper* sphereWrap = sphereFirst ? body0 : body1;
        const btCollisionObjectWrapper* boxWrap = sphereFirst ? body1 : body0;
        const auto* sphere = static_cast<const btSphereShape*>(sphereWrap->getCollisionShape());
        const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
        const btTransform& boxPose = boxWrap->getWorldTransform();
        const btVector3 centre = sphereWrap->getWorldTransform().getOrigin();
        const btVector3 local = boxPose.invXform(centre);
        const btVector3 half = box->getHalfExtentsWithoutMargin();
        int axis = -1;
        btScalar nearest = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar inside = half[i] - std::abs(local[i]);
            if (inside < kDeepInside)
                return false;
            if (axis < 0 || inside < nearest) {
                axis = i;
                nearest = inside;
            }
        }
        btVector3 outwardLocal(0, 0, 0);
        outwardLocal[axis] = local[axis] < 0 ? btScalar(-1) : btScalar(1);
        const btVector3 outward = boxPose.getBasis() * outwardLocal;
        const btScalar radius = sphere->getRadius();
        const btScalar depth = nearest + box->getMargin() + radius;
        btVector3 faceLocal = local;
        faceLocal[axis] = outwardLocal[axis] * (half[axis] + box->getMargin());
        const btVector3 face = boxPose * faceLocal;
        // Bullet's convention: the normal on body 1, the point on body 1, a negative distance.
        if (sphereFirst)
            result.addContactPoint(outward, face, -depth);
        else
            result.addContactPoint(-outward, centre - outward * radius, -depth);
        return true;
    }

    btCollisionAlgorithmCreateFunc* fallback_;
    btPersistentManifold* manifold_ = nullptr;
    btCollisionAlgorithm* inner_ = nullptr;
};

}  // namespace

btCollisionAlgorithm* TriggerSphereBoxCreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // Solid pairs, and a manifold shared by a compound, keep Bullet's own algorithm.
    if (ci.m_manifold ||
        (!isTrigger(body0->getCollisionObject()) && !isTrigger(body1->getCollisionObject())))
        return fallback_->CreateCollisionAlgorithm(ci, body0, body1);
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerSphereBoxAlgorithm));
    return new (memory) TriggerSphereBoxAlgorithm(ci, fallback_);
}

TriggerOverlapRules::TriggerOverlapRules(btCollisionConfiguration& configuration,
                                         btCollisionDispatcher& dispatcher)
    : sphereBox_(configuration.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE,
                                                               BOX_SHAPE_PROXYTYPE)),
      boxSphere_(configuration.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE,
                                                               SPHERE_SHAPE_PROXYTYPE)) {
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                           &sphereBox_);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                           &boxSphere_);
}

}  // namespace engine::physics_detail
