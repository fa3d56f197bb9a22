/*
 * Feeds pointer input to small UI scenes and checks which objects hear about it: hit order,
 * bubbling, the wheel, selection and presses. Button listeners append names to a Clicks log, while
 * Recorder components append "object:event" lines to the global g_events. Widgets are placed in
 * canvas units from the centre of their parent and laid out by a frame before any input;
 * screenPoint then turns a canvas point into the pixels that the input expects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"

using namespace engine;
using namespace engine::ui;
using engine::test::UIFixture;

namespace {

// Shared by every Recorder and kept in order of arrival. SetUp empties it, so a test does not see
// the events of the one before.
std::vector<std::string> g_events;

// Records every pointer and selection event it receives as "object:event".
struct Recorder : Component,
                  PointerDownHandler,
                  PointerUpHandler,
                  PointerClickHandler,
                  PointerEnterHandler,
                  PointerExitHandler,
                  SelectHandler,
                  DeselectHandler,
                  UpdateSelectedHandler {
    void log(const char* what) { g_events.push_back(gameObject().name() + ":" + what); }
    // Selecting its own object on a press is what brings a Recorder the select, deselect and
    // update-selected events. The log line comes first, so "down" is stored ahead of whatever the
    // selection sends.
    void onPointerDown(PointerEventData&) override {
        log("down");
        UISystem::current().events().setSelected(&gameObject());
    }
    void onPointerUp(PointerEventData&) override { log("up"); }
    void onPointerClick(PointerEventData&) override { log("click"); }
    void onPointerEnter(PointerEventData&) override { log("enter"); }
    void onPointerExit(PointerEventData&) override { log("exit"); }
    void onSelect(BaseEventData&) override { log("select"); }
    void onDeselect(BaseEventData&) override { log("deselect"); }
    void onUpdateSelected(BaseEventData&) override { log("update-selected"); }
};

// Filters g_events by suffix and keeps the order. The size check must come first, because the
// subtraction in compare is unsigned. A suffix also matches longer event names: "select" takes in
// "x:deselect" too, so the selection test asks for it before anything is deselected.
std::vector<std::string> only(const std::string& event) {
    std::vector<std::string> out;
    for (const auto& e : g_events)
        if (e.size() > event.size() && e.compare(e.size() - event.size(), event.size(), event) == 0)
            out.push_back(e);
    return out;
}

struct Clicks {
    std::vector<std::string> names;
};

// Builds a widget with an Image for the pointer to hit and a Button that logs its name when
// clicked. The listener copies the name but holds `log` by reference, so the log must outlive
// every click on the button.
Button& button(UIFixture& f, const std::string& name, glm::vec2 at, glm::vec2 size, Clicks& log,
               GameObject* parent = nullptr) {
    GameObject& o = f.widget(name, at, size, parent);
    o.addComponent<ui::Image>();
    auto& b = o.addComponent<Button>();
    b.onClick.addListener([&log, name] { log.names.push_back(name); });
    return b;
}

class PointerEventTest : public ::testing::Test {
  protected:
    void SetUp() override { g_events.clear(); }
    UIFixture f;
};

TEST_F(PointerEventTest, AClickReachesOnlyTheTopMostWidget) {
    // Along x, back covers -250..50, front -100..200, the label 0..100 and overlay 100..200. So x
    // = 0 lies on both back and front, and x = 150 on both front and overlay.
    Clicks clicks;
    // "back" under "front" (a later sibling draws on top), "overlay" a higher canvas over the
    // right edge, and a label on top of "front" that does not catch the pointer.
    button(f, "back", {-100, 0}, {300, 200}, clicks);
    button(f, "front", {50, 0}, {300, 200}, clicks);
    GameObject& label = f.widget("label", {50, 0}, {100, 100});
    label.addComponent<ui::Image>().raycastTarget = false;
    Canvas& top = createCanvas("Top", 10);
    button(f, "overlay", {150, 0}, {100, 400}, clicks, &top.gameObject());
    f.step();

    struct Case {
        glm::vec2 at;
        const char* expected;  // null: nothing
    } cases[] = {
        {{-220, 0}, "back"},    // only the back button there
        {{0, 0}, "front"},      // both overlap: the later sibling wins
        {{50, 0}, "front"},     // through the label that ignores the pointer
        {{150, 0}, "overlay"},  // the higher canvas wins over both
        {{0, 300}, nullptr},    // empty canvas
    };
    for (const Case& c : cases) {
        clicks.names.clear();
        f.tap(f.screenPoint(c.at));
        // Null needs a branch of its own, since a std::string cannot be built from a null pointer.
        if (c.expected)
            EXPECT_EQ(clicks.names, std::vector<std::string>{c.expected})
                << c.at.x << "," << c.at.y;
        else
            EXPECT_TRUE(clicks.names.empty()) << c.at.x << "," << c.at.y;
    }
}

TEST_F(PointerEventTest, ReleaseElsewhereSendsUpButNoClick) {
    GameObject& a = f.widget("a", {-200, 0}, {200, 200});
    a.addComponent<ui::Image>();
    a.addComponent<Recorder>();
    GameObject& b = f.widget("b", {200, 0}, {200, 200});
    b.addComponent<ui::Image>();
    b.addComponent<Recorder>();
    f.step();

    // The widgets cover x from -300 to -100 and from 100 to 300, so the pointer leaves a, crosses
    // a gap and is released over b.
    f.press(f.screenPoint({-200, 0}));
    f.moveTo(f.screenPoint({200, 0}));
    f.release(f.screenPoint({200, 0}));
    EXPECT_EQ(only("down"), std::vector<std::string>{"a:down"});
    // The release goes to the object that took the press, not to the one under the pointer; b sees
    // no more than an enter.
    EXPECT_EQ(only("up"), std::vector<std::string>{"a:up"});
    EXPECT_TRUE(only("click").empty());
    EXPECT_EQ(only("enter"), (std::vector<std::string>{"a:enter", "b:enter"}));
    EXPECT_EQ(only("exit"), std::vector<std::string>{"a:exit"});
}

TEST_F(PointerEventTest, EventsBubbleToTheNearestAncestorWithAHandler) {
    GameObject& cell = f.widget("cell", {0, 0}, {300, 300});
    cell.addComponent<ui::Image>();
    cell.addComponent<Recorder>();
    // The icon lies on top and has an Image, so it is what the tap hits. It has no handler, which
    // leaves the click to its parent.
    GameObject& icon = f.widget("icon", {0, 0}, {100, 100}, &cell);
    icon.addComponent<ui::Image>();
    f.step();
    f.tap(f.screenPoint({0, 0}));
    EXPECT_EQ(only("click"), std::vector<std::string>{"cell:click"});
}

// The wheel goes where the pointer is, to the nearest object with a scroll handler, and only in
// frames where it turned.
TEST_F(PointerEventTest, TheWheelScrollsWhatIsUnderThePointer) {
    // Keeps each delta, so the test can tell both how many scroll events arrived and which turn
    // they came from.
    struct Wheel : Component, ScrollHandler {
        std::vector<glm::vec2> turns;
        void onScroll(PointerEventData& data) override { turns.push_back(data.scrollDelta); }
    };
    GameObject& list = f.widget("list", {0, 0}, {300, 300});
    list.addComponent<ui::Image>();
    auto& wheel = list.addComponent<Wheel>();
    GameObject& row = f.widget("row", {0, 0}, {100, 100}, &list);
    row.addComponent<ui::Image>();
    f.step();

    f.moveTo(f.screenPoint({0, 0}));  // over the row: the list takes it
    f.engine.input().scroll({0, -1});
    // The first frame delivers the turn. The second has no new wheel input and must not deliver it
    // again.
    f.step();
    f.step();
    f.moveTo(f.screenPoint({0, 300}));  // over nothing
    f.engine.input().scroll({0, 1});
    f.step();
    // One entry proves three things: the row passed the turn up to the list, the idle frame sent
    // nothing, and the turn over empty canvas did not reach the list.
    EXPECT_EQ(wheel.turns, std::vector<glm::vec2>{glm::vec2(0, -1)});
    // The last delta, (0, 1), must not linger in the pointer data once its frame is over.
    EXPECT_EQ(UISystem::of(f.engine).events().pointer().scrollDelta, glm::vec2(0.0f));
}

TEST_F(PointerEventTest, GroupsMasksAndInactiveObjectsShapeWhatIsHit) {
    Clicks clicks;
    // A see-through group over a button, a locked group around another, a masked button and an
    // inactive one over a fourth.
    button(f, "under", {-200, 300}, {150, 150}, clicks);
    // Being a later sibling and larger, the ghost covers the button completely; a tap gets through
    // just because its group does not block raycasts.
    GameObject& ghost = f.widget("ghost", {-200, 300}, {200, 200});
    ghost.addComponent<ui::Image>();
    ghost.addComponent<CanvasGroup>().blocksRaycasts = false;

    GameObject& locked = f.widget("lockedGroup", {200, 300}, {200, 200});
    locked.addComponent<CanvasGroup>().interactable = false;
    button(f, "locked", {0, 0}, {150, 150}, clicks, &locked);

    // The mask covers y from -400 to -200. The button's centre is at -300 + 150 = -150, so it
    // spans -225..-75 and only the strip from -225 to -200 shows. The taps at -212 and -150 both
    // lie on the button, one on each side of the mask's edge.
    GameObject& viewport = f.widget("viewport", {-200, -300}, {200, 200});
    viewport.addComponent<RectMask>();
    button(f, "masked", {0, 150}, {150, 150}, clicks, &viewport);  // half outside the mask

    button(f, "base", {200, -300}, {150, 150}, clicks);
    Button& hidden = button(f, "hidden", {200, -300}, {150, 150}, clicks);
    // Same place and size as "base" and a later sibling, so it would win the tap if it were
    // active.
    hidden.gameObject().setActive(false);
    f.step();

    struct Case {
        glm::vec2 at;
        const char* expected;
    } cases[] = {
        {{-200, 300}, "under"},    // through a group that does not block
        {{200, 300}, nullptr},     // hit, but its group locks interaction
        {{-200, -212}, "masked"},  // the part inside the mask
        {{-200, -150}, nullptr},   // the part outside the mask
        {{200, -300}, "base"},     // the inactive button on top is not there
    };
    for (const Case& c : cases) {
        clicks.names.clear();
        f.tap(f.screenPoint(c.at));
        if (c.expected)
            EXPECT_EQ(clicks.names, std::vector<std::string>{c.expected})
                << c.at.x << "," << c.at.y;
        else
            EXPECT_TRUE(clicks.names.empty()) << c.at.x << "," << c.at.y;
    }
}

TEST_F(PointerEventTest, SelectionFollowsPressesAndGetsUpdatesEveryFrame) {
    GameObject& field = f.widget("field", {0, 0}, {300, 100});
    field.addComponent<ui::Image>();
    field.addComponent<Recorder>();
    f.step();

    f.tap(f.screenPoint({0, 0}));
    f.steps(3);
    EXPECT_EQ(only("select"), std::vector<std::string>{"field:select"});
    // Three updates come from the steps above and at least one from the frames of the tap, because
    // the selection starts with the press. A lower bound leaves the number of frames in a tap
    // open.
    EXPECT_GE(only("update-selected").size(), 4u);
    EXPECT_EQ(UISystem::current().events().selected(), &field);

    // Nothing here has a handler that changes the selection, so clearing it is up to the event
    // system.
    f.tap(f.screenPoint({0, 400}));  // empty space
    EXPECT_EQ(only("deselect"), std::vector<std::string>{"field:deselect"});
    EXPECT_EQ(UISystem::current().events().selected(), nullptr);
    // Counted after the deselection, so that three more frames without a new entry show that the
    // updates have stopped.
    const size_t updates = only("update-selected").size();
    f.steps(3);
    EXPECT_EQ(only("update-selected").size(), updates);
}

TEST_F(PointerEventTest, PressesOnTheUIAreReportedSoGameInputCanIgnoreThem) {
    Clicks clicks;
    button(f, "pause", {300, 580}, {96, 96}, clicks);
    f.step();
    EventSystem& events = UISystem::current().events();
    f.press(f.screenPoint({300, 580}));
    // Asked while the pointer is still down, as game code would do when it decides whether a press
    // belongs to it.
    EXPECT_TRUE(events.pressStartedOnUi());
    f.release(f.screenPoint({300, 580}));
    // The second press lands on empty canvas. It has to replace the answer of the first one, not
    // inherit it.
    f.press(f.screenPoint({0, 0}));
    EXPECT_FALSE(events.pressStartedOnUi());
    f.release(f.screenPoint({0, 0}));
}

TEST_F(PointerEventTest, ATapWithinOneFrameStillClicks) {
    Clicks clicks;
    button(f, "b", {0, 0}, {200, 200}, clicks);
    f.step();
    const glm::vec2 p = f.screenPoint({0, 0});
    // Move, press and release are all queued before a single step. By the end of that frame the
    // pointer is up again, so the click depends on handling the events themselves and not just the
    // final state of the button.
    f.engine.input().pointerMove(p);
    f.engine.input().pointerDown(p);
    f.engine.input().pointerUp(p);
    f.step();
    EXPECT_EQ(clicks.names, std::vector<std::string>{"b"});
}

}  // namespace
