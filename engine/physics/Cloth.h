#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class PhysicsWorld;
class SphereCollider;

// Two sphere colliders that a cloth keeps its particles out of; only `first` is used (a pair
// could describe a capsule between the two spheres).
struct ClothSphereColliderPair {
    ClothSphereColliderPair() = default;
    explicit ClothSphereColliderPair(SphereCollider* a, SphereCollider* b = nullptr)
        : first(a), second(b) {}
    Weak<SphereCollider> first;
    Weak<SphereCollider> second;
};

// A light particle cloth (Verlet integration with distance links), stepped by the physics
// world after the rigid bodies. It reacts to its sphere colliders one way: particles are pushed
// out of the spheres and the bodies are not slowed. Pinned particles follow the object's
// transform; the others swing behind it. Bullet's soft body was rejected: a ball falls through
// it and it costs some 80 us a step.
class Cloth : public Component {
  public:
    Cloth();
    ~Cloth() override;
    std::string typeName() const override { return "Cloth"; }

    // A tube hanging along -y from a ring of `topRadius` (pinned, the top row) down `length` to
    // `bottomRadius`; rows run top to bottom, `columns` particles around each.
    void buildTube(int columns, int rows, float topRadius, float bottomRadius, float length);
    // Any grid: `rest` in the object's local space, row-major with `columns` per row; with
    // `wrapColumns` the last column links to the first.
    void build(int columns, int rows, bool wrapColumns, std::vector<glm::vec3> rest,
               std::vector<bool> pinned);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    bool wrapColumns() const { return wrap_; }

    float damping = 0.03f;  // fraction of particle speed lost per step
    int iterations = 6;     // link relaxation passes per step
    float gravityScale = 1.0f;
    float collisionMargin = 0.02f;  // extra distance kept from sphere surfaces

    void setSphereColliders(std::vector<ClothSphereColliderPair> pairs);
    const std::vector<ClothSphereColliderPair>& sphereColliders() const { return colliders_; }

    // Particle positions in world space, and in the object's local space (for drawing).
    const std::vector<glm::vec3>& particles() const { return position_; }
    std::vector<glm::vec3> localParticles() const;
    // Puts every particle back on its rest place at the current transform, at rest.
    void resetPose();

    // Whether the physics world steps this cloth (PhysicsWorld::clothSimulation); when not, its
    // particles stay where they are and a look drawn from them has nothing new to show.
    bool simulated() const;
    // One step of `dt` seconds; the physics world calls it.
    bool isSleeping() const;
    void simulate(float dt, const glm::vec3& gravity);

    void onEnable() override;
    void onDisable() override;

  private:
    struct Link {
        int a, b;
        float length;
    };
    void addLink(int a, int b);
    void wake() { quietSteps_ = 0; }

    int columns_ = 0, rows_ = 0;
    bool wrap_ = false;
    std::vector<glm::vec3> rest_;
    std::vector<bool> pinned_;
    std::vector<glm::vec3> position_, previous_;
    std::vector<Link> links_;
    std::vector<ClothSphereColliderPair> colliders_;
    PhysicsWorld* world_ = nullptr;
    // A bounding sphere of the rest shape (local), so far spheres are skipped at once.
    glm::vec3 boundCenter_{0.0f};
    float boundRadius_ = 0;
    // A net hanging still with no ball near sleeps: a step costs nothing until either changes.
    int quietSteps_ = 0;
    glm::mat4 lastToWorld_{0.0f};
};

}  // namespace engine
