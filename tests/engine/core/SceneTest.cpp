/*
 * Loads small scenes and checks what a change of scene keeps, when it happens and what a failed
 * load leaves behind. Each registrar ties a name to a function that fills the scene with objects,
 * and the tests load scenes by that name. loadNow acts at once, loadScene at the end of the frame,
 * and loadSceneAsync on a later frame than the one that asked.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

struct Loader : Component {
    std::shared_ptr<SceneLoadOperation> op;
    bool resumed = false;
    void start() override {
        // The loader is passed as a parameter because a coroutine keeps its parameters, while a
        // captured value would be lost with this temporary lambda.
        startTask([](Loader* self) -> Task {
            self->op = self->engine().scenes().loadSceneAsync("scene_b");
            co_await waitForLoad(self->op);
            self->resumed = true;  // never reached: the loader belongs to the old scene
        }(this));
    }
};

SceneRegistrar a("scene_a", [](Engine&) {
    GameObject::create("a_object");
    GameObject& keeper = GameObject::create("keeper");
    // Only the keeper is marked; its child survives the change because it hangs below it.
    GameObject::dontDestroyOnLoad(keeper);
    GameObject::create("keeper_child", &keeper);
});
SceneRegistrar b("scene_b", [](Engine&) { GameObject::create("b_object"); });
SceneRegistrar c("scene_async",
                 [](Engine&) { GameObject::create("loader").addComponent<Loader>(); });

class SceneTest : public ::testing::Test {
  protected:
    void step() {
        engine.manualClock()->advance(1.0 / 60.0);
        engine.frame();
    }
    Engine engine;
};

TEST_F(SceneTest, LoadKeepsOnlySurvivingObjects) {
    ASSERT_TRUE(engine.scenes().loadNow("scene_a"));
    GameObject* keeper = GameObject::find("keeper");
    engine.scenes().loadScene("scene_b");
    EXPECT_NE(GameObject::find("a_object"), nullptr) << "the load waits for the end of the frame";
    step();
    EXPECT_EQ(engine.scenes().activeSceneName(), "scene_b");
    EXPECT_EQ(GameObject::find("a_object"), nullptr);
    // The same pointer as before the load, so the object was carried over and not built again.
    EXPECT_EQ(GameObject::find("keeper"), keeper);
    EXPECT_NE(GameObject::find("keeper_child"), nullptr);
    EXPECT_NE(GameObject::find("b_object"), nullptr);
}

TEST_F(SceneTest, UnknownSceneChangesNothing) {
    ASSERT_TRUE(engine.scenes().loadNow("scene_b"));
    EXPECT_FALSE(engine.scenes().loadNow("no_such_scene"));
    EXPECT_EQ(engine.scenes().activeSceneName(), "scene_b");
    EXPECT_NE(GameObject::find("b_object"), nullptr);
}

TEST_F(SceneTest, AsyncLoadCompletesOnALaterFrame) {
    ASSERT_TRUE(engine.scenes().loadNow("scene_async"));
    step();  // start asks for the load
    // Holds its own share of the operation, since the loader and its copy go away with the old
    // scene before the last checks.
    auto op = GameObject::find("loader")->getComponent<Loader>()->op;
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine.scenes().activeSceneName(), "scene_async");
    step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(engine.scenes().activeSceneName(), "scene_b");
}

}  // namespace
