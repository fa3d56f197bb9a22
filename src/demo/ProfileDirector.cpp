/*
 * Walks through the profile settings step by step: it enters a nickname that must be refused, then
 * the wanted one, picks the avatar, and closes the panel, which must start a snapshot to the
 * server. Each step checks what the one before it brought about, and a check that does not hold
 * goes through fail(), which ends the run with a reason. Most steps first wait for the panel to
 * settle, because a tap on a control that is not there counts as a failure. The run is done once
 * the server reports the snapshot as stored.
 */
#include "demo/ProfileDirector.h"

#include <fmt/format.h>

#include "data/DataPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "online/ProfileController.h"
#include "ui/AvatarGridItem.h"
#include "ui/PlayerBadge.h"
#include "ui/ProfilePanelTemplate.h"

namespace quarzo {

namespace {

using Panel = ProfilePanelTemplate;

// Time for a panel to show and settle before its controls are pressed.
constexpr double kSettle = 0.3;
constexpr const char* kMenuScene = "StartScene";

}  // namespace

void ProfileDirector::awake() {
    engine::GameObject::dontDestroyOnLoad(gameObject());
    finger_.emplace(engine());
}

// The names are indexed by the enum's value and must keep the order of Step. Entering a step
// restarts the clock that inStep() reads.
void ProfileDirector::enter(Step step) {
    static const char* const names[] = {
        "login",           "menu",    "settings", "panel", "invalid name",
        "confirm invalid", "refusal", "clear",    "save",  "saved",
        "avatar",          "close",   "snapshot", "done",  "failed"};
    if (step != step_)
        engine::logf("Profile autoplay: {} at frame {}", names[static_cast<int>(step)],
                     engine().time().frameCount);
    step_ = step;
    stepStart_ = engine().time().unscaledTime;
}

// The failed step is final: update() returns early from then on, so the first reason is the one
// that stays.
void ProfileDirector::fail(std::string why) {
    failure_ = std::move(why);
    engine::log("Profile autoplay failed: " + failure_);
    enter(Step::Failed);
}

double ProfileDirector::inStep() const {
    return engine().time().unscaledTime - stepStart_;
}

// Unlike finger_->tap() alone, a missing control ends the run here. A caller must not enter
// another step after false, as that would overwrite the failed one.
bool ProfileDirector::tap(const std::string& name) {
    if (!finger_->tap(name)) {
        fail(fmt::format("\"{}\" is not on screen", name));
        return false;
    }
    return true;
}

// Looks the field up anew on each call and gives null when the object or its input field is not
// there, so callers have to check.
engine::ui::InputField* ProfileDirector::field() const {
    engine::GameObject* o = engine::GameObject::find(Panel::INPUT);
    return o ? o->getComponent<engine::ui::InputField>() : nullptr;
}

// Explains the current step, so it serves a run that failed as well as one whose time ran out
// while it was still waiting.
std::string ProfileDirector::reason() const {
    switch (step_) {
        case Step::Failed:
            return failure_;
        case Step::Login:
            return "no login with the game server";
        case Step::Snapshot:
            return "no reply from the game server to the profile snapshot";
        case Step::Done:
            return "";
        default:
            return "the profile panel did not answer";
    }
}

void ProfileDirector::update() {
    finger_->update();
    if (finger_->busy() || step_ == Step::Done || step_ == Step::Failed)
        return;
    engine::Input& input = engine().input();
    ProfileController* profile = ProfileController::instance;

    switch (step_) {
        case Step::Login:
            // Has no time limit of its own; a login that does not come is ended by the limit in
            // runProfileAutoplay().
            if (engine().scenes().activeSceneName() == kMenuScene && profile &&
                profile->isLoggedIn())
                enter(Step::Menu);
            return;
        case Step::Menu:
            // The order of the two conditions matters: tapping before the settle time could miss
            // the button and fail the run.
            if (inStep() >= kSettle && tap("SettingButton"))
                enter(Step::Settings);
            return;
        case Step::Settings:
            if (inStep() >= kSettle && tap(PlayerBadge::SETTINGS_ENTRY))
                enter(Step::Panel);
            return;
        case Step::Panel:
            if (inStep() < kSettle)
                return;
            // Checked before the editor is opened, so an unknown avatar ends the run before the
            // nickname is touched.
            if (!finger_->visible(AvatarGridItem::cellName(avatar)))
                return fail(fmt::format("no avatar {} on the profile panel", avatar));
            if (tap(Panel::EDIT_BUTTON))
                enter(Step::TypeInvalid);
            return;
        case Step::TypeInvalid:
            // The editor focuses its field as it opens.
            if (engine::ui::InputField* f = field(); f && f->isFocused()) {
                input.text(INVALID_NICKNAME);
                enter(Step::ConfirmInvalid);
            } else if (inStep() > kSettle) {
                fail("the nickname field did not take the focus");
            }
            return;
        case Step::ConfirmInvalid:
            if (inStep() >= kSettle && tap(Panel::CONFIRM_BUTTON))
                enter(Step::ReadRefusal);
            return;
        case Step::ReadRefusal: {
            if (inStep() < kSettle)
                return;
            engine::GameObject* o = engine::GameObject::find(Panel::INVALID);
            auto* text = o ? o->getComponent<engine::ui::Text>() : nullptr;
            // An enabled refusal text is the sign that the invalid name was turned down. Without
            // it the run fails, since the panel accepted what it should refuse.
            if (!text || !text->enabled())
                return fail(fmt::format("\"{}\" was not refused", INVALID_NICKNAME));
            refused_ = text->text();
            if (tap(Panel::INPUT))  // back into the field, the caret at the end
                enter(Step::Clear);
            return;
        }
        case Step::Clear: {
            engine::ui::InputField* f = field();
            // Checked again on each pass, so keys are not sent on if the field loses the focus
            // halfway.
            if (!f || !f->isFocused())
                return fail("the nickname field did not take the focus");
            // One key a frame, as fast as a held key repeats.
            if (!f->text().empty()) {
                // A name of 12 characters takes 12 passes. The new nickname is typed once the
                // field is empty, so nothing of the old text is left in front of it.
                input.keyDown(engine::Key::Backspace);
                return;
            }
            input.text(nickname);
            enter(Step::ConfirmValid);
            return;
        }
        case Step::ConfirmValid: {
            if (inStep() < kSettle)
                return;
            engine::ui::InputField* f = field();
            // Catches a field that took just part of the nickname, for instance because of a
            // length limit, before that part is saved.
            if (f && f->text() != nickname)
                return fail(
                    fmt::format("the nickname field took \"{}\" of \"{}\"", f->text(), nickname));
            if (tap(Panel::CONFIRM_BUTTON))
                enter(Step::Saved);
            return;
        }
        case Step::Saved:
            if (inStep() < kSettle)
                return;
            // A confirm button that is still showing means the editor has stayed open, so the name
            // was not accepted.
            if (finger_->visible(Panel::CONFIRM_BUTTON))
                return fail(fmt::format("the nickname \"{}\" was refused", nickname));
            if (tap(AvatarGridItem::cellName(avatar)))
                enter(Step::Avatar);
            return;
        case Step::Avatar:
            if (inStep() < kSettle)
                return;
            // The player data decides whether the choice was taken, not the look of the grid.
            if (DataPlayer::getInstance().Avatar() != avatar)
                return fail(fmt::format("avatar {} was not taken", avatar));
            // Read before the close is tapped. Read afterwards, the count could already include
            // the snapshot that the close starts, and the next step would wait for another one.
            snapshotsBeforeClose_ = profile ? profile->snapshotsStarted() : 0;
            if (tap(Panel::CLOSE_BUTTON))
                enter(Step::Close);
            return;
        case Step::Close:
            // If two snapshots had been started before the close, the count must now reach three,
            // and within the settle time.
            if (!profile || profile->snapshotsStarted() <= snapshotsBeforeClose_) {
                if (inStep() > kSettle)
                    fail("closing the panel started no snapshot");
                return;
            }
            enter(Step::Snapshot);
            return;
        case Step::Snapshot: {
            // Replies to earlier snapshots are passed over: with a count of 2 before the close, a
            // reply with serial 2 is still an old one and serial 3 is the first that counts.
            if (!profile || profile->lastSnapshotReply().serial <= snapshotsBeforeClose_)
                return;
            const ProfileController::SnapshotReply& reply = profile->lastSnapshotReply();
            if (!reply.stored)
                return fail("the game server did not store the snapshot: " + reply.body);
            enter(Step::Done);
            return;
        }
        case Step::Done:
        case Step::Failed:
            return;
    }
}

}  // namespace quarzo
