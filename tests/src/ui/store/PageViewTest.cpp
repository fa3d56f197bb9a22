#include <gtest/gtest.h>

#include <vector>

#include "UITestSupport.h"
#include "engine/core/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/PageView.h"
#include "ui/PageViewMark.h"

using engine::GameObject;
using engine::test::UIFixture;
namespace ui = engine::ui;

namespace quarzo {
namespace {

constexpr glm::vec2 kViewSize{400, 300};
constexpr int kCellsPerPage = 3;

// A paged view of kViewSize at the canvas centre, as the store builds its own: a scroll view
// without inertia, a content row that grows with its pages, pages of three cells, and a row of
// page marks under it.
struct PagedView : UIFixture {
    explicit PagedView(int cells) {
        GameObject& view = widget("view", {0, 0}, kViewSize);
        view.addComponent<ui::Image>().setColor(glm::vec4(0.0f));
        view.addComponent<ui::RectMask>();
        scroll = &view.addComponent<ui::ScrollRect>();
        scroll->vertical = false;
        scroll->inertia = false;
        GameObject& content = ui::createUIObject("content", &view);
        ui::RectTransform& contentRect = ui::rectOf(content);
        contentRect.setAnchors({0, 0}, {0, 1});
        contentRect.setPivot({0, 0.5f});
        contentRect.setSizeDelta({kViewSize.x, 0});
        auto& row = content.addComponent<ui::LinearLayoutGroup>();
        row.vertical = false;
        row.fitWidth = true;
        scroll->content = &contentRect;
        pages = &view.addComponent<PageView>();
        pages->content = &content;
        pages->InitGridPage(
            [](GameObject* parent) -> GameObject& {
                GameObject& page = ui::createUIObject("page", parent);
                ui::rectOf(page).setSizeDelta(kViewSize);
                auto& grid = page.addComponent<ui::GridLayoutGroup>();
                grid.cellSize = {100, 100};
                return page;
            },
            kCellsPerPage);
        for (int i = 0; i < cells; ++i) {
            GameObject& cell = ui::createUIObject("cell");
            cell.addComponent<ui::Image>();
            pages->AddGrid(cell);
        }

        GameObject& dots = widget("dots", {0, -200}, {200, 20});
        group = &dots.addComponent<ui::ToggleGroup>();
        mark = &dots.addComponent<PageViewMark>();
        mark->toggleGroup = group;
        mark->toggleTemplate = [](GameObject* parent) -> GameObject& {
            GameObject& dot = ui::createUIObject("dot", parent);
            dot.addComponent<ui::Image>();
            dot.addComponent<ui::Toggle>();
            return dot;
        };
        mark->pageView = pages;
        mark->count = pages->createPage;
        step();
        // Every page change from here on, as the marks hear it.
        auto marks = pages->OnPageChanged;
        pages->OnPageChanged = [this, marks](int index) {
            changes.push_back(index);
            marks(index);
        };
    }
    float position() const { return scroll->horizontalNormalizedPosition(); }
    int markOn() const {
        const auto toggles = group->toggles();
        for (size_t i = 0; i < toggles.size(); ++i)
            if (toggles[i]->isOn())
                return static_cast<int>(i);
        return -1;
    }
    // Long enough for the glide to come within a thousandth of its target.
    void settle() { steps(180); }
    void key(engine::Key k) {
        engine.input().keyDown(k);
        step();
    }
    void wheel(glm::vec2 delta, glm::vec2 at = {0, 0}) {
        moveTo(screenPoint(at));
        engine.input().scroll(delta);
        step();
    }

    ui::ScrollRect* scroll = nullptr;
    PageView* pages = nullptr;
    ui::ToggleGroup* group = nullptr;
    PageViewMark* mark = nullptr;
    std::vector<int> changes;
};

TEST(PageViewTest, CellsFillPagesOfTheTemplateAndEachPageGetsItsSnapPosition) {
    const struct {
        int cells;
        std::vector<float> snaps;
        std::vector<size_t> perPage;
    } cases[] = {
        {1, {0.0f}, {1}},
        {3, {0.0f}, {3}},
        {4, {0.0f, 1.0f}, {3, 1}},
        {7, {0.0f, 0.5f, 1.0f}, {3, 3, 1}},
        {10, {0.0f, 1.0f / 3, 2.0f / 3, 1.0f}, {3, 3, 3, 1}},
    };
    for (const auto& c : cases) {
        PagedView f(c.cells);
        EXPECT_EQ(f.pages->createPage, static_cast<int>(c.snaps.size())) << c.cells;
        ASSERT_EQ(f.pages->posList.size(), c.snaps.size()) << c.cells;
        for (size_t i = 0; i < c.snaps.size(); ++i) {
            EXPECT_FLOAT_EQ(f.pages->posList[i], c.snaps[i]) << c.cells << " page " << i;
            EXPECT_EQ(f.pages->pageList[i]->children().size(), c.perPage[i]) << c.cells;
        }
        EXPECT_EQ(f.pages->gridList.size(), static_cast<size_t>(c.cells));
        EXPECT_EQ(f.group->toggles().size(), c.snaps.size()) << "one mark a page";
        EXPECT_EQ(f.pages->currentPageIndex, 0) << "page 0 is shown from the first frame";
        EXPECT_EQ(f.markOn(), 0);
    }
}

// Ten cells make four pages of 400 units: the content can travel 1200 units, a third of the
// normalised range per page. A release snaps to the page nearest to where it was let go.
TEST(PageViewTest, ARealeasedDragGlidesToTheNearestPageAndTellsAChangeOnce) {
    const struct {
        const char* name;
        float dragUnits;  // finger travel, to the left when negative
        int page;
        std::vector<int> changes;
    } cases[] = {
        {"a short drag snaps back", -150, 0, {}}, {"past half a page turns one", -280, 1, {1}},
        {"two pages' worth", -720, 2, {2}},       {"beyond the last page", -2000, 3, {3}},
        {"out past the first page", 200, 0, {}},
    };
    for (const auto& c : cases) {
        PagedView f(10);
        f.drag(f.screenPoint({100, 0}), f.screenPoint({100 + c.dragUnits, 0}), 12);
        EXPECT_FALSE(f.pages->isDrag);
        EXPECT_EQ(f.pages->currentPageIndex, c.page) << c.name;
        EXPECT_EQ(f.changes, c.changes) << c.name;
        f.settle();
        EXPECT_NEAR(f.position(), f.pages->posList[static_cast<size_t>(c.page)], 1e-3) << c.name;
        EXPECT_EQ(f.markOn(), c.page) << c.name;
    }
}

TEST(PageViewTest, TheGlideClosesAShareOfTheGapEachFrameAndWaitsWhileDragged) {
    PagedView f(10);
    f.steps(31);  // past the delay after the first frame
    f.pages->SetPage(2);
    const float start = f.position();
    f.step();
    const float expected = start + (2.0f / 3 - start) * (1.0f / 60 * f.pages->smooting);
    EXPECT_NEAR(f.position(), expected, 1e-4);

    // While the finger holds the pages the glide leaves them where the finger put them.
    f.press(f.screenPoint({0, 0}));
    f.moveTo(f.screenPoint({-60, 0}));
    ASSERT_TRUE(f.pages->isDrag);
    const float held = f.position();
    f.steps(30);
    EXPECT_FLOAT_EQ(f.position(), held);
    f.release(f.screenPoint({-60, 0}));
}

TEST(PageViewTest, NothingGlidesBeforeTheDelayAfterTheFirstFrame) {
    PagedView f(10);  // one frame has run
    f.scroll->setHorizontalNormalizedPosition(0.5f);
    f.steps(26);  // 0.45 s after the first frame
    EXPECT_NEAR(f.position(), 0.5f, 1e-4);
    f.steps(6);
    EXPECT_LT(f.position(), 0.5f) << "then it glides to the first page";
}

TEST(PageViewTest, ArrowKeysAndTheWheelTurnOnePageAtATimeWithinTheEnds) {
    PagedView f(10);
    f.key(engine::Key::Right);
    EXPECT_EQ(f.pages->currentPageIndex, 1) << "the first press turns a page";
    for (int i = 0; i < 4; ++i)
        f.key(engine::Key::Right);
    EXPECT_EQ(f.pages->currentPageIndex, 3) << "no page after the last";
    f.key(engine::Key::Left);
    EXPECT_EQ(f.pages->currentPageIndex, 2);
    EXPECT_EQ(f.changes, (std::vector<int>{1, 2, 3, 2}));

    f.wheel({0, 1});  // wheel up: back
    EXPECT_EQ(f.pages->currentPageIndex, 1);
    f.wheel({0, -1});  // wheel down: on
    EXPECT_EQ(f.pages->currentPageIndex, 2);
    f.wheel({0, -0.5f});
    EXPECT_EQ(f.pages->currentPageIndex, 2) << "half a notch is not a page yet";
    f.wheel({0, -0.5f});
    EXPECT_EQ(f.pages->currentPageIndex, 3);
    f.wheel({-1, 0});  // a sideways wheel to the left: back
    EXPECT_EQ(f.pages->currentPageIndex, 2);
    f.wheel({0, -1}, {0, 250});  // off the view: not for it
    EXPECT_EQ(f.pages->currentPageIndex, 2);
    f.settle();
    EXPECT_NEAR(f.position(), 2.0f / 3, 1e-3);
    EXPECT_EQ(f.markOn(), 2);
}

TEST(PageViewTest, TheMarksFollowTheViewAndShowAPageOnRequest) {
    PagedView f(10);
    f.mark->ShowPage(3);
    EXPECT_EQ(f.pages->currentPageIndex, 3);
    EXPECT_EQ(f.markOn(), 3);
    f.pages->SetPage(3);
    EXPECT_EQ(f.changes, std::vector<int>{3}) << "the page already shown tells nothing new";
    f.pages->SetPage(7);  // no such page
    f.pages->SetPage(-1);
    EXPECT_EQ(f.pages->currentPageIndex, 3);
    EXPECT_FLOAT_EQ(f.pages->targethorizontal, 1.0f);
}

}  // namespace
}  // namespace quarzo
