#include "game/GhostFinger.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLoader.h"
#include "engine/ui/Text.h"
#include "game/SwipeLesson.h"
#include "sim/GameSession.h"
#include "sim/ZavBall.h"
#include "sim/ZavPlayerController.h"
#include "ui/UIKit.h"

namespace quarzo {

namespace ui = engine::ui;
using engine::GameObject;

namespace {

// The hand sprite is 160 x 224 px; the fingertip's pad sits at this fraction of it (y up).
constexpr glm::vec2 kHandSize{160, 224};
constexpr glm::vec2 kFingertip{0.44f, 0.92f};
constexpr float kHandAlpha = 0.85f;  // translucent: the ball shows through
constexpr float kPressedScale = 0.88f;
constexpr float kPressSize = 120;
constexpr float kTrailWidth = 14;
// A ball this slow is at rest, one fading out is on its way back to the rack.
constexpr float kRestingSpeed = 0.3f;
// The shortest path it shows, in canvas units (a ball resting high up on the floor).
constexpr float kShortestPath = 80;

// The loop, in seconds from its start: the finger comes in and presses; a ball off the middle
// is slid there first (it follows the finger slowly, so the finger waits for it); then the flick,
// the lift and a rest. Times after the press are counted from the end of the slide.
constexpr float kArrive = 0.3f;
constexpr float kPressed = 0.5f;
constexpr float kFlickSeconds = 0.35f;
constexpr float kLiftSeconds = 0.4f;
constexpr float kSlideSpeed = 400;      // canvas units a second
constexpr float kSlideCatchUp = 0.35f;  // the held ball closing its gap to the finger
constexpr float kSlideAtLeast = 12;     // a ball nearer the middle than this is not slid

float between(float t, float from, float to) {
    return std::clamp((t - from) / (to - from), 0.0f, 1.0f);
}

float easeInOut(float x) {
    return x * x * (3.0f - 2.0f * x);
}

float easeOutCubic(float x) {
    const float u = 1.0f - x;
    return 1.0f - u * u * u;
}

ui::Image& part(GameObject& parent, const char* name, const engine::Sprite& sprite,
                glm::vec4 color) {
    GameObject& object = ui::createUIObject(name, &parent);
    auto& image = object.addComponent<ui::Image>();
    image.sprite = sprite;
    image.setColor(color);
    image.raycastTarget = false;
    return image;
}

}  // namespace

GhostFinger& GhostFinger::addTo(GameObject& canvas) {
    GameObject& object = ui::createUIObject("GhostFinger", &canvas);
    ui::rectOf(object).stretch();
    auto& finger = object.addComponent<GhostFinger>();
    if (SwipeLesson::learned())
        object.setActive(false);
    return finger;
}

void GhostFinger::advise(ui::Text* line) {
    if (!line || SwipeLesson::learned())
        return;
    line->setText(SwipeLesson::kAdvice);
    ui::RectTransform& rect = ui::rectOf(line->gameObject());
    rect.setSizeDelta({rect.sizeDelta().x, 2.6f * line->fontSize});
}

void GhostFinger::awake() {
    learned_ = SwipeLesson::learned();
    ui::Image& trail = part(gameObject(), "GhostTrail",
                            ui::loadSprite("Sprites/ui/capsule", {16, 16, 16, 16}), UIKit::cyan());
    trail.type = ui::Image::Type::Sliced;
    trail.borderScale = 0.5f * kTrailWidth / 16.0f;
    trail_ = &trail;
    press_ = &part(gameObject(), "GhostPress", ui::loadSprite("Sprites/ui/ring"), UIKit::cyan());
    ui::rectOf(press_->gameObject()).place({0.5f, 0.5f}, {kPressSize, kPressSize});
    ui::Image& hand =
        part(gameObject(), "GhostHand", ui::loadSprite("Sprites/fx/finger"), glm::vec4(1.0f));
    ui::rectOf(hand.gameObject()).place({0.5f, 0.5f}, kHandSize);
    ui::rectOf(hand.gameObject()).setPivot(kFingertip);
    hand_ = &hand;
    draw();
}

void GhostFinger::onEnable() {
    throwToken_ = ZavBall::OnThrow.add([this] {
        sinceThrow_ = 0;
        wanted_ = false;
    });
    ballInToken_ = ZavBall::OnBallIn.add([this](int score) {
        if (score != 3 || learned_)
            return;
        learned_ = true;
        SwipeLesson::markLearned();
    });
}

void GhostFinger::onDisable() {
    ZavBall::OnThrow.remove(throwToken_);
    ZavBall::OnBallIn.remove(ballInToken_);
}

bool GhostFinger::ballInHandOrFlight() const {
    const GameSession* game = GameSession::instance;
    if (!game)
        return false;
    for (const auto& weak : game->balls) {
        const GameObject* ball = weak.get();
        if (!ball || !ball->activeInHierarchy())
            continue;
        const ZavBall* zav = ball->getComponent<ZavBall>();
        const engine::Rigidbody* body = ball->getComponent<engine::Rigidbody>();
        if ((zav && zav->isShooting) || (body && body->isKinematic()))
            return true;
    }
    return false;
}

bool GhostFinger::pickBall() {
    const GameSession* game = GameSession::instance;
    engine::Camera* camera = engine::Camera::main();
    ui::Canvas* canvas = ui::rectOf(gameObject()).canvas();
    const ZavPlayerController* input =
        game ? game->gameObject().getComponent<ZavPlayerController>() : nullptr;
    if (!game || !camera || !canvas || !input)
        return false;
    // Where a held ball sits under the middle of the screen: the best place to throw from.
    const glm::vec2 screen = camera->pixelSize();
    const glm::vec3 middle = camera->screenToWorldPoint({screen * 0.5f, input->depth});
    const glm::vec3 hold = camera->worldToScreenPoint({0, input->selectBallPosY, middle.z});
    GameObject* best = nullptr;
    glm::vec2 bestScreen{0.0f};
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& weak : game->balls) {
        GameObject* ball = weak.get();
        if (!ball || !ball->activeInHierarchy())
            continue;
        const ZavBall* zav = ball->getComponent<ZavBall>();
        const engine::Rigidbody* body = ball->getComponent<engine::Rigidbody>();
        if (!zav || zav->isShooting || zav->col.a < 1.0f || !body || body->isKinematic() ||
            glm::length(body->velocity()) > kRestingSpeed)
            continue;
        const glm::vec3 at = camera->worldToScreenPoint(ball->transform().position());
        const float distance = glm::length(glm::vec2(at) - glm::vec2(hold));
        if (at.z > 0 && distance < bestDistance) {
            best = ball;
            bestScreen = glm::vec2(at);
            bestDistance = distance;
        }
    }
    if (!best)
        return false;
    // The swipe input measures a swipe from the held ball's height on its depth plane, and
    // sends the ball sideways by the finger's distance from it: so a ball off the middle is slid
    // under the hoop first, at the height it was pressed, and flicked straight up from there.
    const glm::vec3 press = camera->screenToWorldPoint({bestScreen, input->depth});
    const glm::vec3 release =
        camera->worldToScreenPoint({0, input->selectBallPosY + kSwipeUnits, press.z});
    ball_ = best;
    from_ = canvas->screenToCanvas(bestScreen);
    mid_ = {canvas->screenToCanvas(glm::vec2(hold)).x, from_.y};
    const float slide = std::abs(mid_.x - from_.x);
    if (slide < kSlideAtLeast)
        mid_ = from_;
    slideSeconds_ = slide < kSlideAtLeast ? 0.0f : slide / kSlideSpeed + kSlideCatchUp;
    to_ = {mid_.x, canvas->screenToCanvas(glm::vec2(release)).y};
    to_.y = std::max(to_.y, from_.y + kShortestPath);
    return true;
}

float GhostFinger::loopSeconds() const {
    return kLoopSeconds + slideSeconds_;
}

bool GhostFinger::pressing() const {
    return presence_ > 0 && phase_ >= kPressed && phase_ < kPressed + slideSeconds_ + kFlickSeconds;
}

bool GhostFinger::wantsToShow() {
    const GameSession* game = GameSession::instance;
    return !learned_ && game && game->gameStatus == Status_Normal &&
           sinceThrow_ >= kReturnSeconds && !ballInHandOrFlight();
}

void GhostFinger::update() {
    const float dt = engine::time().unscaledDeltaTime;
    if (ballInHandOrFlight())
        sinceThrow_ = 0;
    else
        sinceThrow_ += dt;
    const bool wanted = wantsToShow();
    if (wanted && !wanted_ && presence_ <= 0 && !pickBall())
        return;  // nothing at rest to show it on yet
    if (wanted && !wanted_ && !announced_) {
        engine::log("GhostFinger.update: shows the swipe on the middle ball");
        announced_ = true;
    }
    wanted_ = wanted;
    presence_ =
        std::clamp(presence_ + (wanted_ ? dt / kFadeInSeconds : -dt / kFadeOutSeconds), 0.0f, 1.0f);
    if (presence_ <= 0) {
        phase_ = 0;  // it comes back from the start of the loop, on the ball of that moment
    } else if (wanted_ || phase_ > 0) {
        phase_ += dt;
        if (phase_ >= loopSeconds()) {
            phase_ -= loopSeconds();
            if (!pickBall())
                wanted_ = false;
        }
    }
    draw();
}

void GhostFinger::draw() {
    const float t = phase_;
    const float slid = kPressed + slideSeconds_;
    const float flicked = slid + kFlickSeconds;
    const float arrive = between(t, 0, kArrive);
    const float press = between(t, kArrive, kPressed);
    const float slide =
        slideSeconds_ > 0 ? easeInOut(between(t, kPressed, slid - kSlideCatchUp)) : 1.0f;
    const float flick = easeOutCubic(between(t, slid, flicked));
    const float lift = between(t, flicked, flicked + kLiftSeconds);
    tip_ = t < slid ? glm::mix(from_, mid_, slide) : glm::mix(mid_, to_, flick);
    tip_.y -= 40.0f * (1.0f - arrive);  // it comes in from below

    const float handAlpha = presence_ * kHandAlpha * arrive * (1.0f - lift);
    if (ui::Image* hand = hand_.get()) {
        hand->setAlpha(handAlpha);
        ui::RectTransform& rect = ui::rectOf(hand->gameObject());
        rect.setAnchoredPosition(tip_);
        rect.setVisualScale(1.0f - (1.0f - kPressedScale) * press + 0.1f * lift);
    }
    if (ui::Image* ring = press_.get()) {
        // A ripple where the finger presses, spreading and fading before the flick.
        const float spread = between(t, kArrive, kPressed + 0.35f);
        ring->setAlpha(presence_ * 0.9f * press * (1.0f - spread));
        ui::RectTransform& rect = ui::rectOf(ring->gameObject());
        rect.setAnchoredPosition(from_);
        rect.setVisualScale(0.6f + 0.7f * spread);
    }
    if (ui::Image* trail = trail_.get()) {
        // The flick's streak, from where it started to the fingertip.
        const float length = std::max(tip_.y - mid_.y, 0.0f);
        trail->setAlpha(presence_ * 0.45f * (t > slid ? 1.0f : 0.0f) * (1.0f - lift));
        ui::RectTransform& rect = ui::rectOf(trail->gameObject());
        rect.place({0.5f, 0.5f}, {kTrailWidth, std::max(length, kTrailWidth)}, mid_);
        rect.setPivot({0.5f, 0.0f});
        rect.setAnchoredPosition(mid_);
    }
}

}  // namespace quarzo
