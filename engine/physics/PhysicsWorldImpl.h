#pragma once
// Internal to engine/physics: the state behind a PhysicsWorld. Its parts are defined by
// concept: PhysicsWorld.cpp (lifetime, stepping, the components' bookkeeping calls),
// WorldObjects.cpp (Bullet objects built from colliders and bodies), PoseSync.cpp (poses
// between transforms and Bullet) and Raycast.cpp (queries).
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletObjects.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SurfaceCombineRules.h"
#include "engine/physics/TriggerOverlap.h"

namespace engine {

class Cloth;
class Collider;
class Rigidbody;

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    physics_detail::TriggerOverlapRules triggerOverlap{configuration, dispatcher};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<Collider*> statics;         // colliders with their own static object in the world
    std::vector<Rigidbody*> bodies;         // bodies in the world
    std::vector<Weak<GameObject>> pending;  // objects whose physics is (re)built at the next sync
    std::vector<Cloth*> cloths;
    physics_detail::ContactTracker contacts;
    long long steps = 0;
    // Last, so our rules go in once the world stands and come out before it is taken down.
    physics_detail::SurfaceCombineRules surfaceRules;

    Impl();
    void markPending(GameObject& object);

    // Defined in WorldObjects.cpp.
    // Shapes of the given colliders as one root shape, remembering each child's collider.
    static void buildShape(physics_detail::BulletObject& o,
                           const std::vector<Collider*>& colliders);
    static void applySurface(btRigidBody& body, const Collider& c);
    void addStatic(Collider& c);
    void removeStatic(Collider& c);
    void configureMotion(Rigidbody& rb);
    void applyGravity(Rigidbody& rb);
    void addBody(Rigidbody& rb, const std::vector<Collider*>& colliders);
    // Keeps a simulated body's velocities on the component, for when it comes back.
    void removeBody(Rigidbody& rb);
    // Makes an object's Bullet side match its enabled components.
    void rebuild(GameObject& object, PhysicsWorld& self);

    // Defined in PoseSync.cpp.
    static void worldPose(const Transform& t, glm::vec3& position, glm::quat& rotation);
    // Before a step: static colliders and bodies to their transforms.
    void pushTransforms();
    // After a step: simulated bodies back to their transforms.
    void pullTransforms();
};

}  // namespace engine
