/*
 * Gives physics tests an engine whose time moves only when a test asks. The fixture installs a
 * physics world into its engine, builds simple scenes from balls and boxes, and advances both
 * together one frame at a time. A listener component turns contact callbacks into text lines, so a
 * test can compare what happened as plain strings.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

// A headless engine on a manual clock with a physics world; each frame runs one physics step.
class PhysicsFixture : public ::testing::Test {
  protected:
    PhysicsFixture() : world(engine::PhysicsWorld::install(engine)) {}

    // The clock moves before each frame, so that frame sees 0.02 s of new time. At this rate
    // steps(50) simulates one second.
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            engine.manualClock()->advance(0.02);
            engine.frame();
        }
    }

    engine::GameObject& ball(const std::string& name, glm::vec3 position, float radius = 0.25f) {
        engine::GameObject& o = engine::GameObject::create(name);
        o.transform().setPosition(position);
        o.addComponent<engine::Rigidbody>();
        o.addComponent<engine::SphereCollider>().radius = radius;
        return o;
    }

    // The box gets a collider but no Rigidbody, so it stands still as scenery and a raycast hit on
    // it reports a null rigidbody.
    engine::GameObject& box(const std::string& name, glm::vec3 center, glm::vec3 size,
                            bool trigger = false) {
        engine::GameObject& o = engine::GameObject::create(name);
        o.transform().setPosition(center);
        auto& b = o.addComponent<engine::BoxCollider>();
        b.size = size;
        b.isTrigger = trigger;
        return o;
    }

    // Must stay declared above world: members are initialised in declaration order, and world is
    // obtained from this engine.
    engine::Engine engine;
    engine::PhysicsWorld& world;
};

// Writes every physics callback it receives as "<kind> <other object's name>".
struct ContactLog : engine::Component {
    std::vector<std::string> lines;
    void onTriggerEnter(engine::Collider& c) override { add("triggerEnter", c); }
    void onTriggerStay(engine::Collider& c) override { add("triggerStay", c); }
    void onTriggerExit(engine::Collider& c) override { add("triggerExit", c); }
    void onCollisionEnter(engine::Collision& c) override { add("collisionEnter", *c.collider); }
    void onCollisionStay(engine::Collision& c) override { add("collisionStay", *c.collider); }
    void onCollisionExit(engine::Collision& c) override { add("collisionExit", *c.collider); }
    void add(const char* kind, engine::Collider& other) {
        lines.push_back(std::string(kind) + " " + other.gameObject().name());
    }
    // Matches whole lines exactly, for example "triggerEnter zone".
    int count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};
