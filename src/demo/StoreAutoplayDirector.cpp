/*
 * Walks through one purchase in the ball store as a state machine, handling at most one step per
 * frame. The finger moves first, and while it is busy no step is looked at; enter() switches steps
 * and restarts the clock that the waits read. What the screens show (price, dialog text, in-use
 * mark, menu balance) is collected on the way and compared at the end with the stored data.
 * Success and failure both end in the Done step, and a failure also leaves a reason.
 */
#include "demo/StoreAutoplayDirector.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "ads/AdController.h"
#include "config/ZavGameConfig.h"
#include "data/DBController.h"
#include "data/DataBooking.h"
#include "data/DataDress.h"
#include "data/DataPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/AdService.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "scenes/StoreTemplates.h"
#include "ui/AdPanels.h"
#include "ui/BallGridItem.h"
#include "ui/CoinNode.h"
#include "ui/MessageDialog.h"
#include "ui/PageView.h"
#include "ui/PanelConfirm.h"
#include "ui/StoreLayerManager.h"
#include "ui/StorePageManager.h"

namespace quarzo {

namespace {

// Time for a screen or panel to settle before its buttons are pressed.
constexpr double kSettle = 0.8;
// How long to wait for the rewarded video to load, and for it to open after the press.
constexpr double kAdLoadWait = 15;
constexpr double kVideoOpenWait = 1.5;
// The reward is granted 0.1 s after the close.
constexpr double kGrantWait = 0.5;
// A swipe of this share of the view's width turns one page (the snap takes the nearest).
constexpr float kSwipeShare = 0.3f;
constexpr int kSwipeFrames = 12;
// In units of the scroll view's normalized position, so within 0.2 % of the full range counts as
// at rest.
constexpr float kSettledPosition = 0.002f;
// How long the refusal stays on screen before the run ends (a look at it).
constexpr double kRefusalLook = 1.0;

// Indexed by the numeric value of Step, so the order here has to follow the enum; a new step needs
// its name at the same place.
const char* const kStepNames[] = {"menu",   "store",  "gift",    "gift video", "gift message",
                                  "choose", "turn",   "select",  "buy",        "confirm",
                                  "use",    "return", "uploads", "done",       "not affordable"};

// Searches depth first and returns the first match in child order, or null. The root's own name is
// not tested.
engine::GameObject* child(engine::GameObject& root, std::string_view name) {
    for (engine::GameObject* c : root.children()) {
        if (c->name() == name)
            return c;
        if (engine::GameObject* found = child(*c, name))
            return found;
    }
    return nullptr;
}

bool shown(engine::ui::Image* image) {
    return image && image->gameObject().activeInHierarchy();
}

// Reads leading digits and gives 0 when the text does not start with a number, so an unreadable
// price turns into 0 rather than an error.
int parsedInt(const std::string& text) {
    return std::atoi(text.c_str());
}

}  // namespace

// Without a purchase both bought and price print as null, whatever price holds; the other figures
// are printed as they are.
std::string StoreAutoplayResult::toJson() const {
    return fmt::format(
        "{{\"mode\":\"store\",\"bought\":{},\"price\":{},\"gift\":{},\"balance\":{},"
        "\"ball_using\":{}}}",
        bought ? std::to_string(*bought) : "null", bought ? std::to_string(price) : "null", gift,
        balance, ballUsing);
}

void StoreAutoplayDirector::awake() {
    engine::GameObject::dontDestroyOnLoad(gameObject());
    finger_.emplace(engine());
}

// Entering the current step again restarts its clock without another log line.
void StoreAutoplayDirector::enter(Step step) {
    if (step != step_)
        engine::logf("Autoplay store: {} at frame {}", kStepNames[static_cast<int>(step)],
                     engine().time().frameCount);
    step_ = step;
    stepStart_ = engine().time().unscaledTime;
}

double StoreAutoplayDirector::inStep() const {
    return engine().time().unscaledTime - stepStart_;
}

const char* StoreAutoplayDirector::stepName() const {
    return kStepNames[static_cast<int>(step_)];
}

// Going to Done is what stops the caller's loop; the reason is what tells this end from a
// successful one. Figures to be reported must be filled in before the call.
void StoreAutoplayDirector::fail(const std::string& reason) {
    failure_ = reason;
    enter(Step::Done);
}

bool StoreAutoplayDirector::anyMessageShown() const {
    return engine::GameObject::find("MessageDialog") != nullptr;
}

// Looked up afresh by id instead of keeping a pointer, because the cells belong to the store and
// can go away with it. Null when there is no page manager.
BallGridItem* StoreAutoplayDirector::target() const {
    return StorePageManager::s_instance ? StorePageManager::s_instance->cell(targetId_) : nullptr;
}

// Swipes the pages towards `page` once the view rests; true when it shows that page at rest.
bool StoreAutoplayDirector::turnTowards(int page) {
    // A missing manager, view or scroll rect just means not there yet: the caller tries again on a
    // later frame.
    StorePageManager* manager = StorePageManager::s_instance;
    PageView* view = manager ? manager->pageView.get() : nullptr;
    engine::ui::ScrollRect* scroll = view ? view->rect.get() : nullptr;
    if (!scroll)
        return false;
    // Swiping while the view still glides would start from a position between pages, so the index
    // is only trusted once the drag is over and the snap has arrived.
    const bool resting = !view->isDrag && std::abs(scroll->horizontalNormalizedPosition() -
                                                   view->targethorizontal) < kSettledPosition;
    if (!resting)
        return false;
    if (view->currentPageIndex == page)
        return true;
    // Opposite corners give the centre and the width. For a view 1000 wide the reach is 300, so a
    // swipe to the next page runs from 300 right of the centre to 300 left of it. Only one page is
    // turned per swipe; a target further away is reached by later calls, each waiting for rest.
    const auto& c = engine::ui::rectOf(view->gameObject()).worldCorners();
    const glm::vec2 centre = (c[0] + c[2]) * 0.5f;
    const glm::vec2 reach{(c[2].x - c[0].x) * kSwipeShare, 0.0f};
    // Dragging the content to the left shows the next page.
    const float direction = page > view->currentPageIndex ? 1.0f : -1.0f;
    finger_->swipe(centre + reach * direction, centre - reach * direction, kSwipeFrames);
    return false;
}

void StoreAutoplayDirector::update() {
    // Must run before the busy check, since this is what carries a started tap or swipe to its
    // end; otherwise the finger would stay busy and no step would advance.
    finger_->update();
    if (finger_->busy())
        return;
    const DataPlayer& player = DataPlayer::getInstance();
    const std::string scene = engine().scenes().activeSceneName();
    StorePageManager* pages = StorePageManager::s_instance;
    // May be null, before a skin is chosen or once the store is gone, so the steps that use it
    // test it first.
    BallGridItem* cell = target();

    switch (step_) {
        case Step::Menu:
            // The step moves on only when the tap was accepted; otherwise the press is tried again
            // on the next frame.
            if (scene == "StartScene" && inStep() > kSettle && finger_->tap("BallsButton"))
                enter(Step::Store);
            return;
        case Step::Store:
            if (scene == "BallScene" && pages && !pages->ballList.empty() && inStep() > kSettle)
                enter(Step::Gift);
            return;
        case Step::Gift: {
            AdController* ads = AdController::instance;
            // Once the wait for a loaded video is over, the button is pressed anyway, and the run
            // goes on even if no gift comes of it.
            if ((!ads || !ads->isRewardedAdLoaded()) && inStep() < kAdLoadWait)
                return;
            // Taken right before the press, and again on a retry, so the difference later holds
            // only what came in after it.
            balanceBeforeGift_ = player.getNumCoin();
            if (finger_->tap("GiftButton"))
                enter(Step::GiftVideo);
            return;
        }
        case Step::GiftVideo: {
            const engine::AdFullScreen* ad = engine::AdService::of(engine()).fullScreen();
            if (ad && ad->kind == engine::AdFullScreen::Kind::Rewarded) {
                videoSeen_ = true;
                if (ad->rewardEarned)
                    finger_->tap(AdPanels::COLLECT_BUTTON);
                stepStart_ = engine().time().unscaledTime;  // the waits count from the close
                return;
            }
            // While the video is up its branch keeps restarting the clock, so after it was seen
            // this waits 0.5 s from the close for the reward to arrive. If it was never seen, the
            // clock still runs from the press and 1.5 s are allowed for it to open.
            if (inStep() < (videoSeen_ ? kGrantWait : kVideoOpenWait))
                return;
            // A balance going from 20 to 200 gives a gift of 180; with no video or no reward it is
            // 0, which is not a failure.
            result_.gift = player.getNumCoin() - balanceBeforeGift_;
            enter(Step::GiftMessage);
            return;
        }
        case Step::GiftMessage:
            // "Received 180 Coins" closes itself; "ad not available" waits for its button.
            if (anyMessageShown()) {
                // The clock is not restarted here, so the tap is repeated for as long as a dialog
                // stays open after the first 0.8 s.
                if (inStep() > kSettle)
                    finger_->tap("ButtonClose");
                return;
            }
            enter(Step::Choose);
            return;
        case Step::Choose: {
            if (!pages)
                return fail("the store went away before a skin was chosen");
            // One pass finds two candidates among the skins not owned: the cheapest of all and the
            // cheapest within the balance. With 250 coins and prices 300, 200 and 100 both are the
            // one at 100; with 50 coins only the first exists. Equal prices keep the earlier cell.
            const long long coins = player.getNumCoin();
            BallGridItem* affordable = nullptr;
            BallGridItem* cheapest = nullptr;
            for (const auto& object : pages->ballList) {
                BallGridItem* item = object ? object->getComponent<BallGridItem>() : nullptr;
                if (!item || item->isOwned())
                    continue;
                const int price = item->itemData.price;
                if (!cheapest || price < cheapest->itemData.price)
                    cheapest = item;
                if (price <= coins && (!affordable || price < affordable->itemData.price))
                    affordable = item;
            }
            if (!cheapest) {
                reported_ = true;
                result_.balance = coins;
                result_.ballUsing = ZavGameConfig::GetInUsingBall();
                return fail("every skin is owned already: nothing left to buy");
            }
            // With nothing affordable the run still goes on to press the cheapest skin's buy
            // button, to see that the store refuses it. confirmPurchase reads this flag to know
            // which answer to expect.
            refusing_ = affordable == nullptr;
            targetId_ = (affordable ? affordable : cheapest)->GetId();
            enter(Step::Turn);
            return;
        }
        case Step::Turn: {
            if (!pages || !cell)
                return fail("the store went away while turning its pages");
            // The cell's place in the list gives its page by integer division: if a page held six
            // cells, index 8 would be on page 1, counted from 0.
            int index = 0;
            while (index < static_cast<int>(pages->ballList.size()) &&
                   pages->ballList[static_cast<size_t>(index)].get() != &cell->gameObject())
                ++index;
            if (turnTowards(index / StorePageManager::kCellsPerPage))
                enter(Step::Select);
            return;
        }
        case Step::Select:
            if (!cell)
                return fail("the chosen cell went away");
            // The picture is tapped until the cell reports itself selected or the settle time has
            // passed. After that, or when there is no picture, the check below decides.
            if (engine::GameObject* picture = child(cell->gameObject(), "BallImage");
                picture && !cell->isSelected() && inStep() < kSettle) {
                finger_->tap(*picture);
                return;
            }
            // Both sides have to agree: the cell's own flag and the ball the layer manager
            // previews.
            if (!cell->isSelected() || !StoreLayerManager::s_instance ||
                StoreLayerManager::s_instance->previewBall() != targetId_)
                return fail(fmt::format("tapping ball {} did not select it", targetId_));
            // Read from the label, not from the item's data, so that what the player sees is what
            // the dialog text and the ledger are later held against.
            shownPrice_ = cell->coinText ? parsedInt(cell->coinText->text()) : 0;
            enter(Step::Buy);
            return;
        case Step::Buy:
            if (!cell)
                return fail("the chosen cell went away");
            // Searched under the chosen cell so that another cell's button is not pressed. This
            // step has no timeout of its own; a button that cannot be pressed is caught by the
            // time limit of the whole run.
            if (engine::GameObject* buy = child(cell->gameObject(), StoreTemplates::BUY_BUTTON);
                buy && finger_->tap(*buy))
                enter(Step::Confirm);
            return;
        case Step::Confirm:
            confirmPurchase(cell);
            return;
        case Step::Use:
            if (!cell)
                return fail("the bought cell went away");
            // Success is tested before the timeout, so a change that arrives late still counts.
            // The saved preference and the cell's flag must both name the ball. The in-use mark
            // has to be read now, because the next step leaves the store scene.
            if (ZavGameConfig::GetInUsingBall() == targetId_ && cell->isInUsing) {
                readScreenBeforeLeaving();
                enter(Step::Return);
                return;
            }
            if (inStep() > kSettle)
                return fail(fmt::format("the use control did not put ball {} in use", targetId_));
            // Taps fall between 0.2 s and 0.8 s after the step began, and only while the control
            // is active.
            if (engine::GameObject* use = child(cell->gameObject(), StoreTemplates::USE_BUTTON);
                use && use->activeInHierarchy() && inStep() > 0.2)
                finger_->tap(*use);
            return;
        case Step::Return:
            // Tapped again until the scene changes; the menu then has to be active before the run
            // can go on.
            if (scene == "BallScene" && inStep() > 0.2) {
                finger_->tap("ReturnButton");
                return;
            }
            if (scene != "StartScene" || inStep() < kSettle)
                return;
            if (waitForUploads)
                return enter(Step::Uploads);
            finish();
            return;
        case Step::Uploads:
            // Waits for a signed-in player and for the ledger to have no entry left to upload.
            // Without either the run ends by the caller's time limit.
            if (player.Uid() == 0 || DataBooking::getInstance().QueryOneForUpload())
                return;
            finish();
            return;
        case Step::NotAffordable:
            if (inStep() < kRefusalLook)
                return;
            // The refusal is the expected end here, but it still counts as a failed run: the
            // figures are filled in with no bought ball, then the reason is set.
            result_.bought.reset();
            reported_ = true;
            result_.balance = player.getNumCoin();
            result_.ballUsing = ZavGameConfig::GetInUsingBall();
            fail(fmt::format("nothing affordable: {} coins, the cheapest skin costs {}",
                             result_.balance, shownPrice_));
            return;
        case Step::Done:
            return;
    }
}

// Called on successive frames during the Confirm step, it looks at what the buy press has brought
// up and either moves on, fails, or returns to look again on the next frame.
void StoreAutoplayDirector::confirmPurchase(BallGridItem* cell) {
    if (!cell)
        return fail("the chosen cell went away");
    engine::GameObject* messageObject = engine::GameObject::find("MessageDialog");
    MessageDialog* message = messageObject ? messageObject->getComponent<MessageDialog>() : nullptr;
    // Only the exact text for too few coins counts as the refusal. Any other dialog, or none,
    // fails once the settle time is over.
    if (refusing_) {
        if (message && message->message &&
            message->message->text() == BallGridItem::kCoinsNotEnough)
            return enter(Step::NotAffordable);
        if (inStep() > kSettle)
            fail(fmt::format("buying ball {} without the coins showed no refusal", targetId_));
        return;
    }
    if (message)
        return fail(fmt::format("buying ball {} was refused: \"{}\"", targetId_,
                                message->message ? message->message->text() : ""));
    // Tested before looking for the dialog: after a successful purchase the dialog may be gone,
    // and its absence would otherwise be reported as never having opened.
    if (cell->isOwned())
        return enter(Step::Use);
    engine::GameObject* dialog = engine::GameObject::find("ConfirmDialog");
    PanelConfirm* confirm = dialog ? dialog->getComponent<PanelConfirm>() : nullptr;
    if (!confirm) {
        if (inStep() > kSettle)
            fail(fmt::format("buying ball {} opened no confirm dialog", targetId_));
        return;
    }
    // With a label of 300 the dialog must read exactly "Spend 300 coins to buy?", which ties its
    // price to the one on the cell.
    const std::string expected = fmt::format("Spend {} coins to buy?", shownPrice_);
    if (!confirm->content || confirm->content->text() != expected)
        return fail(fmt::format("the confirm dialog does not say \"{}\"", expected));
    // Tapped again on later frames until the ball is owned, since the step only ends there.
    if (inStep() > 0.3)
        finger_->tap("ButtonConfirm");
}

void StoreAutoplayDirector::readScreenBeforeLeaving() {
    StorePageManager* pages = StorePageManager::s_instance;
    if (!pages)
        return;
    // Goes by the visible mark rather than the cell's flag. If several cells showed it, the last
    // in the list would be kept.
    for (const auto& object : pages->ballList)
        if (BallGridItem* item = object ? object->getComponent<BallGridItem>() : nullptr)
            if (shown(item->inuseImage.get()))
                shownInUse_ = item->GetId();
}

// Runs on the start menu, where the balance text is. The result is filled in completely before the
// checks, so the figures are there to report even when one of them fails; the first mismatch gives
// the reason.
void StoreAutoplayDirector::finish() {
    const DataPlayer& player = DataPlayer::getInstance();
    reported_ = true;
    result_.bought = targetId_;
    result_.ballUsing = ZavGameConfig::GetInUsingBall();
    result_.balance = player.getNumCoin();
    // The newest purchase row by insertion: rows of one second share their time stamp.
    SqliteStatement row = DBController::connection().prepare(
        "SELECT delta FROM t_booking WHERE event = ? ORDER BY id DESC LIMIT 1");
    row.bind(1, static_cast<int>(BookingEventType::BALL_UNLOCK));
    // Spending is booked as a negative delta, so a row of -300 means a price of 300. No row gives
    // 0, which the comparison with the label below then exposes for a skin that costs something.
    result_.price = row.step() ? static_cast<int>(-row.getInt64(0)) : 0;

    std::string shownBalance;
    // If the canvas, the coin node or its text is missing, the string stays empty and cannot match
    // a number, so the balance check fails.
    if (engine::GameObject* menu = engine::GameObject::find("StartCanvas"))
        if (CoinNode* coins = menu->getComponentInChildren<CoinNode>())
            if (auto* text = coins->gameObject().getComponent<engine::ui::Text>())
                shownBalance = text->text();

    if (!DataDress::getInstance().HasBall(targetId_))
        return fail(fmt::format("ball {} is not owned after its purchase", targetId_));
    if (result_.price != shownPrice_)
        return fail(
            fmt::format("the ledger charged {} for a skin priced {}", result_.price, shownPrice_));
    // Compares the mark seen in the store before leaving with the preference as it stands now, so
    // a change made on the way back would show up too.
    if (shownInUse_ != result_.ballUsing)
        return fail(fmt::format("the store showed ball {} in use, the preference says {}",
                                shownInUse_, result_.ballUsing));
    // Compared as text, so the menu must show plain digits: "1,200" would not match a balance of
    // 1200.
    if (shownBalance != std::to_string(result_.balance))
        return fail(fmt::format("the menu shows {} coins, the wallet holds {}", shownBalance,
                                result_.balance));
    enter(Step::Done);
}

}  // namespace quarzo
