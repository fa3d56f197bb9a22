/*
 * Drives input fields, toggles, a slider and a button through pointer, text and key input on a
 * headless engine, as a player would. A test builds its widgets on the canvas, lets a frame pass,
 * then acts at points given relative to the canvas centre. Input is handed over first and handled
 * by the frame stepped after it, so results are read once the helper returns. Listeners record
 * what the widgets report, and the tests compare those records, order included, with the state of
 * the widgets.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;
using namespace engine::ui;
using engine::test::UIFixture;

namespace {

// What the field's listeners record. A base before UIFixture, so that it outlives the engine:
// the engine's teardown disables the field, which ends an edit still open and calls the
// listeners once more.
struct FieldRecords {
    std::vector<std::string> changes, ended;
};

// One text field, 400 by 96, at the canvas centre, so a tap at (0, 0) focuses it. It starts
// unfocused and empty, with its listeners already recording.
struct FieldFixture : FieldRecords, UIFixture {
    // A limit of 0 leaves the length free.
    explicit FieldFixture(int limit) {
        GameObject& o = widget("field", {0, 0}, {400, 96});
        o.addComponent<ui::Image>();
        field = &o.addComponent<InputField>();
        GameObject& label = ui::createUIObject("text", &o);
        ui::rectOf(label).stretch({16, 0, 16, 0});
        field->textComponent = &label.addComponent<Text>();
        field->characterLimit = limit;
        // Both listeners hold `this`, so a fixture must stay where it was built.
        field->onValueChanged.addListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.addListener([this](const std::string& t) { ended.push_back(t); });
        step();
    }
    void type(const std::string& text) {
        engine.input().text(text);
        step();
    }
    void key(Key k) {
        engine.input().keyDown(k);
        step();
    }
    InputField* field = nullptr;
};

TEST(InputFieldTest, TypingRespectsTheCharacterLimitInCodePoints) {
    FieldFixture f(5);
    f.type("ab");  // not focused yet: ignored
    EXPECT_EQ(f.field->text(), "");
    f.tap(f.screenPoint({0, 0}));
    EXPECT_TRUE(f.field->isFocused());
    EXPECT_TRUE(textInputWanted());

    struct Step {
        const char* typed;
        const char* expected;
    } steps[] = {
        {"abc", "abc"},
        {"déf", "abcdé"},  // cut at the limit, the accented letter counted once
        {"x", "abcdé"},    // full
    };
    // The steps build on one another and cannot be reordered: "abc" leaves room for two, so of
    // "déf" the d and é go in and the f is dropped. The text is then five code points but six
    // bytes.
    for (const Step& s : steps) {
        f.type(s.typed);
        EXPECT_EQ(f.field->text(), s.expected) << s.typed;
    }
    EXPECT_EQ(f.field->textComponent->text(), "abcdé");
    f.key(Key::Backspace);  // removes the whole two-byte letter
    EXPECT_EQ(f.field->text(), "abcd");
    // No entry for "ab", typed before the focus, nor for "x", which changed nothing.
    EXPECT_EQ(f.changes, (std::vector<std::string>{"abc", "abcdé", "abcd"}));
}

TEST(InputFieldTest, EditingKeysMoveTheCaretAndEnterEndsTheEdit) {
    FieldFixture f(0);
    f.tap(f.screenPoint({0, 0}));
    f.type("hello");
    // From "hello" with the caret at 0: Delete gives "ello", Right puts the caret at 1, "E" gives
    // "eEllo", End and Left put it at 4, and Backspace takes the second l, leaving "eElo" with the
    // caret at 3.
    f.key(Key::Home);
    f.key(Key::Delete);
    f.key(Key::Right);
    f.type("E");
    f.key(Key::End);
    f.key(Key::Left);
    f.key(Key::Backspace);
    EXPECT_EQ(f.field->text(), "eElo");
    EXPECT_EQ(f.field->caretPosition(), 3u);
    f.type("\n\t");  // control characters never enter a one-line field
    EXPECT_EQ(f.field->text(), "eElo");
    // Enter as a key ends the edit, unlike the newline that came as text above.
    f.key(Key::Enter);
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_EQ(f.ended, std::vector<std::string>{"eElo"});
}

TEST(InputFieldTest, APressElsewhereEndsTheEditAndSetTextIsCut) {
    FieldFixture f(3);
    f.tap(f.screenPoint({0, 0}));
    f.type("ab");
    // The field reaches 48 above the centre, so 500 is well clear of it.
    f.tap(f.screenPoint({0, 500}));
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_EQ(f.ended, std::vector<std::string>{"ab"});
    f.field->setText("abcdef");
    EXPECT_EQ(f.field->text(), "abc");
}

TEST(InputFieldTest, ActivateFocusesLikeAPressAndTheInputAsksForTextWhileFocused) {
    FieldFixture f(0);
    EXPECT_FALSE(f.engine.input().textInputWanted());
    f.field->setText("ab");
    f.field->activate();
    EXPECT_TRUE(f.field->isFocused());
    EXPECT_EQ(f.field->caretPosition(), 2u);
    // The engine's input is asked after a frame has run, while the field reports its focus at
    // once.
    f.step();
    EXPECT_TRUE(f.engine.input().textInputWanted()) << "a window opens the keyboard";
    f.type("c");
    EXPECT_EQ(f.field->text(), "abc");
    f.key(Key::Enter);
    EXPECT_FALSE(f.engine.input().textInputWanted());

    f.field->setInteractable(false);
    f.field->activate();
    EXPECT_FALSE(f.field->isFocused());
    // Made interactable again, so that the next refusal can come from the inactive object alone.
    f.field->setInteractable(true);
    f.field->gameObject().setActive(false);
    f.field->activate();
    EXPECT_FALSE(f.field->isFocused()) << "a hidden field takes no focus";
}

TEST(InputFieldTest, AnEditOpenWhenTheEngineEndsIsEndedWithItsText) {
    // Declared outside the block because it is read after the engine is gone; the fixture's own
    // records go with the fixture.
    FieldRecords records;
    {
        FieldFixture f(0);
        f.field->onEndEdit.addListener(
            [&records](const std::string& t) { records.ended.push_back(t); });
        f.tap(f.screenPoint({0, 0}));
        f.type("kept");
        // Nothing has ended yet, so the entry found below comes from the teardown.
        EXPECT_TRUE(records.ended.empty());
    }
    EXPECT_EQ(records.ended, std::vector<std::string>{"kept"});
}

TEST(ToggleGroupTest, TogglesInAGroupAreExclusive) {
    UIFixture f;
    GameObject& groupObject = f.widget("group", {0, 0}, {600, 100});
    auto& group = groupObject.addComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        // Centres at -200, 0 and 200 with a width of 180 leave gaps of 20, so a tap at 200 hits
        // the last toggle.
        GameObject& o = f.widget("toggle", {-200.0f + 200 * i, 0}, {180, 96}, &groupObject);
        o.addComponent<ui::Image>();
        GameObject& mark = ui::createUIObject("mark", &o);
        auto& t = o.addComponent<Toggle>();
        t.graphic = &mark.addComponent<ui::Image>();
        t.setGroup(&group);
        t.onValueChanged.addListener(
            [&changes, i](bool on) { changes.push_back(fmt::format("{}{}", i, on ? '+' : '-')); });
        toggles.push_back(&t);
    }
    toggles[0]->setIsOn(true);
    f.step();
    // Drops what switching the first toggle on reported; the taps below are judged alone.
    changes.clear();

    auto states = [&] {
        std::string s;
        for (Toggle* t : toggles)
            s += t->isOn() ? '1' : '0';
        return s;
    };
    f.tap(f.screenPoint({200, 0}));
    EXPECT_EQ(states(), "001");
    // The toggle that loses its place reports before the one that takes it.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));
    f.tap(f.screenPoint({200, 0}));  // the only one on stays on
    EXPECT_EQ(states(), "001");
    EXPECT_EQ(toggles[2]->graphic->tint().a, 1.0f);
    EXPECT_EQ(toggles[0]->graphic->tint().a, 0.0f);

    group.allowSwitchOff = true;
    f.tap(f.screenPoint({200, 0}));
    EXPECT_EQ(states(), "000");
    EXPECT_FALSE(group.anyTogglesOn());
}

TEST(SliderTest, PressAndDragSetTheValueAndASwitchFlipsOnATap) {
    UIFixture f;
    GameObject& o = f.widget("slider", {0, 0}, {400, 60});
    o.addComponent<ui::Image>();
    auto& slider = o.addComponent<Slider>();
    GameObject& fill = ui::createUIObject("fill", &o);
    // The fill spans from the left edge to its right anchor, and with no size of its own its width
    // follows the value.
    ui::rectOf(fill).setAnchors({0, 0}, {0, 1});
    ui::rectOf(fill).setSizeDelta({0, 0});
    slider.fillRect = &ui::rectOf(fill);
    std::vector<float> values;
    slider.onValueChanged.addListener([&](float v) { values.push_back(v); });
    f.step();

    // The slider runs from -200 to 200, so 100 lies at 300 / 400 = 0.75.
    f.tap(f.screenPoint({100, 0}));  // three quarters along
    EXPECT_NEAR(slider.value(), 0.75f, 1e-3f);
    EXPECT_NEAR(ui::rectOf(fill).anchorMax().x, 0.75f, 1e-3f);
    f.drag(f.screenPoint({100, 0}), f.screenPoint({-300, 0}));
    EXPECT_FLOAT_EQ(slider.value(), 0.0f) << "clamped at the left end";

    // The settings panel's on/off switch.
    slider.wholeNumbers = true;
    // A tap now flips the value wherever it lands. Starting from the 0 left by the drag, the tap
    // on the left gives 1 and the one on the right 0, the reverse of what their positions would
    // set.
    slider.clickToggles = true;
    values.clear();
    f.tap(f.screenPoint({-150, 0}));
    f.tap(f.screenPoint({150, 0}));
    EXPECT_EQ(values, (std::vector<float>{1.0f, 0.0f}));
}

TEST(ButtonTest, ADisabledButtonIgnoresPressesAndAPressedOneShrinksThenSpringsBack) {
    UIFixture f;
    GameObject& o = f.widget("b", {0, 0}, {300, 96});
    auto& image = o.addComponent<ui::Image>();
    auto& b = o.addComponent<Button>();
    int clicks = 0;
    b.onClick.addListener([&] { ++clicks; });
    f.step();

    b.setInteractable(false);
    f.tap(f.screenPoint({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(image.tint(), b.colors.disabled);

    b.setInteractable(true);
    f.press(f.screenPoint({0, 0}));
    // The shrink is kept apart from the transform's scale, so it cannot disturb a scale set by the
    // game.
    EXPECT_FLOAT_EQ(ui::rectOf(o).visualScale(), 0.95f);
    EXPECT_FLOAT_EQ(ui::rectOf(o).transform().localScale().x, 1.0f) << "the game's scale is kept";
    f.release(f.screenPoint({0, 0}));
    EXPECT_EQ(clicks, 1);
    f.steps(8);  // 0.13 s
    EXPECT_FLOAT_EQ(ui::rectOf(o).visualScale(), 1.0f);

    // A press at the very edge still clicks although the button shrinks under the finger.
    f.tap(f.screenPoint({148, 46}));
    // Half the button is 150 by 48, but 142.5 by 45.6 at scale 0.95, so the release at (148, 46)
    // falls outside the shrunk shape and must count all the same.
    EXPECT_EQ(clicks, 2);
}

}  // namespace
