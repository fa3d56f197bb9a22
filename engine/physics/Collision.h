#pragma once
#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    glm::vec3 point{0.0f};   // world position, on the other collider's surface
    glm::vec3 normal{0.0f};  // from the other collider towards this object
    float separation = 0;    // negative while the two overlap
    float impulse = 0;       // normal impulse the solver applied in the last step
};

// One side's view of a contact, handed to onCollisionEnter / Stay / Exit. Everything names the
// other object; `thisCollider` is the receiver's own collider.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other's body; null for a static collider
    Collider* thisCollider = nullptr;
    glm::vec3 relativeVelocity{0.0f};    // this body's velocity minus the other's
    float impulse = 0;                   // sum of the contact points' normal impulses
    std::vector<ContactPoint> contacts;  // empty on exit
};

}  // namespace engine
