/*
 * Turns Bullet's contact points into enter, stay and exit callbacks for pairs of colliders. scan()
 * groups the points by pair, compares the pairs with those of the scan before and queues events;
 * dispatch() then sends them to the components on both sides. Keeping the two apart means
 * callbacks run only after the manifolds have been read, so they may change the scene. forget()
 * takes a collider out of both the remembered pairs and the queue, and may be called while
 * dispatch() is running.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletObjects.h"
#include "engine/physics/Collider.h"

namespace engine::physics_detail {

namespace {

// Marks a pair that is still touching but has no event in this scan.
constexpr size_t kNoEvent = static_cast<size_t>(-1);

bool pushes(const Collider& c) {
    return !c.isTrigger && c.contactResponse;
}

// Linear velocity only, so spin at the contact point is not included; an object that is not a
// rigid body counts as still.
glm::vec3 velocityOf(const btCollisionObject* object) {
    const btRigidBody* body = btRigidBody::upcast(object);
    return body ? toGlm(body->getLinearVelocity()) : glm::vec3(0.0f);
}

template <typename Call>
void sendToComponents(Collider& receiver, const char* what, Call&& call) {
    GameObject& object = receiver.gameObject();
    if (object.isDestroyed() || !object.activeInHierarchy())
        return;
    // A callback may add components; only the ones present now are called.
    std::vector<Component*> components;
    // Adding a component could reallocate the object's list, so the loop runs over a copy.
    components.reserve(object.components().size());
    for (const auto& c : object.components())
        components.push_back(c.get());
    // The state is tested just before each call because an earlier callback may have destroyed or
    // disabled this component. The pointers are raw, so a destroyed component must stay allocated
    // until this loop ends.
    for (Component* c : components)
        if (!c->isDestroyed() && c->isActiveAndEnabled())
            Engine::invoke(*c, what, [&] { call(*c); });
}

}  // namespace

void ContactTracker::scan(btDispatcher& dispatcher) {
    // Events not yet dispatched are dropped here, so each scan needs its dispatch() before the
    // next one.
    events_.clear();
    current_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        // Bullet keeps a manifold while the bounds of two objects overlap, even without a contact
        // point.
        if (points == 0)
            continue;
        const Link* link0 = linkOf(manifold->getBody0());
        const Link* link1 = linkOf(manifold->getBody1());
        if (!link0 || !link1)
            continue;
        // Asleep against something static (or asleep): the contact goes on without stay calls.
        const bool asleep = !manifold->getBody0()->isActive() && !manifold->getBody1()->isActive();
        for (int i = 0; i < points; ++i) {
            const btManifoldPoint& point = manifold->getContactPoint(i);
            // One manifold covers two whole bodies, so its points can belong to different collider
            // pairs; the child index tells which.
            Collider* c0 = link0->colliderForChild(point.m_index0);
            Collider* c1 = link1->colliderForChild(point.m_index1);
            if (!c0 || !c1 || c0 == c1)
                continue;
            // Bullet also keeps points that are slightly apart. At distance 0.01 a solid pair
            // counts only if the solver applied an impulse, and a pair with a trigger or a silent
            // surface does not count until it overlaps.
            const bool solid = pushes(*c0) && pushes(*c1);
            const bool touching =
                point.getDistance() < 0 || (solid && point.getAppliedImpulse() > 0);
            if (!touching)
                continue;
            // Keys and sides run in creation order, so callbacks come in the same order always.
            const bool swap = c1->serial() < c0->serial();
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            const Key key{a->serial(), b->serial()};
            // The first touching point of a pair makes its event; later points, also from other
            // manifolds, only add to it.
            auto [it, inserted] = current_.try_emplace(key);
            Pair& pair = it->second;
            if (inserted) {
                pair.a = a;
                pair.b = b;
                pair.trigger = a->isTrigger || b->isTrigger;
                const bool known = previous_.count(key) > 0;
                // A sleeping pair gets no event but stays in current_, so it causes no false exit
                // and goes on with Stay after waking. A new pair gets its Enter even when asleep.
                pair.event = asleep && known ? kNoEvent : events_.size();
                if (pair.event == kNoEvent)
                    continue;
                Event e;
                e.phase = known ? Phase::Stay : Phase::Enter;
                e.a = a;
                e.b = b;
                e.trigger = pair.trigger;
                if (!e.trigger) {
                    const btCollisionObject* oa =
                        swap ? manifold->getBody1() : manifold->getBody0();
                    const btCollisionObject* ob =
                        swap ? manifold->getBody0() : manifold->getBody1();
                    // Each side gets its own velocity minus the other's: if a moves at -3 against
                    // a still b, forA holds -3 and forB +3.
                    const glm::vec3 va = velocityOf(oa), vb = velocityOf(ob);
                    e.forA = {b, &b->gameObject(), linkOf(ob)->body, a, va - vb};
                    e.forB = {a, &a->gameObject(), linkOf(oa)->body, b, vb - va};
                }
                events_.push_back(std::move(e));
            }
            if (pair.event == kNoEvent)
                continue;
            // Looked up by index for each point, since a push_back for another pair may have moved
            // the events in memory.
            Event& e = events_[pair.event];
            if (e.trigger)
                continue;
            // Bullet's normal points from body 1 towards body 0.
            const glm::vec3 normal0 = toGlm(point.m_normalWorldOnB);
            const float impulse = point.getAppliedImpulse();
            // on0 is the view of body 0: the point lies on body 1's surface and the normal points
            // towards body 0. on1 is the reverse, and swap then hands each view to the right
            // collider.
            ContactPoint on0{toGlm(point.getPositionWorldOnB()), normal0, point.getDistance(),
                             impulse};
            ContactPoint on1{toGlm(point.getPositionWorldOnA()), -normal0, point.getDistance(),
                             impulse};
            e.forA.contacts.push_back(swap ? on1 : on0);
            e.forB.contacts.push_back(swap ? on0 : on1);
            e.forA.impulse += impulse;
            e.forB.impulse += impulse;
        }
    }
    // What was touching before and is not in current_ has ended. Exits are queued after all enters
    // and stays of this scan.
    for (auto& [key, pair] : previous_) {
        if (current_.count(key))
            continue;
        Event e;
        e.phase = Phase::Exit;
        e.a = pair.a;
        e.b = pair.b;
        e.trigger = pair.trigger;
        // No manifold is at hand for an ended contact, so the bodies come from the colliders, and
        // velocity, impulse and contacts keep their defaults. If either collider is gone the views
        // stay empty, and dispatch() skips the event.
        if (Collider* a = pair.a.get(); a && pair.b) {
            Collider* b = pair.b.get();
            e.forA = {b, &b->gameObject(), b->attachedRigidbody(), a};
            e.forB = {a, &a->gameObject(), a->attachedRigidbody(), b};
        }
        events_.push_back(std::move(e));
    }
    // Must come after the exit loop, which needs the old pairs. The old map is left in current_
    // and cleared by the next scan.
    previous_.swap(current_);
}

// The older collider of a pair is told first. Callbacks must not lead to scan(), which would clear
// the list this loop walks.
void ContactTracker::dispatch() {
    for (Event& e : events_) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b)
            continue;
        // One trigger is enough to make both sides get trigger calls instead of collision calls.
        if (e.trigger) {
            auto send = [&](Collider& receiver, Collider& other) {
                switch (e.phase) {
                    case Phase::Enter:
                        sendToComponents(receiver, "onTriggerEnter",
                                         [&](Component& c) { c.onTriggerEnter(other); });
                        break;
                    case Phase::Stay:
                        sendToComponents(receiver, "onTriggerStay",
                                         [&](Component& c) { c.onTriggerStay(other); });
                        break;
                    case Phase::Exit:
                        sendToComponents(receiver, "onTriggerExit",
                                         [&](Component& c) { c.onTriggerExit(other); });
                        break;
                }
            };
            send(*a, *b);
            // The first side's callbacks may have destroyed either collider or led to forget(), so
            // both are looked up again before the second side is told.
            if (e.b.get() && e.a.get())
                send(*b, *a);
            continue;
        }
        auto send = [&](Collider& receiver, Collision& collision) {
            switch (e.phase) {
                case Phase::Enter:
                    sendToComponents(receiver, "onCollisionEnter",
                                     [&](Component& c) { c.onCollisionEnter(collision); });
                    break;
                case Phase::Stay:
                    sendToComponents(receiver, "onCollisionStay",
                                     [&](Component& c) { c.onCollisionStay(collision); });
                    break;
                case Phase::Exit:
                    sendToComponents(receiver, "onCollisionExit",
                                     [&](Component& c) { c.onCollisionExit(collision); });
                    break;
            }
        };
        send(*a, e.forA);
        if (e.b.get() && e.a.get())
            send(*b, e.forB);
    }
    events_.clear();
}

// With its pairs erased, the collider gets no exit for them, and touching the same collider again
// starts with Enter.
void ContactTracker::forget(const Collider& collider) {
    const unsigned long long s = collider.serial();
    for (auto it = previous_.begin(); it != previous_.end();)
        it = (it->first.first == s || it->first.second == s) ? previous_.erase(it) : std::next(it);
    // Events are blanked rather than erased, since erasing would break a dispatch() loop in
    // progress. Clearing a is enough even when b matches, because dispatch() needs both.
    for (Event& e : events_)
        if (e.a == &collider || e.b == &collider)
            e.a = Weak<Collider>();
}

}  // namespace engine::physics_detail
