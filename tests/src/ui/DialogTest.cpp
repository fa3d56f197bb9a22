/*
 * Checks the message and confirm dialogs that a UIController creates, on a simulated 1080 by 2400
 * screen where time passes only when a test steps the fixture. The shared fixture sets up one
 * controller and one full-screen panel to act as a parent; a test then asks for a dialog, steps
 * frames so that layout, animation and destruction can take effect, and inspects the result.
 * Objects expected to disappear are watched through weak references, because plain pointers to
 * them would dangle. The last test covers the controller itself as a single instance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UITestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/MessageDialog.h"
#include "ui/PanelConfirm.h"
#include "ui/UIController.h"

using namespace quarzo;
using engine::GameObject;
using engine::test::UIFixture;
namespace ui = engine::ui;

namespace {

// A tall phone, so "fills the screen" is not the reference size by accident.
class DialogTest : public ::testing::Test {
  protected:
    // The panel is stretched over the canvas because a dialog parented to it is expected to cover
    // the whole screen. The closing step runs one frame, so tests start from a scene that is
    // already laid out.
    DialogTest() : f({1080, 2400}) {
        GameObject& holder = GameObject::create("GameManager");
        controller = &holder.addComponent<UIController>();
        panel = &ui::createUIObject("ResultPanel", &f.canvas->gameObject());
        ui::rectOf(*panel).stretch();
        f.step();
    }
    // Corners 0 and 2 lie diagonally opposite, at the minimum and maximum x and y, so the two of
    // them fix the whole rectangle. Half a pixel of tolerance absorbs rounding from canvas
    // scaling.
    static void expectCoversScreen(GameObject& o, glm::vec2 screen) {
        const auto& c = ui::rectOf(o).worldCorners();
        EXPECT_NEAR(c[0].x, 0, 0.5f);
        EXPECT_NEAR(c[0].y, 0, 0.5f);
        EXPECT_NEAR(c[2].x, screen.x, 0.5f);
        EXPECT_NEAR(c[2].y, screen.y, 0.5f);
    }
    // A weak reference yields null once its object is destroyed, so this stays valid where a
    // dialog pointer would not.
    bool alive(const engine::Weak<GameObject>& o) const { return o.get() != nullptr; }

    UIFixture f;
    UIController* controller = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(DialogTest, AMessageDialogFillsTheScreenWithOrWithoutAParent) {
    MessageDialog* loose = controller->ShowMsgDialog("Trying to find Ad", 0);
    MessageDialog* held = controller->ShowMsgDialog(panel, "Videos not available!", 0);
    ASSERT_TRUE(loose && held);
    f.step();
    // Without a parent it lies at the root of the scene's UI, over every screen's canvas.
    GameObject* root = loose->gameObject().parent();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->parent(), nullptr);
    ASSERT_NE(root->getComponent<ui::Canvas>(), nullptr);
    // A higher sorting order draws later, which puts the parentless dialog on top of the fixture's
    // canvas.
    EXPECT_GT(root->getComponent<ui::Canvas>()->sortingOrder, f.canvas->sortingOrder);
    EXPECT_EQ(held->gameObject().parent(), panel);
    for (MessageDialog* d : {loose, held}) {
        expectCoversScreen(d->gameObject(), {1080, 2400});
        EXPECT_EQ(d->gameObject().transform().localScale(), glm::vec3(1.0f));
    }
    EXPECT_EQ(held->message->text(), "Videos not available!");
}

TEST_F(DialogTest, TheBodySlidesInOnRealTimeWhileTheGameIsPaused) {
    // With a time scale of zero, game time stands still, so an animation that followed it would
    // never leave its starting position.
    f.engine.time().timeScale = 0.0f;
    MessageDialog* d = controller->ShowMsgDialog(panel, "Coins NOT Enough", 0);
    EXPECT_NE(d->dialog->transform().localPosition(), glm::vec3(0.0f));
    // A frame is 1/60 s: after 29 frames 0.48 s have passed and the body is still on its way, and
    // after 31 frames 0.52 s have passed and it must rest exactly at zero.
    f.steps(29);
    EXPECT_NE(d->dialog->transform().localPosition(), glm::vec3(0.0f));
    f.steps(2);  // just past 0.5 s of real time
    EXPECT_EQ(d->dialog->transform().localPosition(), glm::vec3(0.0f));
}

TEST_F(DialogTest, ACountDownClosesTheDialogASecondAfterItArrives) {
    MessageDialog* stays = controller->ShowMsgDialog(panel, "Coins NOT Enough", 0);
    MessageDialog* goes = controller->ShowMsgDialog(panel, "Received 180 Coins", 3);
    // Weak references are taken while both dialogs still exist; after the steps below, goes must
    // not be dereferenced.
    engine::Weak<GameObject> staysObject(&stays->gameObject()), goesObject(&goes->gameObject());
    EXPECT_TRUE(stays->buttonClose->activeSelf());
    EXPECT_FALSE(goes->buttonClose->activeSelf()) << "a self-closing message has no close button";
    EXPECT_EQ(goes->closeCountdown, 3);

    f.steps(31 + 55);  // the slide, then 0.92 s
    EXPECT_TRUE(alive(goesObject));
    // Ten more frames make 65 since the slide ended, about 1.08 s, so the closing moment is pinned
    // between 0.92 s and 1.08 s.
    f.steps(10);
    EXPECT_FALSE(alive(goesObject));
    EXPECT_TRUE(alive(staysObject)) << "without a count-down it waits for its close button";

    // Corner 0 is the minimum corner, so adding 20 to both coordinates gives a point just inside
    // the button.
    const glm::vec2 ok = ui::rectOf(*stays->buttonClose).worldCorners()[0] + glm::vec2(20);
    f.tap(ok);
    f.step();
    EXPECT_FALSE(alive(staysObject));
}

TEST_F(DialogTest, ConfirmRunsTheActionsOnceAndHidesTheDialog) {
    int bought = 0;
    PanelConfirm* withAction = controller->ShowConfirmDialog(
        panel, "BUY BALL", "Spend 300 coins to buy?", [&] { ++bought; });
    PanelConfirm* empty = controller->ShowConfirmDialog(panel, "T", "C", nullptr);
    ASSERT_TRUE(withAction && empty);
    f.step();
    EXPECT_EQ(withAction->title->text(), "BUY BALL");
    EXPECT_EQ(withAction->gameObject().transform().localScale(), glm::vec3(1.0f));
    expectCoversScreen(withAction->gameObject(), {1080, 2400});

    withAction->PressConfirm();
    EXPECT_EQ(bought, 1);
    EXPECT_FALSE(withAction->gameObject().activeSelf());
    empty->PressConfirm();  // no callbacks: it just hides
    EXPECT_FALSE(empty->gameObject().activeSelf());
    // Gives a pending destruction a frame to happen, so that the next check can tell hiding from
    // destroying.
    f.step();
    EXPECT_FALSE(withAction->gameObject().isDestroyed()) << "hidden, not destroyed";
}

TEST_F(DialogTest, AStoreConfirmIsSmallerAndGoesAwayWhenClosed) {
    PanelConfirm* confirm = PanelConfirm::createInstance(nullptr);
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->isDeleteOnClose);
    EXPECT_EQ(confirm->gameObject().transform().localScale(), glm::vec3(0.6f));
    int bought = 0;
    // The action is registered so that the count checked at the end can prove that closing does
    // not confirm.
    confirm->addConfirmAction([&] { ++bought; });
    confirm->setContent("Spend 500 coins to buy?");
    f.step();
    // Its card still fits the screen, and its scrim still covers it.
    GameObject* card = nullptr;
    GameObject* scrim = nullptr;
    // Looks at direct children only, so both parts must sit immediately below the dialog's root.
    for (GameObject* child : confirm->gameObject().children()) {
        if (child->name() == "Card")
            card = child;
        if (child->name() == "Scrim")
            scrim = child;
    }
    ASSERT_TRUE(card && scrim);
    expectCoversScreen(*scrim, {1080, 2400});
    const auto& c = ui::rectOf(*card).worldCorners();
    // Strict bounds on the left and right edges: the card must leave a margin on both sides,
    // unlike the scrim.
    EXPECT_GT(c[0].x, 0.0f);
    EXPECT_LT(c[2].x, 1080.0f);

    // Taken before Close, since the dialog deletes itself and confirm is not usable after the next
    // step.
    engine::Weak<GameObject> object(&confirm->gameObject());
    confirm->Close();
    f.step();
    EXPECT_FALSE(object.get());
    EXPECT_EQ(bought, 0);
}

TEST_F(DialogTest, TheFactoryIsOnePersistentSingleton) {
    EXPECT_EQ(UIController::instance, controller);
    engine::Weak<GameObject> second(&GameObject::create("Another"));
    second->addComponent<UIController>();
    f.step();
    EXPECT_FALSE(second.get()) << "a later instance destroys its own object";
    EXPECT_EQ(UIController::instance, controller);
    EXPECT_TRUE(controller->gameObject().survivesSceneLoads());
}

}  // namespace
