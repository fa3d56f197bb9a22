#pragma once
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ShapePart;
struct BulletObject;
}  // namespace physics_detail

// A collision shape on an object. Without a Rigidbody on the same object it is static: it
// follows its object's transform (a moving hoop) but physics never moves it. With one, it is
// part of that body. Sizes are world units; the object's scale is not applied. Set sizes and
// flags while building; after a later change call refresh().
class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    // A trigger reports overlaps (onTriggerEnter / Stay / Exit) and never pushes.
    bool isTrigger = false;
    // False: contacts are reported as collisions but never push (a surface that only sounds).
    bool contactResponse = true;
    PhysicsMaterial material;

    // The body this collider belongs to, or null when static.
    Rigidbody* attachedRigidbody() const;
    const std::string& tag() const;
    // Rebuilds the shape before the next physics step.
    void refresh();
    // Creation order; orders contact callbacks the same way on every run.
    unsigned long long serial() const { return serial_; }

    void onEnable() override;
    void onDisable() override;

    // The Bullet shapes of this collider, placed relative to its object.
    virtual void appendShapes(std::vector<physics_detail::ShapePart>& out) const = 0;

  private:
    friend class PhysicsWorld;
    unsigned long long serial_;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<physics_detail::BulletObject> static_;  // set while static and in the world
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    glm::vec3 center{0.0f};
    std::string typeName() const override { return "SphereCollider"; }
    void appendShapes(std::vector<physics_detail::ShapePart>& out) const override;
};

class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f};  // full extents
    glm::vec3 center{0.0f};
    std::string typeName() const override { return "BoxCollider"; }
    void appendShapes(std::vector<physics_detail::ShapePart>& out) const override;
};

// A capsule along the object's local y axis; `height` includes both caps.
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    glm::vec3 center{0.0f};
    std::string typeName() const override { return "CapsuleCollider"; }
    void appendShapes(std::vector<physics_detail::ShapePart>& out) const override;
};

// A cylinder along the object's local y axis (trigger volumes in a hoop).
class CylinderCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 1.0f;
    glm::vec3 center{0.0f};
    std::string typeName() const override { return "CylinderCollider"; }
    void appendShapes(std::vector<physics_detail::ShapePart>& out) const override;
};

// A torus in the object's local x-z plane, built from `segments` capsules around the circle of
// `radius`, each `tubeRadius` thick: a hoop's ring.
class RingCollider : public Collider {
  public:
    float radius = 0.5f;
    float tubeRadius = 0.04f;
    int segments = 24;
    std::string typeName() const override { return "RingCollider"; }
    void appendShapes(std::vector<physics_detail::ShapePart>& out) const override;
};

}  // namespace engine
