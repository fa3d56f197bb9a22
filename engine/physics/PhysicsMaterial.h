#pragma once

namespace engine {

// Surface values of a collider. A contact between a moving body and a static or kinematic
// collider takes that surface's friction and restitution (the court decides how a ball bounces
// off each part of it); two moving bodies average theirs. Rolling friction takes the larger.
struct PhysicsMaterial {
    float friction = 0.5f;
    float restitution = 0.0f;
    float rollingFriction = 0.0f;
};

}  // namespace engine
