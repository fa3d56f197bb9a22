#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"

using namespace engine;

namespace {

struct LineFixture : testing::Test {
    Engine engine;
    LineRenderer& line = GameObject::create("line").addComponent<LineRenderer>();
    std::vector<LineVertex> vertices;
    std::vector<std::uint32_t> indices;
    const glm::vec3 eye{0.0f, 0.0f, -10.0f};
};

TEST_F(LineFixture, WidthAndColourBlendAlongTheLength) {
    line.setPositions({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
    line.startWidth = 0.2f;
    line.endWidth = 0.0f;
    line.startColor = {1, 0, 0, 1};
    line.endColor = {0, 0, 1, 0};
    line.buildGeometry(eye, vertices, indices);
    ASSERT_EQ(vertices.size(), 6u);
    EXPECT_EQ(indices.size(), 12u);
    // Width goes by length, not by point index: the middle point is a quarter of the way.
    EXPECT_NEAR(glm::length(vertices[0].position - vertices[1].position), 0.2f, 1e-5f);
    EXPECT_NEAR(glm::length(vertices[2].position - vertices[3].position), 0.15f, 1e-5f);
    EXPECT_NEAR(glm::length(vertices[4].position - vertices[5].position), 0.0f, 1e-5f);
    EXPECT_NEAR(vertices[2].color.r, 0.75f, 1e-5f);
    EXPECT_NEAR(vertices[2].color.a, 0.75f, 1e-5f);
    // The strip faces the viewer: its sides run across the line, perpendicular to the view.
    EXPECT_NEAR(std::abs(vertices[0].position.y - vertices[1].position.y), 0.2f, 1e-5f);
}

TEST_F(LineFixture, CapsAddTheirVerticesAtBothEnds) {
    line.setPositions({{0, 0, 0}, {1, 1, 0}});
    line.numCapVertices = 4;
    line.buildGeometry(eye, vertices, indices);
    // Two strip pairs plus, per end, a centre and four rim vertices.
    EXPECT_EQ(vertices.size(), 4u + 2u * 5u);
    EXPECT_EQ(indices.size(), 6u + 2u * 5u * 3u);
    for (std::uint32_t i : indices)
        EXPECT_LT(i, vertices.size());
}

TEST_F(LineFixture, DegenerateInputsDrawNothingOrStayFinite) {
    line.setPositions({{0, 0, 0}});
    line.buildGeometry(eye, vertices, indices);
    EXPECT_TRUE(vertices.empty());
    // Looking straight down the line.
    line.setPositions({{0, 0, 0}, {0, 0, 5}});
    line.buildGeometry(eye, vertices, indices);
    ASSERT_EQ(vertices.size(), 4u);
    for (const LineVertex& v : vertices)
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
}

TEST_F(LineFixture, LocalSpaceFollowsTheObject) {
    line.useWorldSpace = false;
    line.transform().setPosition({5, 0, 0});
    line.setPositions({{0, 0, 0}, {0, 1, 0}});
    line.buildGeometry(eye, vertices, indices);
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_NEAR((vertices[0].position.x + vertices[1].position.x) * 0.5f, 5.0f, 1e-5f);
}

}  // namespace
