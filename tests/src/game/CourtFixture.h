/*
 * Loads the court scene on an engine that the test steps by hand, with short ways to place, launch
 * and inspect its balls. The balls' static events append to one list while frames run, so a test
 * launches a ball, lets time pass and compares the list. The lookups search the live scene on each
 * call and dereference what they find, so they need the court to be loaded.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameController.h"
#include "scenes/SceneList.h"
#include "sim/ZavBall.h"
#include "sim/ZavPlayerController.h"

// The real court scene with real Bullet stepping on a manual clock: one physics step per frame.
// Records the balls' events in order as "throw", "in3", "in2", "fail".
class CourtFixture : public ::testing::Test {
  public:
    // The physics world and the seed come before the scene load, so the court is built with both
    // in place.
    CourtFixture() {
        engine::PhysicsWorld::install(engine);
        engine::Random::seed(1);
        tokens_[0] = quarzo::ZavBall::OnThrow.add([this] { events.push_back("throw"); });
        tokens_[1] = quarzo::ZavBall::OnBallIn.add(
            [this](int score) { events.push_back(score == 3 ? "in3" : "in2"); });
        tokens_[2] = quarzo::ZavBall::OnFail.add([this] { events.push_back("fail"); });
        quarzo::registerGameScenes();
        engine.scenes().loadNow("court");
    }
    // The events are static and outlive the fixture, while the handlers write into its list.
    // Members die in reverse order, the list before the engine, so the handlers must be gone
    // before either.
    ~CourtFixture() override {
        quarzo::ZavBall::OnThrow.remove(tokens_[0]);
        quarzo::ZavBall::OnBallIn.remove(tokens_[1]);
        quarzo::ZavBall::OnFail.remove(tokens_[2]);
    }

    void run(double seconds) {
        // The 0.5 keeps a quotient just below a whole number from losing a step: run(1) is 50
        // steps.
        for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) {
            engine.manualClock()->advance(0.02);
            engine.frame();
        }
    }
    void frames(int count) { run(0.02 * count); }

    std::vector<engine::GameObject*> balls() const {
        return engine::GameObject::findGameObjectsWithTag("Basketball");
    }
    static quarzo::ZavBall& zav(engine::GameObject* ball) {
        return *ball->getComponent<quarzo::ZavBall>();
    }
    static engine::Rigidbody& body(engine::GameObject* ball) {
        return *ball->getComponent<engine::Rigidbody>();
    }
    // Starts a shot of `ball` from `position` with `velocity`, as a throw would.
    void launch(engine::GameObject* ball, glm::vec3 position, glm::vec3 velocity = glm::vec3(0)) {
        ball->transform().setPosition(position);
        // Overwriting both velocities stops motion left from an earlier moment from bending the
        // shot.
        body(ball).setVelocity(velocity);
        body(ball).setAngularVelocity(glm::vec3(0.0f));
        zav(ball).SetThrown();
    }
    glm::vec3 ringCenter() const {
        return engine::GameObject::findWithTag("ring")->transform().position();
    }
    quarzo::GameController& game() const { return *quarzo::GameController::instance; }
    quarzo::ZavPlayerController& swipeInput() const {
        return *game().gameObject().getComponent<quarzo::ZavPlayerController>();
    }
    // The screen point whose world point on the swipe input's depth plane has this x and y.
    glm::vec2 screenOnDepthPlane(glm::vec2 worldXY) const {
        const engine::Camera& camera = *engine::Camera::main();
        const float depth = swipeInput().depth;
        const glm::vec2 s0(360, 640);
        const glm::vec3 p0 = camera.screenToWorldPoint({s0, depth});
        const glm::vec3 px = camera.screenToWorldPoint({s0 + glm::vec2(1, 0), depth}) - p0;
        const glm::vec3 py = camera.screenToWorldPoint({s0 + glm::vec2(0, 1), depth}) - p0;
        // px and py are the world movement for one pixel right and one pixel along y; as matrix
        // columns they map pixels to world, and the inverse maps back. If a pixel covers 0.01
        // units on both axes, a target 0.5 to the right of p0 lies at s0 + (50, 0).
        return s0 +
               glm::inverse(glm::mat2(px.x, px.y, py.x, py.y)) * (worldXY - glm::vec2(p0.x, p0.y));
    }
    glm::vec2 screenOf(glm::vec3 world) const {
        const glm::vec3 s = engine::Camera::main()->worldToScreenPoint(world);
        return {s.x, s.y};
    }

    engine::Engine engine;
    std::vector<std::string> events;

  private:
    int tokens_[3] = {0, 0, 0};
};
