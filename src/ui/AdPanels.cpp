/*
 * Builds the simulated ads' panels once, hidden, and then shows, hides and refreshes them as the
 * ad service asks. The service calls in through the presenter interface, and button presses go
 * back to it; the listeners never hide a panel themselves. The count-down and the reward state
 * also belong to the service, and the video panel copies them on each update while it is visible.
 * The panels are held through weak pointers, so a call that finds its panel gone does nothing.
 */
#include "ui/AdPanels.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLoader.h"
#include "engine/ui/Text.h"
#include "ui/UIKit.h"

namespace quarzo {

namespace ui = engine::ui;
using engine::GameObject;

namespace {

// Above every screen of the game, dialogs included.
constexpr int kSortingOrder = 1000;
// The standard 320 x 50 banner on a 360-point-wide phone, in reference units.
constexpr glm::vec2 kBannerSize{640, 100};

// The small "Ad" tag that every ad carries.
void adBadge(GameObject& parent, glm::vec2 anchor, glm::vec2 position) {
    ui::Image& badge = UIKit::inset(parent, {72, 40}, UIKit::gold(), 12);
    ui::rectOf(badge.gameObject()).place(anchor, {72, 40}, position);
    ui::Text& t = UIKit::label(badge.gameObject(), "Ad", 26, UIKit::hex(0x1A1000), true);
    t.shadowOffset = {0, 0};
    ui::rectOf(t.gameObject()).stretch();
}

// Shared by both full-screen ads. The panel comes back active, and build hides it once its
// contents are in place.
GameObject& fullScreenPanel(GameObject& root, const char* name, glm::vec4 color) {
    GameObject& panel = ui::createUIObject(name, &root);
    ui::sizeToScreen(ui::rectOf(panel));
    panel.addComponent<ui::Image>().setColor(color);  // opaque: the game cannot be touched
    return panel;
}

// Both full-screen panels use this, so two buttons carry the same name; a search by name has to
// tell the visible one from the hidden one.
ui::Button& closeButton(GameObject& panel) {
    ui::Button& close = UIKit::iconButton(panel, "close", 96, UIKit::hex(0x000000, 0.55f));
    close.gameObject().setName(AdPanels::CLOSE_BUTTON);
    ui::rectOf(close.gameObject()).place({1, 1}, {96, 96}, {-56, -56});
    return close;
}

}  // namespace

// Finds existing panels by looking through the engine's root objects, so the canvas has to stay a
// root for repeated calls to return the same one.
AdPanels& AdPanels::ensure(engine::Engine& engine) {
    for (GameObject* root : engine.rootObjects())
        if (auto* panels = root->getComponent<AdPanels>())
            return *panels;
    ui::Canvas& canvas = ui::createCanvas("AdPanels", kSortingOrder);
    GameObject::dontDestroyOnLoad(canvas.gameObject());
    return canvas.gameObject().addComponent<AdPanels>();
}

void AdPanels::awake() {
    // Build comes first: once the presenter is set the service may ask for an ad, and without
    // panels that request would be lost.
    build();
    engine::AdService::of(engine()).setPresenter(this);
    attached_ = true;
}

void AdPanels::onDestroy() {
    auto& service = engine::AdService::of(engine());
    // Clears the presenter only if it is still this object, so a presenter set later by someone
    // else stays in place.
    if (attached_ && service.presenter() == this)
        service.setPresenter(nullptr);
}

void AdPanels::build() {
    GameObject& root = gameObject();

    // Banner: a dark strip of the machine's frame with a light border at the top edge, pressable
    // as a whole; a white strip outshone the night court under it.
    GameObject& banner = ui::createUIObject(BANNER, &root);
    // The top is only the starting place; showBanner sets the position again from its slot.
    ui::rectOf(banner).place({0.5f, 1.0f}, kBannerSize);
    banner.addComponent<ui::Image>().setColor(UIKit::hint());
    GameObject& strip = ui::createUIObject("AdBannerStrip", &banner);
    // The strip is 2 units smaller on every side, so the lighter parent shows around it as the
    // border.
    ui::rectOf(strip).stretch({2, 2, 2, 2});
    strip.addComponent<ui::Image>().setColor(UIKit::frame());
    adBadge(banner, {0, 0.5f}, {16, 0});
    ui::Image& ball = UIKit::icon(banner, "Sprites/icons/trophy", {64, 64}, UIKit::hex(0xFF8A1F));
    ui::rectOf(ball.gameObject()).place({0, 0.5f}, {64, 64}, {100, 0});
    ui::Text& pitch = UIKit::label(banner, "Quarzo Pro League - weekly prizes", 26, UIKit::title(),
                                   true, ui::Alignment::MiddleLeft);
    pitch.shadowOffset = {0, 0};
    // The text keeps clear of its neighbours: 180 is the trophy's offset 100 plus its width 64 and
    // a gap of 16, and 120 is the OPEN tag's offset 16 plus its width 96 and a gap of 8.
    ui::rectOf(pitch.gameObject()).stretch({180, 8, 120, 8});
    // The OPEN tag is only a picture with a label; the click belongs to the button on the whole
    // banner.
    ui::Image& open = UIKit::inset(banner, {96, 56}, UIKit::cyan(), 14);
    ui::rectOf(open.gameObject()).place({1, 0.5f}, {96, 56}, {-16, 0});
    ui::Text& openLabel = UIKit::label(open.gameObject(), "OPEN", 24, UIKit::hex(0x0B1026), true);
    openLabel.shadowOffset = {0, 0};
    ui::rectOf(openLabel.gameObject()).stretch();
    auto& bannerButton = banner.addComponent<ui::Button>();
    // A scale of 1 keeps the wide strip from changing size while it is pressed.
    bannerButton.pressedScale = 1.0f;
    bannerButton.onClick.addListener([this] { engine::AdService::of(engine()).clickBanner(); });
    // Stays hidden until the service calls showBanner.
    banner.setActive(false);
    banner_ = &banner;

    // Interstitial: one page of a sponsor, a learn-more button and the close button.
    GameObject& inter = fullScreenPanel(root, "AdInterstitial", UIKit::navy());
    adBadge(inter, {0, 1}, {56, -56});
    // Only tells the service that the ad is closed; the panel disappears when hideFullScreen is
    // called.
    closeButton(inter).onClick.addListener(
        [this] { engine::AdService::of(engine()).closeFullScreen(); });
    ui::Image& trophy = UIKit::icon(inter, "Sprites/icons/trophy", {260, 260}, UIKit::gold());
    ui::rectOf(trophy.gameObject()).place({0.5f, 0.5f}, {260, 260}, {0, 240});
    ui::Text& headline =
        UIKit::label(inter, "QUARZO PRO LEAGUE", UIKit::kTitleSize, UIKit::title(), true);
    ui::rectOf(headline.gameObject()).place({0.5f, 0.5f}, {640, 80}, {0, 40});
    ui::Text& body = UIKit::label(inter, "Weekly tournaments, bigger prizes.\nTap to learn more.",
                                  UIKit::kBodySize, UIKit::body());
    ui::rectOf(body.gameObject()).place({0.5f, 0.5f}, {620, 110}, {0, -60});
    ui::Button& learn = UIKit::button(inter, "Learn more", {420, UIKit::kTouchHeight});
    learn.gameObject().setName(LEARN_MORE_BUTTON);
    ui::rectOf(learn.gameObject()).place({0.5f, 0.5f}, {420, UIKit::kTouchHeight}, {0, -220});
    learn.onClick.addListener([this] { engine::AdService::of(engine()).clickFullScreen(); });
    ui::Text& note = UIKit::label(inter, "Simulated ad", UIKit::kHintSize, UIKit::hint());
    ui::rectOf(note.gameObject()).place({0.5f, 0}, {400, 40}, {0, 64});
    inter.setActive(false);
    interstitial_ = &inter;

    // Rewarded video: a count-down that has to run out before the reward is earned.
    GameObject& video = fullScreenPanel(root, "AdVideo", UIKit::hex(0x05070F));
    adBadge(video, {0, 1}, {56, -56});
    closeButton(video).onClick.addListener(
        [this] { engine::AdService::of(engine()).closeFullScreen(); });
    ui::Image& icon = UIKit::icon(video, "Sprites/icons/video", {160, 160}, UIKit::cyan());
    ui::rectOf(icon.gameObject()).place({0.5f, 0.5f}, {160, 160}, {0, 330});
    ui::Text& title =
        UIKit::label(video, "Rewarded video", UIKit::kTitleSize, UIKit::title(), true);
    ui::rectOf(title.gameObject()).place({0.5f, 0.5f}, {640, 80}, {0, 200});
    // The "5" is just a first text; refreshVideo replaces it with the seconds that are really
    // left.
    ui::Text& seconds = UIKit::label(video, "5", 160, UIKit::gold(), true);
    ui::rectOf(seconds.gameObject()).place({0.5f, 0.5f}, {400, 180}, {0, 40});
    videoSeconds_ = &seconds;
    ui::Image& track = UIKit::inset(video, {520, 28}, UIKit::hex(0x1B2147), 14);
    ui::rectOf(track.gameObject()).place({0.5f, 0.5f}, {520, 28}, {0, -90});
    GameObject& barObject = ui::createUIObject("Bar", &track.gameObject());
    // The insets leave a bar of 508 by 18 inside the 520 by 28 track.
    ui::rectOf(barObject).stretch({6, 5, 6, 5});
    auto& bar = barObject.addComponent<ui::Image>();
    // A filled image draws only the part given by its fill amount, so progress needs no resizing
    // of the bar.
    bar.type = ui::Image::Type::Filled;
    bar.fillMethod = ui::Image::FillMethod::Horizontal;
    bar.setColor(UIKit::gold());
    bar.raycastTarget = false;
    videoBar_ = &bar;
    ui::Text& status =
        UIKit::label(video, "Watch to the end to get your reward", UIKit::kBodySize, UIKit::body());
    ui::rectOf(status.gameObject()).place({0.5f, 0.5f}, {640, 60}, {0, -160});
    videoStatus_ = &status;
    ui::Button& collect = UIKit::button(video, "Collect", {360, UIKit::kTouchHeight});
    collect.gameObject().setName(COLLECT_BUTTON);
    ui::rectOf(collect.gameObject()).place({0.5f, 0.5f}, {360, UIKit::kTouchHeight}, {0, -290});
    // Makes the same call as the close button. The reward rests on the service's rewardEarned, not
    // on which of the two was pressed.
    collect.onClick.addListener([this] { engine::AdService::of(engine()).closeFullScreen(); });
    collectButton_ = &collect.gameObject();
    ui::Text& hint = UIKit::label(video, "Simulated ad - closing early gives no reward",
                                  UIKit::kHintSize, UIKit::hint());
    ui::rectOf(hint.gameObject()).place({0.5f, 0}, {640, 40}, {0, 64});
    video.setActive(false);
    video_ = &video;
}

// Can be called again while the banner is visible, to move it. Top anchors it to the upper edge,
// any other position to the lower one.
void AdPanels::showBanner(const engine::AdBannerSlot& slot) {
    if (GameObject* banner = banner_.get()) {
        ui::rectOf(*banner).place({0.5f, slot.position == engine::AdPosition::Top ? 1.0f : 0.0f},
                                  kBannerSize);
        banner->setActive(true);
    }
}

void AdPanels::hideBanner() {
    if (GameObject* banner = banner_.get())
        banner->setActive(false);
}

void AdPanels::showFullScreen(const engine::AdFullScreen& ad) {
    // Only the rewarded kind opens the video panel; any other kind gets the interstitial.
    const bool video = ad.kind == engine::AdFullScreen::Kind::Rewarded;
    if (GameObject* panel = (video ? video_ : interstitial_).get())
        panel->setActive(true);
    // Fills in the new ad's values at once, so the count or Collect button of an earlier video
    // does not linger until the next update.
    if (video)
        refreshVideo();
}

// The call does not say which ad was open, so both panels are hidden; hiding one that is already
// hidden changes nothing.
void AdPanels::hideFullScreen() {
    if (GameObject* panel = video_.get())
        panel->setActive(false);
    if (GameObject* panel = interstitial_.get())
        panel->setActive(false);
}

void AdPanels::update() {
    // The interstitial has nothing that changes over time, so only a visible video is refreshed.
    if (GameObject* video = video_.get(); video && video->activeSelf())
        refreshVideo();
}

// Copies the service's state into the widgets and keeps no timer here. Without a rewarded ad it
// returns early and leaves the widgets as they were.
void AdPanels::refreshVideo() {
    const engine::AdFullScreen* ad = engine::AdService::of(engine()).fullScreen();
    if (!ad || ad->kind != engine::AdFullScreen::Kind::Rewarded)
        return;
    const double left = ad->secondsLeft();
    // Rounding up keeps the last second visible: 4.2 seconds left shows "5" and 0.3 shows "1". An
    // earned reward shows "0" whatever time is left.
    if (auto* seconds = videoSeconds_.get())
        seconds->setText(ad->rewardEarned ? "0"
                                          : std::to_string(static_cast<int>(std::ceil(left))));
    // With 2 of 5 seconds left the bar is 1 - 2/5 = 0.6 full. A video of zero length counts as
    // full, which avoids a division by zero.
    if (auto* bar = videoBar_.get())
        bar->setFillAmount(ad->videoSeconds > 0 ? static_cast<float>(1.0 - left / ad->videoSeconds)
                                                : 1.0f);
    if (auto* status = videoStatus_.get()) {
        status->setText(ad->rewardEarned ? "Reward earned! Collect it now."
                                         : "Watch to the end to get your reward");
        status->setColor(ad->rewardEarned ? UIKit::good() : UIKit::body());
    }
    // Collect appears only with the reward, and is hidden again when the next video starts
    // unearned.
    if (GameObject* collect = collectButton_.get())
        collect->setActive(ad->rewardEarned);
}

}  // namespace quarzo
