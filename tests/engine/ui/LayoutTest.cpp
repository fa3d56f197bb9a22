/*
 * Checks where canvases, anchored rectangles and layout groups end up on screen. The tests build
 * small UIs in a UIFixture, change them and run a frame before reading the widgets' sizes and
 * corners, so that layout has settled. Corners are pixels from the window's bottom-left with y up:
 * index 0 is bottom-left, 2 top-right and 3 top-left. Sizes and anchored positions are in canvas
 * units, which equal pixels at canvas scale 1.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"

using namespace engine;
using namespace engine::ui;
using engine::test::UIFixture;

namespace {

void expectNear(glm::vec2 a, glm::vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

// The expected scale is the smaller of width / 720 and height / 1280, so neither side of the 720 x
// 1280 reference area is cut off. For 1280 x 720 that is min(1.78, 0.5625) = 0.5625, and the
// canvas becomes 1280 / 0.5625 = 2275.556 units wide.
TEST(CanvasTest, TheReferenceAreaStaysVisibleOnEveryAspect) {
    struct Case {
        glm::ivec2 screen;
        float scale;
        glm::vec2 canvasSize;
    } cases[] = {
        {{720, 1280}, 1.0f, {720, 1280}},
        {{1080, 1920}, 1.5f, {720, 1280}},
        {{1080, 2400}, 1.5f, {720, 1600}},          // a tall phone: more room above and below
        {{1280, 720}, 0.5625f, {2275.556f, 1280}},  // a desktop window: room at the sides
    };
    for (const Case& c : cases) {
        UIFixture f(c.screen);
        EXPECT_NEAR(f.canvas->scaleFactor(), c.scale, 1e-4f);
        expectNear(rectOf(f.canvas->gameObject()).size(), c.canvasSize, "canvas size");
        // A panel stretched with 48-unit margins keeps them on every aspect.
        GameObject& panel = createUIObject("panel", &f.canvas->gameObject());
        rectOf(panel).stretch({48, 48, 48, 48});
        f.step();
        const auto& corners = rectOf(panel).worldCorners();
        // At scale 0.5625 the 48-unit margin is 27 pixels, which puts the corners at (27, 27) and
        // (1253, 693).
        expectNear(corners[0], glm::vec2(48 * c.scale), "bottom-left in pixels");
        expectNear(corners[2], glm::vec2(c.screen) - glm::vec2(48 * c.scale), "top-right");
    }
}

TEST(RectTransformTest, AnchorsPivotAndPositionPlaceTheRectangle) {
    UIFixture f;
    GameObject& parent = f.widget("parent", {0, 0}, {400, 200});
    // The parent spans -200..200 by -100..100 around the canvas centre. In the second case the
    // anchor is its corner (200, 100); the offset of -10 puts the pivot at (190, 90), and since
    // that pivot is the child's own top-right corner, its minimum is (90, 40). In the third,
    // anchors 400 apart and a sizeDelta of -20 give a width of 380.
    struct Case {
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        glm::vec2 expectMin, expectMax;  // in canvas units from the canvas centre
    } cases[] = {
        // Centred 100 x 50.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {-50, -25}, {50, 25}},
        // Top-right corner, pivot there, moved in by 10.
        {{1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}, {90, 40}, {190, 90}},
        // Stretched across with 20 taken off the width, at the bottom.
        {{0, 0}, {1, 0}, {0.5f, 0}, {-20, 30}, {0, 0}, {-190, -100}, {190, -70}},
    };
    for (const Case& c : cases) {
        GameObject& o = createUIObject("child", &parent);
        RectTransform& r = rectOf(o);
        r.setAnchors(c.anchorMin, c.anchorMax);
        r.setPivot(c.pivot);
        r.setSizeDelta(c.sizeDelta);
        r.setAnchoredPosition(c.anchored);
        f.step();
        // Corners are in pixels but the table is in canvas units, so the comparison needs the
        // default window to give scale 1.
        const glm::vec2 centre = f.screenPoint({0, 0});
        expectNear(r.worldCorners()[0] - centre, c.expectMin, "min");
        expectNear(r.worldCorners()[2] - centre, c.expectMax, "max");
    }
}

TEST(RectTransformTest, MovingTheTransformMovesTheWidgetAndResizingKeepsAnchors) {
    UIFixture f;
    GameObject& o = f.widget("o", {0, 0}, {100, 100});
    RectTransform& r = rectOf(o);
    r.setAnchors({0.5f, 1.0f}, {0.5f, 1.0f});  // hangs from the top edge
    r.setAnchoredPosition({0, -100});
    f.step();
    // The write bypasses the RectTransform, so the anchored position must be worked back from it:
    // the canvas top is at 640, and 500 - 640 = -140.
    o.transform().setLocalPosition({30, 500, 0});  // as a tween would
    f.step();
    expectNear(r.anchoredPosition(), {30, -140}, "anchored follows the local move");
    f.engine.setScreenSize({720, 1600});  // a taller window
    f.step();
    expectNear(r.anchoredPosition(), {30, -140}, "the anchored relation is kept");
    // The top edge is now at 1600 / 2 = 800, so the local position has to change from 500 to 660
    // to keep the offset.
    EXPECT_NEAR(o.transform().localPosition().y, 800 - 140, 1e-3f);
}

TEST(RectTransformTest, SizeToScreenCoversTheWindowWhereverTheParentIs) {
    UIFixture f({1080, 2400});
    // A dialog at the root of the UI and one inside a half-scale panel.
    GameObject& root = createUIObject("dialog", &f.canvas->gameObject());
    sizeToScreen(rectOf(root));
    GameObject& small = f.widget("small", {0, 0}, {300, 300});
    // The canvas scale is 1.5 here, so a unit inside this panel covers 0.75 pixels and the window
    // measures 1440 x 3200 of them.
    small.transform().setLocalScale({0.5f, 0.5f, 1});
    GameObject& inner = createUIObject("innerDialog", &small);
    sizeToScreen(rectOf(inner));
    f.step();
    for (GameObject* o : {&root, &inner}) {
        const auto& c = rectOf(*o).worldCorners();
        expectNear(c[0], {0, 0}, o->name().c_str());
        expectNear(c[2], {1080, 2400}, o->name().c_str());
    }
}

TEST(LayoutGroupTest, AGridPlacesCellsInRowsAndFitsItsContent) {
    UIFixture f;
    GameObject& page = f.widget("page", {0, 0}, {600, 100});
    auto& grid = page.addComponent<GridLayoutGroup>();
    grid.cellSize = {180, 200};
    grid.spacing = {20, 20};
    grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 3;
    grid.childAlignment = Alignment::UpperCenter;
    grid.fitHeight = true;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(&createUIObject("cell", &page));
    f.step();
    // Five cells in three columns make two rows: 2 * 200 + 20 = 420, in place of the initial 100.
    EXPECT_FLOAT_EQ(rectOf(page).size().y, 420.0f);
    const glm::vec2 pageTopLeft = rectOf(page).worldCorners()[3];
    // A full row is 3 * 180 + 2 * 20 = 580 wide, leaving 10 on each side of the 600-wide page. The
    // short second row starts at the same 10 instead of being centred by itself.
    struct Case {
        int index;
        glm::vec2 topLeft;  // from the page's top-left corner, y down
    } cases[] = {{0, {10, 0}}, {2, {410, 0}}, {3, {10, 220}}, {4, {210, 220}}};  // centred
    for (const Case& c : cases) {
        const glm::vec2 cellTopLeft = rectOf(*cells[c.index]).worldCorners()[3];
        expectNear(cellTopLeft - pageTopLeft, {c.topLeft.x, -c.topLeft.y}, "cell");
    }
}

// A column that fits its height closes up over a hidden child, while a stretched backdrop that
// ignores layout keeps covering the whole column.
TEST(LayoutGroupTest, AFittedColumnClosesUpOverAHiddenChildAndLeavesItsBackdropAlone) {
    UIFixture f;
    GameObject& card = f.widget("card", {0, 0}, {400, 100});
    GameObject& backdrop = createUIObject("backdrop", &card);
    rectOf(backdrop).stretch();
    rectOf(backdrop).setIgnoresLayout(true);
    auto& column = card.addComponent<LinearLayoutGroup>();
    column.vertical = true;
    column.spacing = 10;
    column.padding = {20, 30, 20, 30};
    column.childAlignment = Alignment::UpperCenter;
    column.fitHeight = true;
    std::vector<GameObject*> rows;
    for (float height : {60.0f, 96.0f, 100.0f}) {
        rows.push_back(&createUIObject("row", &card));
        rectOf(*rows.back()).setSizeDelta({300, height});
    }
    // Hiding the middle row removes its 96 and one spacing of 10, so the card shrinks from 336 to
    // 230 and the last row rises from 206 to 100. The shown case runs first, which makes the
    // second one a reflow of a column already laid out.
    const struct {
        bool middleShown;
        float cardHeight;
        float lastRowTop;  // from the card's top edge
    } cases[] = {{true, 30 + 60 + 10 + 96 + 10 + 100 + 30, 30 + 60 + 10 + 96 + 10},
                 {false, 30 + 60 + 10 + 100 + 30, 30 + 60 + 10}};
    for (const auto& c : cases) {
        rows[1]->setActive(c.middleShown);
        f.step();
        EXPECT_FLOAT_EQ(rectOf(card).size().y, c.cardHeight) << c.middleShown;
        const float cardTop = rectOf(card).worldCorners()[3].y;
        EXPECT_FLOAT_EQ(cardTop - rectOf(*rows[2]).worldCorners()[3].y, c.lastRowTop)
            << c.middleShown;
        expectNear(rectOf(backdrop).size(), rectOf(card).size(), "the backdrop covers the card");
    }
}

}  // namespace
