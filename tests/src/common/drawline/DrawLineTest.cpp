/*
 * Checks the line objects made by CommonUtil::DrawLine: the renderer's geometry, colours and
 * material, the number of cap vertices, and the lifetime set by the last argument. Only the
 * lifetime test needs frames, which it steps on the manual clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/CommonUtil.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"

namespace quarzo {
namespace {

class DrawLineTest : public ::testing::Test {
  protected:
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame count, so a quotient a hair below 22 for
        // run(0.44) still gives 22 frames.
        for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) {
            engine.manualClock()->advance(0.02);
            engine.frame();
        }
    }
    engine::Engine engine;
};

TEST_F(DrawLineTest, MakesAWorldSpaceLineWithThePointsColoursAndWidths) {
    const std::vector<glm::vec3> points{{0, 1, 0}, {0, 2, 1}, {1, 3, 2}};
    const glm::vec4 red{1, 0, 0, 1}, clear{0, 0, 1, 0.2f};
    engine::GameObject* object = CommonUtil::DrawLine(points, red, clear, 0.1f, 0.05f, 0);
    ASSERT_NE(object, nullptr);
    auto* line = object->getComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->positions(), points);
    EXPECT_EQ(line->startColor, red);
    EXPECT_EQ(line->endColor, clear);
    EXPECT_FLOAT_EQ(line->startWidth, 0.1f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.05f);
    EXPECT_TRUE(line->useWorldSpace);
    ASSERT_NE(line->material, nullptr);
    EXPECT_FALSE(line->material->lit);
    EXPECT_EQ(line->material->blend, engine::BlendMode::Transparent);
}

TEST_F(DrawLineTest, CapVerticesAreThirtyTimesTheWidthsTruncated) {
    struct Case {
        float start, end;
        int caps;
    };
    // The two widths are added first: (0.1 + 0.05) * 30 = 4.5 gives 4, and (0.02 + 0.01) * 30 =
    // 0.9 gives 0.
    for (const Case& c :
         {Case{0.1f, 0.05f, 4}, Case{0.5f, 0.5f, 30}, Case{0.0f, 0.0f, 0}, Case{0.02f, 0.01f, 0}}) {
        engine::GameObject* o = CommonUtil::DrawLine({{0, 0, 0}, {1, 0, 0}}, glm::vec4(1),
                                                     glm::vec4(1), c.start, c.end, 0);
        EXPECT_EQ(o->getComponent<engine::LineRenderer>()->numCapVertices, c.caps)
            << c.start << " + " << c.end;
    }
}

TEST_F(DrawLineTest, ADurationDestroysTheLineThenAndZeroKeepsIt) {
    // Weak handles turn false once their object is destroyed, which a raw pointer could not show.
    const engine::Weak<engine::GameObject> timed =
        CommonUtil::DrawLine({{0, 0, 0}, {1, 0, 0}}, glm::vec4(1), glm::vec4(1), 0.1f, 0.1f, 0.5f);
    const engine::Weak<engine::GameObject> kept =
        CommonUtil::DrawLine({{0, 0, 0}, {1, 0, 0}}, glm::vec4(1), glm::vec4(1), 0.1f, 0.1f, 0);
    // Stops three frames short of the 0.5 s duration; the next run goes two frames past it.
    run(0.44);
    EXPECT_TRUE(timed);
    run(0.1);
    EXPECT_FALSE(timed);
    run(10.0);
    EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace quarzo
