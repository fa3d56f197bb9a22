/*
 * Fills in SDL events by hand, passes them to the translator and reads the result from the
 * engine's Input, so no window is opened. Each check follows the same order: handle the events,
 * run one frame, then query. Sizes, finger positions and wheel values are chosen so that the
 * conversion can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/SdlEventTranslator.h"

using namespace engine;

namespace {

// SDL_Event is a union whose type says which member is valid. Zeroing it first keeps unset fields
// from holding garbage; which = 0 stands for a real mouse, SDL_TOUCH_MOUSEID for one that SDL
// derives from touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Finger positions are fractions of the window from 0 to 1, unlike the mouse's window points.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

struct TranslatorFixture : testing::Test {
    Engine engine;
    Input& input = engine.input();
    // Declared after input, which it is built from.
    SdlEventTranslator events{input};
    // Moves the manual clock on by a sixtieth of a second and runs one engine frame. Queries about
    // "this frame" refer to the latest call.
    void frame() {
        engine.manualClock()->advance(1.0 / 60);
        engine.frame();
    }
};

// Window points map to drawable pixels with y flipped (origin at the bottom-left).
TEST_F(TranslatorFixture, MouseBecomesThePrimaryPointerInDrawablePixels) {
    events.setSizes({360, 640}, {720, 1280});  // a HiDPI window at half size
    events.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 0));
    frame();
    EXPECT_TRUE(input.pointerHeld());
    // The centre of the point is scaled by 2: x = (10 + 0.5) * 2 = 21, y = 1280 - (0 + 0.5) * 2 =
    // 1279. The release below gives 201 and 1280 - 1201 = 79 in the same way.
    EXPECT_EQ(input.pointerPosition(), glm::vec2(21, 1279));
    events.handle(mouseButton(SDL_MOUSEBUTTONUP, 100, 600));
    frame();
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(201, 79));
}

TEST_F(TranslatorFixture, TouchDrivesPointersAndItsMouseCopiesAreIgnored) {
    events.setSizes({720, 1280}, {720, 1280});
    EXPECT_EQ(events.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID)),
              SdlEventTranslator::Outcome::Ignored);
    events.handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    frame();
    EXPECT_TRUE(input.pointerHeld());
    // x = 0.5 * 720 and y = (1 - 0.25) * 1280 = 960; fractions get no half-point shift.
    EXPECT_EQ(input.pointerPosition(), glm::vec2(360, 960));
    events.handle(finger(SDL_FINGERDOWN, 78, 0.1f, 0.1f));  // a second finger is not primary
    events.handle(finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
    frame();
    EXPECT_EQ(input.pointerCount(), 2);
    EXPECT_EQ(input.pointerPosition(), glm::vec2(360, 640));
    events.handle(finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    frame();
    // Finger 78 is still down, hence the count of 1, but it doesn't take over as the primary
    // pointer.
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_EQ(input.pointerCount(), 1);
}

TEST_F(TranslatorFixture, LosingFocusReleasesHeldPointers) {
    events.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    events.handle(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No button-up or finger-up is sent. The focus event alone must let go of both, since a
    // release outside the window may never arrive.
    events.handle(focus);
    frame();
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_EQ(input.pointerCount(), 0);
}

TEST_F(TranslatorFixture, KeysAndTextReachTheInput) {
    struct KeyCase {
        SDL_Keycode sdl;
        Key key;
    };
    for (const KeyCase& c :
         {KeyCase{SDLK_ESCAPE, Key::Back}, KeyCase{SDLK_AC_BACK, Key::Back},
          KeyCase{SDLK_RETURN, Key::Enter}, KeyCase{SDLK_BACKSPACE, Key::Backspace}}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = c.sdl;
        // No key-up is sent, so Back, pressed by Escape and then by AC_BACK, must count as a fresh
        // press both times.
        events.handle(e);
        frame();
        EXPECT_TRUE(input.keyDownThisFrame(c.key)) << c.sdl;
    }
    for (const KeyCase& c : {KeyCase{SDLK_LEFT, Key::Left}, KeyCase{SDLK_RIGHT, Key::Right}}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = c.sdl;
        events.handle(e);
        frame();
        EXPECT_TRUE(input.keyDownThisFrame(c.key)) << c.sdl;
    }
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The accented letter takes two bytes in UTF-8, so this shows that text passes through byte
    // for byte.
    std::strcpy(text.text.text, "Zé");
    events.handle(text);
    frame();
    EXPECT_EQ(input.textThisFrame(), "Zé");
}

TEST_F(TranslatorFixture, TheWheelBecomesScrollNotchesWithFlippedWheelsTurnedBack) {
    struct WheelCase {
        float x, y;
        Uint32 direction;
        Uint32 which;
        glm::vec2 notches;
        SdlEventTranslator::Outcome outcome;
    };
    using Outcome = SdlEventTranslator::Outcome;
    for (const WheelCase& c : {
             WheelCase{0, -1, SDL_MOUSEWHEEL_NORMAL, 0, {0, -1}, Outcome::Handled},
             WheelCase{0, 0.25f, SDL_MOUSEWHEEL_NORMAL, 0, {0, 0.25f}, Outcome::Handled},
             WheelCase{1, -2, SDL_MOUSEWHEEL_FLIPPED, 0, {-1, 2}, Outcome::Handled},
             WheelCase{0, 1, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID, {0, 0}, Outcome::Ignored},
             WheelCase{0, 0, SDL_MOUSEWHEEL_NORMAL, 0, {0, 0}, Outcome::Ignored},
         }) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        // The whole-number fields are cut towards zero, so 0.25 becomes 0 there. That case can
        // only be handled through the precise fields.
        e.wheel.preciseX = c.x;
        e.wheel.preciseY = c.y;
        e.wheel.x = static_cast<Sint32>(c.x);
        e.wheel.y = static_cast<Sint32>(c.y);
        e.wheel.direction = c.direction;
        e.wheel.which = c.which;
        EXPECT_EQ(events.handle(e), c.outcome) << c.x << ", " << c.y;
        frame();
        // The ignored touch copy follows a scroll of (-1, 2), so its zero also shows that scroll
        // doesn't carry over into the next frame.
        EXPECT_EQ(input.scrollThisFrame(), c.notches) << c.x << ", " << c.y;
    }
}

}  // namespace
