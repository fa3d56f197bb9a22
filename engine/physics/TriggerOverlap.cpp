#include "engine/physics/TriggerOverlap.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

// How far inside the box's inner core (the box less its margin) a sphere's centre must be for
// the direct contact: clear of the faces, where Bullet's own test decides.
constexpr btScalar kDeepInside = 0.05f;
// Beyond the manifold's breaking distance by this much, Bullet's test would add no contact: it
// is left out, and only the manifold's old points are refreshed.
constexpr btScalar kClearGap = 0.01f;

bool isTrigger(const btCollisionObject* o) {
    return !o->hasContactResponse();
}

class SphereBoxAlgorithm : public btCollisionAlgorithm {
  public:
    SphereBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                       btCollisionAlgorithmCreateFunc* fallback)
        : btCollisionAlgorithm(ci), fallback_(fallback) {}

    ~SphereBoxAlgorithm() override {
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
        const Placement at = place(body0, body1);
        const bool skip = at.gap > manifold_->getContactBreakingThreshold() + kClearGap ||
                          (at.trigger && addDeepContact(at, *result));
        if (!skip) {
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
    // The sphere's centre in the box's frame, and how far the two are apart.
    struct Placement {
        bool trigger = false;
        bool sphereFirst = false;
        const btBoxShape* box = nullptr;
        btTransform boxPose;
        btVector3 centre, local, half;
        btScalar radius = 0;
        btScalar gap = 0;  // between the surfaces; below 0 when they overlap
    };

    static Placement place(const btCollisionObjectWrapper* body0,
                           const btCollisionObjectWrapper* body1) {
        Placement at;
        at.trigger =
            isTrigger(body0->getCollisionObject()) || isTrigger(body1->getCollisionObject());
        at.sphereFirst = body0->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
        const btCollisionObjectWrapper* sphereWrap = at.sphereFirst ? body0 : body1;
        const btCollisionObjectWrapper* boxWrap = at.sphereFirst ? body1 : body0;
        at.box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
        at.radius = static_cast<const btSphereShape*>(sphereWrap->getCollisionShape())->getRadius();
        at.boxPose = boxWrap->getWorldTransform();
        at.centre = sphereWrap->getWorldTransform().getOrigin();
        at.local = at.boxPose.invXform(at.centre);
        at.half = at.box->getHalfExtentsWithoutMargin();
        btVector3 outside(0, 0, 0);
        for (int i = 0; i < 3; ++i)
            outside[i] = std::max(btScalar(0), std::abs(at.local[i]) - at.half[i]);
        at.gap = outside.length() - at.radius - at.box->getMargin();
        return at;
    }

    // A sphere centre deep inside the box: the contact of the nearest face, as a penetration.
    static bool addDeepContact(const Placement& at, btManifoldResult& result) {
        int axis = -1;
        btScalar nearest = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar inside = at.half[i] - std::abs(at.local[i]);
            if (inside < kDeepInside)
                return false;
            if (axis < 0 || inside < nearest) {
                axis = i;
                nearest = inside;
            }
        }
        btVector3 outwardLocal(0, 0, 0);
        outwardLocal[axis] = at.local[axis] < 0 ? btScalar(-1) : btScalar(1);
        const btVector3 outward = at.boxPose.getBasis() * outwardLocal;
        const btScalar margin = at.box->getMargin();
        const btScalar depth = nearest + margin + at.radius;
        btVector3 faceLocal = at.local;
        faceLocal[axis] = outwardLocal[axis] * (at.half[axis] + margin);
        const btVector3 face = at.boxPose * faceLocal;
        // Bullet's convention: the normal on body 1, the point on body 1, a negative distance.
        if (at.sphereFirst)
            result.addContactPoint(outward, face, -depth);
        else
            result.addContactPoint(-outward, at.centre - outward * at.radius, -depth);
        return true;
    }

    btCollisionAlgorithmCreateFunc* fallback_;
    btPersistentManifold* manifold_ = nullptr;
    btCollisionAlgorithm* inner_ = nullptr;
};

}  // namespace

btCollisionAlgorithm* SphereBoxCreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // A manifold shared by a compound keeps Bullet's own algorithm.
    if (ci.m_manifold)
        return fallback_->CreateCollisionAlgorithm(ci, body0, body1);
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereBoxAlgorithm));
    return new (memory) SphereBoxAlgorithm(ci, fallback_);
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
