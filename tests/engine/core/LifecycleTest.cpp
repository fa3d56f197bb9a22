/*
 * Pins down when components get their calls and when objects come and go. Recorder writes each
 * call as its id and the method name into g_calls, and the tests compare that list.
 * GameObject::create puts objects into the fixture's engine, and step() moves its manual clock on
 * and runs one frame. On an active object awake and onEnable run at once, while start and the
 * ticks come from a frame and destruction waits for the frame's end.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

// Shared by all Recorders and kept from one test to the next, so SetUp empties it. Being global,
// it also outlives each fixture's engine and the components in it.
std::vector<std::string> g_calls;

struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string i) : id(std::move(i)) {}
    void awake() override { g_calls.push_back(id + ".awake"); }
    void onEnable() override { g_calls.push_back(id + ".onEnable"); }
    void start() override { g_calls.push_back(id + ".start"); }
    void fixedUpdate() override { g_calls.push_back(id + ".fixedUpdate"); }
    void update() override { g_calls.push_back(id + ".update"); }
    void lateUpdate() override { g_calls.push_back(id + ".lateUpdate"); }
    void onDisable() override { g_calls.push_back(id + ".onDisable"); }
    void onDestroy() override { g_calls.push_back(id + ".onDestroy"); }
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { g_calls.clear(); }
    // The clock has to move before the frame runs, or the frame would see no time pass. From a
    // fresh engine, 0.02 s is just enough for one fixedUpdate.
    void step(double seconds) {
        engine.manualClock()->advance(seconds);
        engine.frame();
    }
    Engine engine;
};

TEST_F(LifecycleTest, CallsArriveInTheDocumentedOrder) {
    GameObject& o = GameObject::create("a");
    o.addComponent<Recorder>("a");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.awake", "a.onEnable"}));
    g_calls.clear();
    step(0.02);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a.start", "a.fixedUpdate", "a.update", "a.lateUpdate"}));
    g_calls.clear();
    GameObject::destroy(&o);
    EXPECT_TRUE(g_calls.empty()) << "destruction waits for the end of the frame";
    step(0.01);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.onDisable", "a.onDestroy"}))
        << "a component on its way out gets no more ticks";
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringAFrameStartOnTheNextOne) {
    struct Spawner : Component {
        void update() override {
            // Without the flag the second frame would make another child, whose awake and onEnable
            // would land in g_calls too.
            if (!spawned)
                GameObject::create("child").addComponent<Recorder>("c");
            spawned = true;
        }
        bool spawned = false;
    };
    GameObject::create("s").addComponent<Spawner>();
    step(0.016);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.awake", "c.onEnable"}))
        << "a component created in update gets no ticks before its start";
    g_calls.clear();
    step(0.016);
    // Only the first entry matters: start has to come before any tick, whether that is a
    // fixedUpdate or an update.
    EXPECT_EQ(g_calls.front(), "c.start");
}

TEST_F(LifecycleTest, ActivationFollowsTheHierarchy) {
    GameObject& parent = GameObject::create("p");
    GameObject& child = GameObject::create("c", &parent);
    parent.setActive(false);
    child.addComponent<Recorder>("c");
    EXPECT_TRUE(g_calls.empty()) << "awake waits for the first activation";
    parent.setActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.awake", "c.onEnable"}));
    g_calls.clear();
    // The child goes off by its own flag first, which gives the one onDisable. Switching the
    // parent off and on then changes nothing for it, as it was already inactive and stays so.
    child.setActive(false);
    parent.setActive(false);
    parent.setActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.onDisable"}))
        << "an inactive child stays inactive when its parent comes back";
    EXPECT_FALSE(child.activeInHierarchy());
    // The object still exists, but find passes over inactive ones.
    EXPECT_EQ(GameObject::find("c"), nullptr);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoTicks) {
    auto& r = GameObject::create("a").addComponent<Recorder>("a");
    r.setEnabled(false);
    r.setEnabled(true);
    // Ends disabled before any frame has run, so the expected empty list covers start as well as
    // the ticks.
    r.setEnabled(false);
    g_calls.clear();
    step(0.02);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, ExceptionInOneComponentDoesNotStopOthers) {
    struct Thrower : Component {
        void update() override { throw std::runtime_error("boom"); }
    };
    std::vector<std::string> lines;
    auto previous = Log::setCapture([&](std::string_view l) { lines.emplace_back(l); });
    // Created before the Recorder, so that a throw which cut the frame short would be likely to
    // cost the Recorder its update. Two frames must give it two updates.
    GameObject::create("t").addComponent<Thrower>();
    GameObject::create("a").addComponent<Recorder>("a");
    step(0.02);
    step(0.02);
    Log::setCapture(previous);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.update"), 2);
    ASSERT_FALSE(lines.empty());
    // The log names the component's type and the call that threw. Only the first line is checked,
    // so the test does not fix how often a repeated failure is logged.
    EXPECT_EQ(lines.front(), "Thrower.update failed: boom");
}

TEST_F(LifecycleTest, TemplateAwakesAfterTheWholeTreeIsBuilt) {
    struct FindsSibling : Component {
        void awake() override { found = gameObject().getComponent<Recorder>() != nullptr; }
        bool found = false;
    };
    FindsSibling* finder = nullptr;
    // FindsSibling is added before the Recorder it looks for. Were awake called inside
    // addComponent, as it is outside a prefab, it would find nothing; instantiate holds it back
    // until this function has built the tree.
    Prefab prefab = [&](GameObject* parent) -> GameObject& {
        GameObject& root = GameObject::create("root", parent);
        finder = &root.addComponent<FindsSibling>();
        root.addComponent<Recorder>("r");
        return root;
    };
    GameObject& made = instantiate(prefab);
    EXPECT_TRUE(finder->found);
    EXPECT_EQ(made.name(), "root");
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildren) {
    GameObject& parent = GameObject::create("p");
    GameObject& child = GameObject::create("c", &parent);
    child.addComponent<Recorder>("c");
    // Turns false once the object is freed, so the test can ask about the child without touching a
    // dead pointer.
    Weak<GameObject> weakChild(&child);
    GameObject::destroy(&parent);
    EXPECT_TRUE(weakChild) << "still there until the frame ends";
    step(0.01);
    EXPECT_FALSE(weakChild);
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(LifecycleTest, ChildrenAreFreedBeforeTheirParent) {
    // A widget's destructor may still look at its parent (its canvas).
    struct ReadsParentWhenFreed : Component {
        std::string* seen;
        explicit ReadsParentWhenFreed(std::string* s) : seen(s) {}
        // Runs while the object is being freed and follows its parent pointer, so label has to go
        // before panel. The string it writes to must outlive the component.
        ~ReadsParentWhenFreed() override { *seen = gameObject().parent()->name(); }
    };
    std::string seen;
    GameObject& canvas = GameObject::create("canvas");
    GameObject& panel = GameObject::create("panel", &canvas);
    GameObject::create("label", &panel).addComponent<ReadsParentWhenFreed>(&seen);
    GameObject::destroy(&canvas);
    step(0.01);
    EXPECT_EQ(seen, "panel");
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(LifecycleTest, FindsByNameTagAndComponent) {
    GameObject& a = GameObject::create("ball");
    a.setTag("Ball");
    GameObject& b = GameObject::create("ball");
    b.setTag("Ball");
    GameObject::create("hoop").setTag("Hoop");
    auto& rec = GameObject::create("kid", &a).addComponent<Recorder>("k");
    // Two objects have this name, and the one created first is returned.
    EXPECT_EQ(GameObject::find("ball"), &a);
    EXPECT_EQ(GameObject::findGameObjectsWithTag("Ball").size(), 2u);
    EXPECT_EQ(GameObject::findWithTag("Nope"), nullptr);
    EXPECT_EQ(a.getComponentInChildren<Recorder>(), &rec);
    // The search upwards begins with the object itself, so the kid finds its own Recorder.
    EXPECT_EQ(rec.gameObject().getComponentInParent<Recorder>(), &rec);
}

TEST_F(LifecycleTest, SendMessageCallsEveryComponentThatDefinesIt) {
    int calls = 0;
    GameObject& o = GameObject::create("o");
    o.addComponent<Recorder>("x").onMessage("OnReplay", [&] { ++calls; });
    o.addComponent<Recorder>("y").onMessage("OnReplay", [&] { ++calls; });
    o.sendMessage("OnReplay");
    // No component has a handler for this name, so the message is dropped without an error and
    // calls stays at 2.
    o.sendMessage("Unknown");
    EXPECT_EQ(calls, 2);
}

TEST_F(LifecycleTest, WorldPlacementFollowsParents) {
    GameObject& parent = GameObject::create("p");
    parent.transform().setLocalPosition({1, 2, 3});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = GameObject::create("c", &parent);
    child.transform().setLocalPosition({1, 0, 0});
    // The parent's x plus its scale times the child's local x: 1 + 2 * 1 = 3.
    EXPECT_NEAR(child.transform().position().x, 3.0f, 1e-5);
    // With true the child keeps its place in the world. Having no parent now, it takes the old
    // parent's scale of 2 into its own local scale.
    child.setParent(nullptr, true);
    EXPECT_NEAR(child.transform().position().x, 3.0f, 1e-5);
    EXPECT_NEAR(child.transform().localScale().x, 2.0f, 1e-5);
}

}  // namespace
