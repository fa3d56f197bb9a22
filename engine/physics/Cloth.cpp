/*
 * Builds a grid of particles joined by links of fixed rest length and moves it in world space one
 * step at a time. build() stores the rest shape and links, resetPose() places the particles from
 * it, and simulate() carries them on from their present and previous positions, whose difference
 * stands for the speed. A step runs in a fixed order: wake checks, free fall, alternating link and
 * sphere corrections, then the measure of movement that decides on sleep. onEnable() registers the
 * cloth with the physics world, which does the stepping.
 */
#include "engine/physics/Cloth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Steps in a row with every particle moving less than kQuietMove before the net sleeps.
constexpr int kStepsToSleep = 25;
// World units per step, not per second.
constexpr float kQuietMove = 1e-4f;
// Spheres are checked once they come this close to the net's bounding sphere.
constexpr float kNearMargin = 0.3f;
}  // namespace

Cloth::Cloth() = default;
Cloth::~Cloth() = default;

void Cloth::buildTube(int columns, int rows, float topRadius, float bottomRadius, float length) {
    // Three columns are the fewest that close a ring, and two rows keep the division by rows - 1
    // below from being by zero.
    columns = std::max(3, columns);
    rows = std::max(2, rows);
    std::vector<glm::vec3> rest;
    std::vector<bool> pinned;
    for (int j = 0; j < rows; ++j) {
        // With 3 rows, radii 0.2 and 0.1 and length 0.4, the middle row has f = 0.5, so radius
        // 0.15 at y = -0.2.
        const float f = static_cast<float>(j) / static_cast<float>(rows - 1);
        const float radius = topRadius + (bottomRadius - topRadius) * f;
        for (int i = 0; i < columns; ++i) {
            const float a = 2.0f * static_cast<float>(M_PI) * static_cast<float>(i) /
                            static_cast<float>(columns);
            rest.emplace_back(radius * std::cos(a), -length * f, radius * std::sin(a));
            pinned.push_back(j == 0);
        }
    }
    build(columns, rows, true, std::move(rest), std::move(pinned));
}

void Cloth::build(int columns, int rows, bool wrapColumns, std::vector<glm::vec3> rest,
                  std::vector<bool> pinned) {
    // A grid that does not fit its particle count is refused before anything is stored, so the
    // former shape stays in use.
    if (columns < 2 || rows < 2 || rest.size() != static_cast<size_t>(columns) * rows)
        return;
    columns_ = columns;
    rows_ = rows;
    wrap_ = wrapColumns;
    rest_ = std::move(rest);
    pinned_ = std::move(pinned);
    // A short pin list is filled up with free particles and a long one cut, so pinned_ can be
    // indexed like rest_.
    pinned_.resize(rest_.size(), false);
    links_.clear();
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& r : rest_) {
        lo = glm::min(lo, r);
        hi = glm::max(hi, r);
    }
    boundCenter_ = (lo + hi) * 0.5f;
    boundRadius_ = 0;
    for (const glm::vec3& r : rest_)
        boundRadius_ = std::max(boundRadius_, glm::distance(r, boundCenter_));
    // A wrapped row has one more cell, from the last column back to the first. With 4 columns,
    // at(4, r) wraps to column 0 of the same row.
    const int cells = wrap_ ? columns_ : columns_ - 1;
    const auto at = [&](int c, int r) { return r * columns_ + c % columns_; };
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cells; ++c)
            addLink(at(c, r), at(c + 1, r));
    for (int r = 0; r + 1 < rows_; ++r)
        for (int c = 0; c < columns_; ++c) {
            addLink(at(c, r), at(c, r + 1));
            if (c < cells) {  // shear links keep the mesh from folding flat
                addLink(at(c, r), at(c + 1, r + 1));
                addLink(at(c + 1, r), at(c, r + 1));
            }
        }
    resetPose();
}

// The rest length is taken from rest_ in local space, so rest_ must be set before links are added.
void Cloth::addLink(int a, int b) {
    links_.push_back(
        {a, b, glm::length(rest_[static_cast<size_t>(b)] - rest_[static_cast<size_t>(a)])});
}

void Cloth::setSphereColliders(std::vector<ClothSphereColliderPair> pairs) {
    colliders_ = std::move(pairs);
}

std::vector<glm::vec3> Cloth::localParticles() const {
    const glm::mat4 toLocal = transform().worldToLocalMatrix();
    std::vector<glm::vec3> out;
    out.reserve(position_.size());
    for (const glm::vec3& p : position_)
        out.emplace_back(toLocal * glm::vec4(p, 1.0f));
    return out;
}

// Equal present and previous positions mean zero speed. Without the copy, the next step would take
// the jump to the new place as motion.
void Cloth::resetPose() {
    const glm::mat4 toWorld = transform().localToWorldMatrix();
    position_.resize(rest_.size());
    for (size_t i = 0; i < rest_.size(); ++i)
        position_[i] = glm::vec3(toWorld * glm::vec4(rest_[i], 1.0f));
    previous_ = position_;
    wake();
}

bool Cloth::simulated() const {
    return world_ && world_->clothSimulation();
}

// At a step of 0.02 s, 25 quiet steps are half a second of stillness.
bool Cloth::isSleeping() const {
    return quietSteps_ >= kStepsToSleep;
}

void Cloth::simulate(float dt, const glm::vec3& gravity) {
    if (position_.size() != rest_.size() || rest_.empty())
        return;
    const glm::mat4 toWorld = transform().localToWorldMatrix();
    // lastToWorld_ starts as all zeros, which no transform matrix equals, so the first step always
    // counts as a move.
    if (toWorld != lastToWorld_) {
        lastToWorld_ = toWorld;
        wake();
    }

    struct Sphere {
        glm::vec3 center;
        float radius;
    };
    std::vector<Sphere> spheres;
    // Spheres are gathered before the sleep test because a near one has to wake the net. It also
    // keeps it awake: the quiet count restarts on each step while one is in range.
    const glm::vec3 bound = glm::vec3(toWorld * glm::vec4(boundCenter_, 1.0f));
    for (const ClothSphereColliderPair& pair : colliders_) {
        const SphereCollider* s = pair.first.get();
        if (!s || !s->isActiveAndEnabled())
            continue;
        const Transform& t = s->transform();
        const glm::vec3 c = t.position() + t.rotation() * s->center;
        const float r = s->radius + collisionMargin;
        // With a bounding radius of 0.4 and a ball of 0.12 plus 0.02 margin, the ball counts once
        // its centre is within 0.84 of the net's.
        if (glm::distance(c, bound) < boundRadius_ + r + kNearMargin)
            spheres.push_back({c, r});
    }
    if (!spheres.empty())
        wake();
    if (isSleeping())
        return;

    // Speed is held as distance per step, so gravity enters as dt squared: 10 units/s² at 0.02 s
    // adds 0.004 per step. A changing dt would change the speed the particles carry over.
    const glm::vec3 fall = gravity * gravityScale * dt * dt;
    const float keep = 1.0f - damping;
    for (size_t i = 0; i < position_.size(); ++i) {
        if (pinned_[i]) {
            // The old place is kept so that the movement of pinned particles also counts in the
            // sleep measure at the end.
            previous_[i] = position_[i];
            position_[i] = glm::vec3(toWorld * glm::vec4(rest_[i], 1.0f));
            continue;
        }
        const glm::vec3 velocity = (position_[i] - previous_[i]) * keep;
        previous_[i] = position_[i];
        position_[i] += velocity + fall;
    }

    // Corrections are written in place, so each link sees the results of those before it. One pass
    // leaves errors where links share particles; more passes make the net stiffer.
    for (int pass = 0; pass < iterations; ++pass) {
        for (const Link& link : links_) {
            glm::vec3& a = position_[static_cast<size_t>(link.a)];
            glm::vec3& b = position_[static_cast<size_t>(link.b)];
            const glm::vec3 delta = b - a;
            const float d = glm::length(delta);
            if (d < 1e-9f)
                continue;
            // Signed, so stretched links shrink and squeezed ones grow. At rest length 1 and
            // distance 1.2, fix is 0.2 from a towards b: two free ends move 0.1 each, while beside
            // a pinned end the free one moves the full 0.2.
            const glm::vec3 fix = delta * ((d - link.length) / d);
            const bool pa = pinned_[static_cast<size_t>(link.a)];
            const bool pb = pinned_[static_cast<size_t>(link.b)];
            if (pa && pb)
                continue;
            if (pa)
                b -= fix;
            else if (pb)
                a += fix;
            else {
                a += fix * 0.5f;
                b -= fix * 0.5f;
            }
        }
        // Spheres come after the links in each pass, so the links do not get the last word and
        // pull particles back inside. previous_ stays as it was, so each push also changes the
        // speed of the next step.
        for (const Sphere& s : spheres)
            for (size_t i = 0; i < position_.size(); ++i) {
                if (pinned_[i])
                    continue;
                const glm::vec3 d = position_[i] - s.center;
                const float dist2 = glm::dot(d, d);
                if (dist2 >= s.radius * s.radius)
                    continue;
                const float dist = std::sqrt(dist2);
                // At the very centre there is no direction to push along, so the particle leaves
                // straight down.
                position_[i] = dist > 1e-6f ? s.center + d * (s.radius / dist)
                                            : s.center + glm::vec3(0, -s.radius, 0);
            }
    }
    float moved = 0;
    for (size_t i = 0; i < position_.size(); ++i)
        moved = std::max(moved, glm::length(position_[i] - previous_[i]));
    quietSteps_ = moved < kQuietMove ? quietSteps_ + 1 : 0;
}

// Particles are placed before registering, so the world never steps a pose left from before the
// cloth was disabled.
void Cloth::onEnable() {
    resetPose();
    world_ = PhysicsWorld::current();
    if (world_)
        world_->clothEnabled(*this);
}

void Cloth::onDisable() {
    if (world_)
        world_->clothDisabled(*this);
}

}  // namespace engine
