/*
 * Checks the court scene against what the balls and the input rely on: its named and tagged pieces
 * first, then the rack at rest, the return of a lost ball and scoring at a shifted hoop. The later
 * tests let physics run, launch a ball where needed, and read the recorded events or where the
 * balls ended up. Positions and speeds are compared with bounds, since they come out of simulated
 * contacts.
 */
#include "engine/physics/Cloth.h"
#include "engine/physics/Collider.h"
#include "game/CourtFixture.h"
#include "sim/CourtBallKeeper.h"

using namespace quarzo;

namespace {

TEST_F(CourtFixture, CourtHasThePiecesTheBallAndTheInputLookFor) {
    struct Piece {
        const char* name;
        const char* tag;
        bool trigger;
    };
    const Piece pieces[] = {
        {"wall_left", "Untagged", false},  {"wall_right", "Untagged", false},
        {"wall_front", "Untagged", false}, {"wall_top", "Untagged", false},
        {"ring", "ring", false},           {"board", "board", false},
        {"pole", "pole", false},           {"floor", "floor", false},
        {"trigger1", "Untagged", true},    {"trigger2", "Untagged", true},
        {"PlayZone", "Untagged", true},
    };
    for (const Piece& p : pieces) {
        engine::GameObject* o = engine::GameObject::find(p.name);
        // A missing piece stops the test here, before the lines below dereference it.
        ASSERT_NE(o, nullptr) << p.name;
        EXPECT_EQ(o->tag(), p.tag) << p.name;
        auto* collider = o->getComponent<engine::Collider>();
        ASSERT_NE(collider, nullptr) << p.name;
        EXPECT_EQ(collider->isTrigger, p.trigger) << p.name;
    }
    EXPECT_EQ(engine::GameObject::findGameObjectsWithTag("ring").size(), 1u);
    // A falling ball meets trigger1 before trigger2, both inside the ring.
    EXPECT_GT(engine::GameObject::find("trigger1")->transform().position().y, ringCenter().y);
    EXPECT_LT(engine::GameObject::find("trigger2")->transform().position().y, ringCenter().y);
    const auto deadZones = engine::GameObject::findGameObjectsWithTag("deadZone");
    EXPECT_GE(deadZones.size(), 4u);
    for (engine::GameObject* z : deadZones)
        EXPECT_TRUE(z->getComponent<engine::Collider>()->isTrigger) << z->name();
    const auto cords = engine::GameObject::findGameObjectsWithTag("net");
    ASSERT_FALSE(cords.empty());
    // Cords keep a collider but must not respond to contacts, or they would deflect a ball
    // dropping through the ring.
    for (engine::GameObject* c : cords)
        EXPECT_FALSE(c->getComponent<engine::Collider>()->contactResponse) << c->name();
    EXPECT_NE(engine::GameObject::find("net")->getComponent<engine::Cloth>(), nullptr);
    EXPECT_TRUE(engine::GameObject::find("Main Camera")->compareTag("MainCamera"));
    EXPECT_EQ(balls().size(), 6u);
}

TEST_F(CourtFixture, RackSettlesAgainstTheGlassWithinReach) {
    run(3);
    int againstGlass = 0;
    for (engine::GameObject* b : balls()) {
        const glm::vec3 p = b->transform().position();
        EXPECT_LT(glm::length(body(b).velocity()), 0.3f);
        EXPECT_LT(p.z, 1.0f);
        EXPECT_LT(p.y, 2.1f);
        // isReady is a bool, so the sum counts the balls that are ready.
        againstGlass += zav(b).isReady;
    }
    EXPECT_GE(againstGlass, 3);  // the front row touches "wall_front"
}

TEST_F(CourtFixture, LostBallComesBackToTheRack) {
    run(1);
    engine::GameObject* b = balls()[0];
    launch(b, {0, 1.5f, -2.5f}, {0, -1, 0});  // fell in front of the glass
    run(1);
    EXPECT_FALSE(CourtBallKeeper::isLost(b->transform().position()));
    // The whole list is compared, so a second "fail" from the same lost ball would break the test
    // too.
    EXPECT_EQ(events, (std::vector<std::string>{"throw", "fail"}));  // the front dead zone
    run(3);
    EXPECT_LT(b->transform().position().z, 1.6f);
    EXPECT_LT(glm::length(body(b).velocity()), 0.3f);
}

TEST_F(CourtFixture, MovedHoopCarriesItsCollidersAndTriggers) {
    // The game modes slide "basket" sideways: the ring and triggers must score where it is.
    engine::GameObject::find("basket")->transform().setLocalPosition({0.8f, 0, 0});
    // Lets the colliders follow their moved parent before the shot. ringCenter() is read after the
    // move, so the ball drops from one unit above the new place; triggers left behind at x = 0
    // would record no score.
    run(1);
    launch(balls()[0], ringCenter() + glm::vec3(0, 1, 0));
    run(3);
    EXPECT_EQ(events, (std::vector<std::string>{"throw", "in3"}));
    EXPECT_NEAR(ringCenter().x, 0.8f, 1e-5f);
}

}  // namespace
