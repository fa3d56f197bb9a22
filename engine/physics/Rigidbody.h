#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BulletObject;
}

enum class ForceMode {
    Force,           // applied over the next physics step (mass-dependent)
    Impulse,         // an instant change of momentum
    VelocityChange,  // an instant change of velocity, mass ignored
    Acceleration,    // applied over the next physics step, mass ignored
};

// A body that physics moves. Its shape is the colliders on the same object. A simulated body
// writes its pose to the transform after every physics step; a kinematic one follows its
// transform. Moving a simulated body's transform teleports it (velocity kept).
class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;
    std::string typeName() const override { return "Rigidbody"; }

    float mass() const { return mass_; }
    void setMass(float mass);
    // Linear and angular damping: the fraction of speed lost per second (Bullet's model).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return kinematic_; }
    // Switching to simulated starts the body at rest.
    void setKinematic(bool kinematic);
    // Spin is clamped to this after every step (rad/s).
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float limit);
    // The body falls asleep once both speeds stayed below these for about two seconds.
    void setSleepThresholds(float linear, float angular);
    float linearSleepThreshold() const { return linearSleep_; }
    float angularSleepThreshold() const { return angularSleep_; }

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();
    void sleep();

    // The body's pose in physics (the transform's after the last step).
    glm::vec3 position() const;
    glm::quat rotation() const;

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    // Hands the kept state to a fresh Bullet body.
    void applyTo(physics_detail::BulletObject& object);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    float maxAngularVelocity_ = 7.0f;
    float linearSleep_ = 0.8f;
    float angularSleep_ = 1.0f;
    // Kept while the body is not in the world, handed over when it enters.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 pendingForce_{0.0f};
    glm::vec3 pendingTorque_{0.0f};
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<physics_detail::BulletObject> body_;
};

}  // namespace engine
