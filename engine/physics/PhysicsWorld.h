#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

#include "engine/core/Subsystem.h"
#include "engine/physics/Physics.h"

namespace engine {

class Cloth;
class Collider;
class Engine;
class GameObject;
class Rigidbody;

// The rigid-body world of an engine, over Bullet. Each physics step of the engine it builds the
// colliders and bodies that appeared, moves static colliders and kinematic bodies to their
// transforms, steps once by exactly the step time, writes simulated poses back, steps the
// cloths and then raises trigger and collision callbacks on the components of both objects.
class PhysicsWorld : public Subsystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Adds a world to the engine (once; a second call returns the first world). Install it
    // before building scenes: colliders look for it when they are enabled.
    static PhysicsWorld& install(Engine& engine);
    // The current engine's world, or null.
    static PhysicsWorld* current();

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g);

    void fixedStep(float dt) override;

    // Whether the steps move the cloths. Cloths react to the bodies one way and nothing but
    // their look reads them, so a run that draws nothing (headless) turns them off; the bodies
    // move exactly as with them.
    void setClothSimulation(bool on) { clothSimulation_ = on; }
    bool clothSimulation() const { return clothSimulation_; }

    bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                 bool hitTriggers);

    long long stepCount() const;
    // Bodies and static colliders currently in the Bullet world.
    int objectCount() const;

    // Bookkeeping calls of the physics components.
    void colliderEnabled(Collider& collider);
    void colliderDisabled(Collider& collider);
    void bodyEnabled(Rigidbody& body);
    void bodyDisabled(Rigidbody& body);
    void bodyKinematicChanged(Rigidbody& body);
    void bodySettingsChanged(Rigidbody& body);
    void clothEnabled(Cloth& cloth);
    void clothDisabled(Cloth& cloth);
    // Builds whatever is pending now (before a query outside the step).
    void sync();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool clothSimulation_ = true;
};

}  // namespace engine
