/*
 * Checks how a ScrollRect moves its content under drags, flicks, the wheel and direct positioning.
 * ScrollFixture builds the view, and each test feeds it input, runs frames and reads the content's
 * anchored position, which is zero at the start. Scrolling right makes x negative and scrolling
 * down makes y positive. The distance that can be scrolled is content size minus view size, 1600 -
 * 400 = 1200 in most tests. Movement can go on after a release or a wheel turn, so tests that need
 * the resting place run extra frames first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using namespace engine::ui;
using engine::test::UIFixture;

namespace {

// Records the drag events that reach the scroll view's object.
struct DragWatcher : Component, BeginDragHandler, EndDragHandler {
    int begins = 0, ends = 0;
    void onBeginDrag(PointerEventData&) override { ++begins; }
    void onEndDrag(PointerEventData&) override { ++ends; }
};

// A 400 x 400 viewport at the canvas centre over content `contentSize` large, its top-left
// corner at the viewport's top-left corner.
struct ScrollFixture : UIFixture {
    // `horizontalOnly` decides only whether vertical scrolling is on; horizontal scrolling is on
    // either way, and tests of a vertical view turn it off themselves. The closing step lays the
    // view out before a test uses it.
    explicit ScrollFixture(glm::vec2 contentSize, bool horizontalOnly = true) {
        GameObject& view = widget("view", {0, 0}, {400, 400});
        view.addComponent<ui::Image>();
        view.addComponent<RectMask>();
        scroll = &view.addComponent<ScrollRect>();
        watcher = &view.addComponent<DragWatcher>();
        GameObject& c = ui::createUIObject("content", &view);
        RectTransform& r = ui::rectOf(c);
        // Anchor and pivot are both the top-left corner, so the anchored position is directly the
        // offset between the two corners, and content that grows does so to the right and
        // downwards.
        r.setAnchors({0, 1}, {0, 1});
        r.setPivot({0, 1});
        r.setSizeDelta(contentSize);
        scroll->content = &r;
        scroll->vertical = !horizontalOnly;
        scroll->horizontal = true;
        content = &r;
        step();
    }
    ScrollRect* scroll = nullptr;
    DragWatcher* watcher = nullptr;
    RectTransform* content = nullptr;
};

TEST(ScrollRectTest, ADragMovesTheContentAndSendsBeginAndEndOnce) {
    ScrollFixture f({1600, 400});
    int clicks = 0;
    GameObject& cell = ui::createUIObject("cell", &f.content->gameObject());
    // Covers the first 400 units of the content, which is the whole viewport at position 0, so the
    // drag begins on the button.
    ui::rectOf(cell).place({0, 1}, {400, 400}, {200, -200});
    cell.addComponent<ui::Image>();
    cell.addComponent<Button>().onClick.addListener([&] { ++clicks; });
    f.step();

    EXPECT_FLOAT_EQ(f.scroll->horizontalNormalizedPosition(), 0.0f);
    f.drag(f.screenPoint({150, 0}), f.screenPoint({-150, 0}), 10);
    EXPECT_EQ(f.watcher->begins, 1);
    EXPECT_EQ(f.watcher->ends, 1);
    EXPECT_EQ(clicks, 0) << "a drag that began on a button must not click it";
    // Dragged left by 300 minus the drag threshold eaten before the drag began.
    const float moved = -f.content->anchoredPosition().x;
    EXPECT_GT(moved, 250.0f);
    EXPECT_LE(moved, 300.0f);
    // The content can travel 1600 - 400 = 1200 units; a move of 270, for example, reads as 0.225.
    EXPECT_NEAR(f.scroll->horizontalNormalizedPosition(), moved / 1200.0f, 1e-3f);

    // A plain tap on the same button, scrolled back into view, still clicks.
    f.steps(120);
    // The wait above lets the glide run down first, so the button is at rest under the pointer
    // when it is tapped.
    f.scroll->setHorizontalNormalizedPosition(0.0f);
    f.step();
    f.tap(f.screenPoint({0, 0}));
    // Still one from the earlier drag: a tap must not begin another.
    EXPECT_EQ(f.watcher->begins, 1);
    EXPECT_EQ(clicks, 1);
}

TEST(ScrollRectTest, NormalisedPositionMapsToTheContentEnds) {
    ScrollFixture f({1600, 400});
    struct Case {
        float normalized;
        float anchoredX;
    } cases[] = {{0.0f, 0.0f}, {1.0f / 3.0f, -400.0f}, {1.0f, -1200.0f}};
    for (const Case& c : cases) {
        f.scroll->setHorizontalNormalizedPosition(c.normalized);
        EXPECT_NEAR(f.content->anchoredPosition().x, c.anchoredX, 1e-3f);
        EXPECT_NEAR(f.scroll->horizontalNormalizedPosition(), c.normalized, 1e-5f);
    }
}

TEST(ScrollRectTest, ReleasedContentGlidesThenStopsInsideItsBounds) {
    ScrollFixture f({1600, 400});
    // A quick flick: 200 units in 4 frames.
    f.drag(f.screenPoint({100, 0}), f.screenPoint({-100, 0}), 4);
    const float atRelease = f.content->anchoredPosition().x;
    f.steps(5);
    EXPECT_LT(f.content->anchoredPosition().x, atRelease) << "inertia carries it on";
    f.steps(600);
    // Compared exactly: the speed has to end at zero, not merely become small.
    EXPECT_EQ(f.scroll->velocity(), glm::vec2(0.0f));
    // Full left and full right are both allowed; what counts is that inertia does not carry the
    // content past either end.
    EXPECT_GE(f.content->anchoredPosition().x, -1200.0f);
    EXPECT_LE(f.content->anchoredPosition().x, 0.0f);
}

TEST(ScrollRectTest, ElasticContentSpringsBackAndClampedContentStops) {
    for (auto movement : {ScrollRect::Movement::Elastic, ScrollRect::Movement::Clamped}) {
        ScrollFixture f({1600, 400});
        f.scroll->movementType = movement;
        // Dragging right from the left end pulls the content past its start.
        f.press(f.screenPoint({-150, 0}));
        // Ten moves of 30 take the pointer 300 units to the right. They are made one by one,
        // without a release, so that the content can be read while it is still held.
        for (int i = 1; i <= 10; ++i)
            f.moveTo(f.screenPoint({-150.0f + 30.0f * i, 0}));
        const float stretched = f.content->anchoredPosition().x;
        if (movement == ScrollRect::Movement::Elastic) {
            EXPECT_GT(stretched, 0.0f);
            // Even with some travel lost to the drag threshold a free move would come close to
            // 300, so staying below 290 shows resistance.
            EXPECT_LT(stretched, 290.0f) << "a rubber band, not a free move";
        } else {
            EXPECT_NEAR(stretched, 0.0f, 1e-3f);
        }
        f.release(f.screenPoint({150, 0}));
        f.steps(120);
        // The elastic content has to come back from where it was stretched; the clamped content
        // never left and has to stay.
        EXPECT_NEAR(f.content->anchoredPosition().x, 0.0f, 0.5f);
    }
}

TEST(ScrollRectTest, AVerticalListGrowsWithItsRowsAndScrollsFromTheTop) {
    // The content starts with no height at all; the layout group added below gives it one.
    ScrollFixture f({400, 0}, false);
    f.scroll->horizontal = false;
    auto& list = f.content->gameObject().addComponent<LinearLayoutGroup>();
    list.vertical = true;
    list.fitHeight = true;
    list.spacing = 10;
    for (int i = 0; i < 10; ++i) {
        GameObject& row = ui::createUIObject("row", &f.content->gameObject());
        ui::rectOf(row).setSizeDelta({400, 90});
    }
    f.step();
    // Ten rows of 90 and nine gaps of 10 make 990, which leaves 990 - 400 = 590 units to scroll.
    EXPECT_FLOAT_EQ(f.content->size().y, 10 * 90 + 9 * 10);
    EXPECT_NEAR(f.scroll->verticalNormalizedPosition(), 1.0f, 1e-4f) << "starts at the top";
    f.drag(f.screenPoint({0, -100}), f.screenPoint({0, 100}), 10);
    f.steps(300);
    // Vertical positions count down from 1 at the top to 0 at the bottom. Dragging up by 200 can
    // take off at most 200 / 590 = 0.34 before the glide adds its share.
    EXPECT_LT(f.scroll->verticalNormalizedPosition(), 1.0f);
    EXPECT_GE(f.scroll->verticalNormalizedPosition(), -1e-4f);
}

// The mouse wheel over a view: each notch glides the content by `wheelStep` units, the first
// frame already part of the way, and the content never leaves its ends.
TEST(ScrollRectTest, TheWheelGlidesTheContentANotchAtATimeUpToItsEnds) {
    struct Case {
        const char* name;
        bool verticalView;
        glm::vec2 notches;  // one wheel event per frame
        int events;
        float expectedOffset;  // content travel along the scrolled axis (y up, x right)
    } cases[] = {
        {"one notch down shows what lies below", true, {0, -1}, 1, 120},
        {"notches up at the top stay there", true, {0, 1}, 3, 0},
        {"many notches down stop at the bottom", true, {0, -1}, 30, 1200},
        {"a horizontal view takes the vertical wheel", false, {0, -1}, 2, -240},
        {"a sideways wheel on a horizontal view", false, {1.5f, 0}, 1, -180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollFixture f(c.verticalView ? glm::vec2(400, 1600) : glm::vec2(1600, 400),
                        !c.verticalView);
        f.scroll->horizontal = !c.verticalView;
        // The wheel lands on a button in the content and reaches the view above it.
        GameObject& cell = ui::createUIObject("cell", &f.content->gameObject());
        // Stretched over the whole content, the button stays under the pointer however far the
        // content glides.
        ui::rectOf(cell).stretch();
        cell.addComponent<ui::Image>();
        cell.addComponent<Button>();
        f.step();
        const int axis = c.verticalView ? 1 : 0;
        const float start = f.content->anchoredPosition()[axis];
        f.engine.input().pointerMove(f.screenPoint({50, 50}));
        float previous = start;
        for (int i = 0; i < c.events; ++i) {
            f.engine.input().scroll(c.notches);
            f.step();
            const float now = f.content->anchoredPosition()[axis];
            if (i == 0 && c.expectedOffset != 0) {
                EXPECT_NE(now, start) << "the glide starts in the frame after the notch";
                EXPECT_LT(std::abs(now - start), 120.0f) << "and does not jump the whole notch";
            }
            // Measures the distance from the start, which works for both directions: it may stand
            // still at an end but must not shrink from one frame to the next.
            EXPECT_GE(std::abs(now - start), std::abs(previous - start) - 1e-3f) << "no way back";
            previous = now;
        }
        // Later notches are added while earlier ones are still gliding, so the total can be judged
        // only once the movement has run out.
        f.steps(60);
        EXPECT_NEAR(f.content->anchoredPosition()[axis] - start, c.expectedOffset, 0.01f);
        const float normalized = f.scroll->normalizedPosition()[axis];
        EXPECT_GE(normalized, -1e-4f);
        EXPECT_LE(normalized, 1.0f + 1e-4f);
    }
}

TEST(ScrollRectTest, TheWheelElsewhereOrDuringADragLeavesTheContent) {
    {
        ScrollFixture f({400, 1600}, false);
        f.scroll->horizontal = false;
        f.engine.input().pointerMove(f.screenPoint({0, 300}));  // above the view
        f.engine.input().scroll({0, -1});
        f.steps(30);
        EXPECT_EQ(f.content->anchoredPosition().y, 0.0f);
    }

    // The same drag with and without the wheel turned while the finger holds the content.
    float settled[2] = {0, 0};
    for (int withWheel = 0; withWheel < 2; ++withWheel) {
        ScrollFixture g({400, 1600}, false);
        g.scroll->horizontal = false;
        g.press(g.screenPoint({0, 0}));
        for (int i = 1; i <= 5; ++i)
            g.moveTo(g.screenPoint({0, 10.0f * i}));
        const float dragged = g.content->anchoredPosition().y;
        if (withWheel) {
            g.engine.input().scroll({0, -3});
            g.step();
            EXPECT_EQ(g.content->anchoredPosition().y, dragged) << "the finger holds the content";
        } else {
            // Holds the finger still at the same point, in place of the wheel frame of the other
            // run, so that both release after a like pause and their glides can be compared.
            g.moveTo(g.screenPoint({0, 50}));
        }
        g.release(g.screenPoint({0, 50}));
        g.steps(300);
        settled[withWheel] = g.content->anchoredPosition().y;
    }
    // Three notches are worth 360 units, so a turn that was merely put off until the release would
    // go far beyond this tolerance.
    EXPECT_NEAR(settled[1], settled[0], 1.0f) << "a wheel turned during a drag is not kept";
}

}  // namespace
