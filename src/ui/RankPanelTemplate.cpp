/*
 * Builds the leaderboard's object tree in code and wires it to a RankPracticePanel on the root.
 * build lays out the fixed parts once and hands the panel pointers to the nodes it drives, while
 * row and levelTab go to it as factories to call when it needs another row or tab. Listeners
 * capture components by reference, which holds because button and component belong to the same
 * tree. Positions are offsets from the anchor given to place, with y growing upwards, so distances
 * below a top edge are negative.
 */
#include "ui/RankPanelTemplate.h"

#include <string>

#include "audio/UISounds.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/SpriteLoader.h"
#include "engine/ui/Text.h"
#include "ui/RankLevelTab.h"
#include "ui/RankPeriod.h"
#include "ui/RankPracticeItem.h"
#include "ui/RankPracticePanel.h"
#include "ui/UIKit.h"

namespace quarzo {

namespace ui = engine::ui;
using engine::GameObject;

namespace {

// The card leaves the banner strip (100 units) and the look's 48-unit edge free.
constexpr glm::vec2 kCardSize{624, 1100};
constexpr float kCardOffsetY = -40;
// 624 - 64 = 560, which is also the width of the list, inset by 32 on both sides of the card.
constexpr float kInner = kCardSize.x - 64;  // rows, tabs and the list inside the card's margin
constexpr float kLevelTabHeight = 92;
constexpr float kFirstLevelTabY = -170;  // from the card's top, the tab's centre
constexpr glm::vec2 kPeriodSize{176, 96};
// With tabs 176 wide this leaves gaps of 16, and three tabs span 2 * 192 + 176 = 560, exactly
// kInner.
constexpr float kPeriodSpacing = 192;
constexpr float kPeriodY = -390;
constexpr float kListTop = 464;  // the list's top edge below the card's top
// Six rows and a part of the seventh show: the cut row says the list goes on.
constexpr float kRowHeight = 88;
// A row and its gap take 96 units. The list is 1100 - 464 - 32 = 604 high, so six rows use 576 and
// 28 units of the seventh show. Changing the card, kListTop or the row sizes shifts that cut.
constexpr float kRowSpacing = 8;

// Turns the loading indicator's arc, once a second.
class Spin : public engine::Component {
  public:
    void update() override {
        // Unscaled time keeps the arc turning while game time is slowed or stopped. A quarter of a
        // second gives -90 degrees, and adding a turn back past -360 stops the angle growing
        // without end.
        angle_ -= 360.0f * engine().time().unscaledDeltaTime;
        if (angle_ < -360.0f)
            angle_ += 360.0f;
        transform().setLocalEulerAngles({0, 0, angle_});
    }

  private:
    float angle_ = 0;
};

// Adds a nine-slice image that ignores the pointer, so decoration never takes a press. A caller
// that uses the image as a button's plate has to turn raycastTarget back on, as periodTab and
// levelTab do.
ui::Image& sliced(GameObject& object, const engine::Sprite& sprite, glm::vec4 color,
                  float borderScale = 1.0f) {
    auto& image = object.addComponent<ui::Image>();
    image.sprite = sprite;
    image.type = ui::Image::Type::Sliced;
    image.borderScale = borderScale;
    image.setColor(color);
    image.raycastTarget = false;
    return image;
}

engine::Sprite levelTabPlate() {
    // Painted in its own colours, so the chosen tab's grey tint reads as pressed in.
    ui::RoundedRectStyle style;
    style.radius = 18;
    style.top = UIKit::hex(0x3A4596);
    style.bottom = UIKit::hex(0x28306C);
    style.outlineWidth = 2;
    style.outlineColor = UIKit::hex(0x5B68C4);
    style.height = kLevelTabHeight;
    style.pixelsPerUnit = 2;
    return ui::roundedRectSprite(style);
}

std::string periodName(int days) {
    return days == 1 ? "1 DAY" : std::to_string(days) + " DAYS";
}

GameObject& periodTab(GameObject& card, int days, float x) {
    GameObject& tab = ui::createUIObject(RankPeriod::OBJECT_PREFIX + std::to_string(days), &card);
    ui::rectOf(tab).place({0.5f, 1.0f}, kPeriodSize, {x, kPeriodY + kPeriodSize.y * 0.5f});
    // The pivot at the centre, so the chosen tab grows about its middle.
    ui::rectOf(tab).setPivot({0.5f, 0.5f});
    // place above measured to the tab's top edge, -390 + 48 = -342. With the pivot now at the
    // centre the position has to be given again as the centre's own, -390.
    ui::rectOf(tab).setAnchoredPosition({x, kPeriodY});
    auto& plate =
        sliced(tab, ui::loadSprite("Sprites/ui/button_secondary", {24, 0, 24, 0}), glm::vec4(1.0f));
    plate.raycastTarget = true;
    auto& button = tab.addComponent<ui::Button>();
    button.targetGraphic = &plate;
    ui::Text& label = UIKit::label(tab, periodName(days), 30, UIKit::cyan(), true);
    ui::rectOf(label.gameObject()).stretch({8, 0, 8, 0});
    label.shadowOffset = {0, 0};
    auto& period = tab.addComponent<RankPeriod>();
    period.daysRange = days;
    period.text = &label;
    // Needs daysRange and text set first. It gives the label its faded or full look before any
    // choice has been broadcast.
    period.Refresh();
    button.onClick.addListener([&period] { period.Touch(); });
    return tab;
}

// A state shown over the list: an icon, a title and a line of text.
GameObject& listNote(GameObject& list, const char* name, const std::string& iconPath,
                     glm::vec4 iconColor, const std::string& title, const std::string& body,
                     float height) {
    // The box hangs on the list, not in the scrolled content, so it neither moves with the rows
    // nor is clipped by the viewport's mask.
    ui::Image& box = UIKit::inset(list, {460, height}, UIKit::hex(0x0B1026, 0.92f), 24);
    box.gameObject().setName(name);
    ui::rectOf(box.gameObject()).place({0.5f, 0.5f}, {460, height}, {0, 40});
    box.raycastTarget = true;  // the rows under it are not pressed through it
    GameObject& note = box.gameObject();
    ui::Image& glyph = UIKit::icon(note, iconPath, {88, 88}, iconColor);
    ui::rectOf(glyph.gameObject()).place({0.5f, 1.0f}, {88, 88}, {0, -28});
    ui::Text& heading = UIKit::label(note, title, 40, UIKit::title(), true);
    ui::rectOf(heading.gameObject()).place({0.5f, 1.0f}, {420, 52}, {0, -128});
    ui::Text& line = UIKit::label(note, body, UIKit::kHintSize, UIKit::body());
    ui::rectOf(line.gameObject()).place({0.5f, 1.0f}, {420, 40}, {0, -184});
    return note;
}

GameObject& loadingIndicator(GameObject& list) {
    ui::Image& pill = UIKit::inset(list, {300, 96}, UIKit::hex(0x0B1026, 0.92f), 48);
    pill.gameObject().setName("RankLoading");
    ui::rectOf(pill.gameObject()).place({0.5f, 0.5f}, {300, 96}, {0, 40});
    GameObject& arcObject = ui::createUIObject("Arc", &pill.gameObject());
    ui::rectOf(arcObject).place({0, 0.5f}, {56, 56}, {28, 0});
    ui::rectOf(arcObject).setPivot({0.5f, 0.5f});
    // The arc's left edge was at 28, so its centre is at 28 + 56 / 2 = 56. Without the centred
    // pivot, Spin would swing the arc around its left edge.
    ui::rectOf(arcObject).setAnchoredPosition({56, 0});
    auto& arc = arcObject.addComponent<ui::Image>();
    arc.sprite = ui::loadSprite("Sprites/ui/ring");
    arc.type = ui::Image::Type::Filled;
    arc.fillMethod = ui::Image::FillMethod::Radial360;
    arc.fillAmount = 0.3f;
    arc.setColor(UIKit::cyan());
    arc.raycastTarget = false;
    arcObject.addComponent<Spin>();
    ui::Text& label = UIKit::label(pill.gameObject(), "Loading...", 30, UIKit::body(), true,
                                   ui::Alignment::MiddleLeft);
    ui::rectOf(label.gameObject()).place({0, 0.5f}, {190, 56}, {100, 0});
    label.shadowOffset = {0, 0};
    return pill.gameObject();
}

}  // namespace

GameObject& RankPanelTemplate::row(GameObject* parent) {
    GameObject& row = ui::createUIObject("RankPracticeItem", parent);
    ui::rectOf(row).setSizeDelta({kInner, kRowHeight});
    auto& item = row.addComponent<RankPracticeItem>();
    // The row's own strip: one object fewer in each of up to a hundred rows.
    sliced(row, ui::loadSprite("Sprites/ui/button", {24, 24, 24, 24}), UIKit::panelInset());

    // The player's own row: a cyan frame with a faint glow.
    GameObject& highlight = ui::createUIObject("Own", &row);
    // Negative insets push the frame 6 units outside the row, which still fits in the 8-unit gap
    // between rows.
    ui::rectOf(highlight).stretch({-6, -6, -6, -6});
    item.bg = &sliced(highlight, ui::loadSprite("Sprites/ui/frame_glow", {40, 40, 40, 40}),
                      UIKit::cyan(), 0.6f);
    highlight.setActive(false);

    ui::Text& place = UIKit::label(row, "", 34, UIKit::title(), true);
    ui::rectOf(place.gameObject()).place({0, 0.5f}, {68, 60}, {14, 0});
    place.bestFit = true;
    place.wrap = false;
    place.minFontSize = 20;
    item.rankText = &place;
    ui::Image& medal = UIKit::icon(row, "Sprites/medal_1", {64, 64});
    // The medal (16 to 80) lies over the place number (14 to 82), as both use the same slot.
    ui::rectOf(medal.gameObject()).place({0, 0.5f}, {64, 64}, {16, 0});
    item.crownIcon = &medal;

    ui::Image& avatar = UIKit::icon(row, "Sprites/avatars/1", {68, 68});
    ui::rectOf(avatar.gameObject()).place({0, 0.5f}, {68, 68}, {98, 0});
    item.avatarIcon = &avatar;

    ui::Text& name = UIKit::label(row, "", 30, UIKit::title(), true, ui::Alignment::MiddleLeft);
    ui::rectOf(name.gameObject()).place({0, 0.5f}, {230, 38}, {184, 15});
    // With wrapping off, a long name shrinks on one line, down to size 18, instead of running into
    // the time below it.
    name.bestFit = true;
    name.wrap = false;
    name.minFontSize = 18;
    name.shadowOffset = {0, 0};
    item.nameText = &name;
    ui::Text& ago =
        UIKit::label(row, "", UIKit::kHintSize, UIKit::hint(), false, ui::Alignment::MiddleLeft);
    // Around the row's middle the name covers -4 to 34 and this line -33 to -5, so the two just
    // miss each other.
    ui::rectOf(ago.gameObject()).place({0, 0.5f}, {230, 28}, {184, -19});
    item.timeText = &ago;

    ui::Text& score = UIKit::label(row, "", 40, UIKit::gold(), true, ui::Alignment::MiddleRight);
    ui::rectOf(score.gameObject()).place({1, 0.5f}, {130, 60}, {-24, 0});
    score.bestFit = true;
    score.wrap = false;
    score.minFontSize = 20;
    score.shadowOffset = {0, 0};
    item.scoreText = &score;
    return row;
}

// The tab comes without a level: its bare prefix name, icon and empty title stay until
// RankLevelTab::InitLevel fills them in.
GameObject& RankPanelTemplate::levelTab(GameObject* parent) {
    GameObject& tab = ui::createUIObject(RankLevelTab::OBJECT_PREFIX, parent);
    ui::rectOf(tab).place({0.5f, 1.0f}, {kInner, kLevelTabHeight});
    auto& level = tab.addComponent<RankLevelTab>();
    auto& plate = sliced(tab, levelTabPlate(), glm::vec4(1.0f), 0.5f);
    plate.raycastTarget = true;
    level.button = &plate;
    auto& button = tab.addComponent<ui::Button>();
    button.targetGraphic = &plate;

    GameObject& mark = ui::createUIObject("Chosen", &tab);
    ui::rectOf(mark).stretch({-8, -8, -8, -8});
    sliced(mark, ui::loadSprite("Sprites/ui/frame_glow", {40, 40, 40, 40}), UIKit::cyan(), 0.6f);
    // Hidden until a broadcast choice matches this tab, when NotifyRankLevelChoose shows it.
    mark.setActive(false);
    level.mark = &mark;

    ui::Image& icon = UIKit::icon(tab, "Sprites/ui/9901", {68, 68});
    ui::rectOf(icon.gameObject()).place({0, 0.5f}, {68, 68}, {24, 0});
    level.icon = &icon;
    ui::Text& title = UIKit::label(tab, "", 36, UIKit::title(), true, ui::Alignment::MiddleLeft);
    ui::rectOf(title.gameObject()).place({0, 0.5f}, {380, 56}, {116, 0});
    level.title = &title;
    button.onClick.addListener([&level] { level.Choose(); });
    return tab;
}

GameObject& RankPanelTemplate::build(GameObject& parent) {
    GameObject& root = ui::createUIObject("RankLayer", &parent);
    ui::sizeToScreen(ui::rectOf(root));
    UIKit::scrim(root);
    GameObject& card = UIKit::panel(root, kCardSize);
    card.setName("Card");
    ui::rectOf(card).setAnchoredPosition({0, kCardOffsetY});
    auto& panel = root.addComponent<RankPracticePanel>();

    ui::Image& trophy = UIKit::icon(card, "Sprites/icons/trophy", {60, 60}, UIKit::gold());
    ui::rectOf(trophy.gameObject()).place({0.5f, 1.0f}, {60, 60}, {-150, -38});
    ui::Text& title = UIKit::label(card, "RANKING", UIKit::kTitleSize, UIKit::title(), true);
    ui::rectOf(title.gameObject()).place({0.5f, 1.0f}, {300, 72}, {30, -32});
    ui::Button& close = UIKit::iconButton(card, "close", UIKit::kTouchHeight);
    close.gameObject().setName(CLOSE_BUTTON);
    ui::rectOf(close.gameObject()).place({1, 1}, glm::vec2(UIKit::kTouchHeight), {-20, -20});
    close.onClick.addListener([&panel] { panel.Close(); });

    // The level tabs hang from this node's top centre, one under the other.
    GameObject& levels = ui::createUIObject("Levels", &card);
    ui::rectOf(levels).place({0.5f, 1.0f}, {kInner, kLevelTabHeight},
                             {0, kFirstLevelTabY + kLevelTabHeight * 0.5f});
    panel.levelsNode = &levels;
    // Captures nothing, so the panel can go on calling it after build has returned.
    panel.tabTemplate = [](GameObject* p) -> GameObject& { return levelTab(p); };

    // Subtracting 1 centres the middle tab, giving x = -192, 0 and 192. This suits exactly three
    // periods.
    for (std::size_t i = 0; i < std::size(PERIODS); ++i)
        periodTab(card, PERIODS[i], (static_cast<float>(i) - 1.0f) * kPeriodSpacing);

    GameObject& list = ui::createUIObject("List", &card);
    ui::rectOf(list).stretch({32, 32, 32, kListTop});
    GameObject& view = ui::createUIObject("Viewport", &list);
    ui::rectOf(view).stretch();
    view.addComponent<ui::RectMask>();
    // Fully transparent, this gives the viewport a graphic of its own for the pointer to hit, as
    // the row strips ignore it.
    view.addComponent<ui::Image>().setColor({0, 0, 0, 0});
    GameObject& content = ui::createUIObject("Content", &view);
    // Anchored across the viewport's top with a top pivot, the content follows its width and grows
    // downwards as fitHeight adds up the rows.
    ui::rectOf(content).setAnchors({0, 1}, {1, 1});
    ui::rectOf(content).setPivot({0.5f, 1});
    ui::rectOf(content).setSizeDelta({0, 0});
    auto& column = content.addComponent<ui::LinearLayoutGroup>();
    column.vertical = true;
    column.spacing = kRowSpacing;
    column.stretchAcross = true;
    column.fitHeight = true;
    auto& scroll = view.addComponent<ui::ScrollRect>();
    scroll.horizontal = false;
    scroll.content = &ui::rectOf(content);
    // One wheel step moves (88 + 8) * 1.5 = 144 units, a row and a half.
    scroll.wheelStep = (kRowHeight + kRowSpacing) * 1.5f;
    panel.content = &content;
    panel.scrollView = &scroll;
    panel.itemPre = [](GameObject* p) -> GameObject& { return row(p); };

    GameObject& loading = loadingIndicator(list);
    loading.setActive(false);
    panel.loadingNode = &loading;

    GameObject& empty = listNote(list, "RankEmpty", "Sprites/icons/trophy", UIKit::hint(),
                                 "No scores yet", "Be the first: play a game!", 260);
    empty.setActive(false);
    panel.emptyNode = &empty;

    GameObject& fail = listNote(list, "RankNoConnection", "Sprites/icons/close", UIKit::warning(),
                                "No connection", "Scores could not be loaded.", 380);
    ui::Button& retry = UIKit::button(fail, "RETRY", {280, UIKit::kTouchHeight});
    retry.gameObject().setName(RETRY_BUTTON);
    ui::rectOf(retry.gameObject()).place({0.5f, 0.0f}, {280, UIKit::kTouchHeight}, {0, 32});
    // Retrying goes through the panel's own RequestForLevel, so the button holds no level or
    // period itself.
    retry.onClick.addListener([&panel] {
        sounds::button();
        panel.RequestForLevel();
    });
    fail.setActive(false);
    panel.failNode = &fail;

    root.setActive(false);
    return root;
}

}  // namespace quarzo
