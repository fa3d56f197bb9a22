#pragma once
// Internal to engine/physics: turns Bullet's contact manifolds into enter / stay / exit calls.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

class btDispatcher;

namespace engine {

class Collider;

namespace physics_detail {

class ContactTracker {
  public:
    // Reads every manifold after a step: a pair touches when a point overlaps or, for pairs
    // that push, when the solver applied an impulse (Bullet keeps predicted contacts apart, so
    // a ball glancing off a ring may never overlap it).
    void scan(btDispatcher& dispatcher);
    // Raises the callbacks found by the last scan on both objects' components. A body asleep
    // gets no stay calls (its contacts last until it wakes and moves off).
    void dispatch();
    // A collider left the world: its pairs end without an exit call.
    void forget(const Collider& collider);
    size_t pairCount() const { return previous_.size(); }

  private:
    enum class Phase { Enter, Stay, Exit };
    using Key = std::pair<unsigned long long, unsigned long long>;
    struct Pair {
        Weak<Collider> a, b;
        bool trigger = false;
        size_t event = 0;  // index into events_ during a scan, or none for a sleeping contact
    };
    struct Event {
        Phase phase;
        Weak<Collider> a, b;
        bool trigger = false;
        Collision forA, forB;  // each side's view: names the other
    };

    std::map<Key, Pair> previous_, current_;
    std::vector<Event> events_;
};

}  // namespace physics_detail
}  // namespace engine
