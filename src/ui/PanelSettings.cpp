/*
 * Switches the profile panel between its modes by showing and hiding the nodes it was given, and
 * drops any step whose node is unset. Names and avatars are read from DataPlayer, and
 * NotificationCenter carries changes to and from other views. changedProfile is cleared on enable,
 * set by a new avatar or a saved nickname, and read by Close, so Close has to run before the next
 * enable. Recovery requests run as tasks of the ProfileController, whose status update copies into
 * the text.
 */
#include "ui/PanelSettings.h"

#include "common/CommonUtil.h"
#include "common/GenericDictionary.h"
#include "common/NotificationCenter.h"
#include "config/ZavGameConfig.h"
#include "data/DataPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/SpriteLoader.h"
#include "engine/ui/Text.h"
#include "online/ProfileController.h"
#include "ui/AvatarGridItem.h"
#include "ui/AvatarImage.h"
#include "ui/NicknameRule.h"

namespace quarzo {

namespace ui = engine::ui;

namespace {

void setShown(const engine::Weak<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get())
        o->setActive(shown);
}

// Switches the Text component alone; its object stays active.
void setTextEnabled(const engine::Weak<ui::Text>& text, bool enabled) {
    if (ui::Text* t = text.get())
        t->setEnabled(enabled);
}

}  // namespace

void PanelSettings::onEnable() {
    // A change from an earlier showing must not cause another upload.
    changedProfile = false;
    NotificationCenter::getInstance().Register(NotificationCenter::AVATAR_USE,
                                               DelegateNoti(this, &PanelSettings::NotifyAvatarUse));
}

// The recovery tasks report nothing back to the panel, so their status is polled here while it is
// active.
void PanelSettings::update() {
    ui::Text* text = recoveryText.get();
    if (!text || !ProfileController::instance)
        return;
    using Status = ProfileController::RecoveryStatus;
    // Stays empty for Idle, which clears an older message.
    std::string shown;
    switch (ProfileController::instance->recoveryStatus()) {
        case Status::Idle:
            break;
        case Status::Waiting:
            shown = "...";
            break;
        case Status::CodeShown:
            shown = ProfileController::instance->recoveryCode();
            break;
        case Status::Recovered:
            shown = "Account restored on this device.";
            break;
        case Status::Refused:
            shown = "That code was not accepted.";
            break;
        case Status::Failed:
            shown = "No connection. Try again later.";
            break;
    }
    // Written only on a difference, so an unchanged message is not set again each frame.
    if (text->text() != shown)
        text->setText(shown);
}

void PanelSettings::TouchAccount() {
    engine::GameObject* account = accountNode.get();
    if (!account)
        return;
    // The avatar grid takes the opposite state: opening the account section hides it, closing the
    // section shows it.
    const bool show = !account->activeSelf();
    account->setActive(show);
    setShown(avatarsNode, !show);
}

bool PanelSettings::isAccountShown() const {
    const engine::GameObject* account = accountNode.get();
    return account && account->activeSelf();
}

void PanelSettings::TouchShowRecoveryCode() {
    // A player whose Uid is still 0 has no account to issue a code for, so the tap does nothing.
    if (ProfileController::instance && DataPlayer::getInstance().Uid() > 0)
        ProfileController::instance->startTask(ProfileController::instance->RequestRecoveryCode());
}

void PanelSettings::ConfirmRecover() {
    ui::InputField* field = inputRecoveryCode.get();
    // A missing field counts as empty text and ends at the check below.
    const std::string code = NicknameRule::Trimmed(field ? field->text() : std::string());
    if (code.empty() || !ProfileController::instance)
        return;
    // The code is already copied, so the field can be emptied before the task starts.
    if (field)
        field->setText("");
    ProfileController::instance->startTask(ProfileController::instance->Recover(code));
}

void PanelSettings::onDisable() {
    // The code is shown once: closing the panel forgets it.
    if (ProfileController::instance)
        ProfileController::instance->forgetRecoveryCode();
    if (ui::Text* text = recoveryText.get())
        text->setText("");
    setShown(accountNode, false);
    // Pairs with the registration in onEnable and must name the same object and method.
    NotificationCenter::getInstance().UnRegister(
        NotificationCenter::AVATAR_USE, DelegateNoti(this, &PanelSettings::NotifyAvatarUse));
}

// Rebuilds the grid from the configured avatars, one cell each, after removing whatever children
// it had, then puts the panel in its browsing state.
void PanelSettings::start() {
    engine::GameObject* grid = avatarsScrollView.get();
    CommonUtil::removeAllChildren(grid);
    if (ZavGameConfig::instance && grid && avatarItemTemplate) {
        for (const AvatarConfig& avatar : ZavGameConfig::instance->avatarsCfg) {
            engine::GameObject& cell = engine::instantiate(avatarItemTemplate);
            if (auto* item = cell.getComponent<AvatarGridItem>())
                item->initGrid(avatar.id);
            cell.setParent(grid, true);
            // Set after parenting, so the values are relative to the grid: scale 1 and depth 0,
            // with x and y kept.
            engine::Transform& t = cell.transform();
            t.setLocalScale({1, 1, 1});
            const glm::vec3 p = t.localPosition();
            t.setLocalPosition({p.x, p.y, 0});
        }
    }
    showAvatar(DataPlayer::getInstance().Avatar());
    setShown(editNicknameNode, false);
    setShown(accountNode, false);
    setTextEnabled(nicknameInvalid, false);
    setTextEnabled(nicknameRules, false);
}

void PanelSettings::showAvatar(int id) {
    ui::Image* image = imageProfile.get();
    // An id without a configuration entry leaves the current picture in place.
    if (!image || !ZavGameConfig::instance || !ZavGameConfig::instance->GetAvatarCfg(id))
        return;
    image->overrideSprite = ui::loadSprite(AvatarImage::spritePath(id));
}

void PanelSettings::NotifyAvatarUse(GenericDictionary* param) {
    // Any such notice counts as a change, even one without an "id", which leaves the picture
    // alone.
    changedProfile = true;
    if (param && param->ContainsKey("id"))
        showAvatar(param->GetValue<int>("id"));
}

void PanelSettings::TouchChangeAvatar() {
    engine::GameObject* avatars = avatarsNode.get();
    if (avatars)
        avatars->setActive(!avatars->activeInHierarchy());
}

void PanelSettings::TouchChangeNickname() {
    setShown(avatarsNode, false);
    setShown(nicknameNode, false);
    setTextEnabled(nicknameRules, true);
    setShown(editNicknameNode, true);
}

void PanelSettings::ConfirmChangeNickname() {
    ui::InputField* field = inputNickname.get();
    const std::string name = NicknameRule::Trimmed(field ? field->text() : std::string());
    // A refused name keeps the editor open and stores nothing: "  ab " trims to "ab", two
    // characters where three are needed.
    if (!NicknameRule::IsValid(name)) {
        setTextEnabled(nicknameInvalid, true);
        return;
    }
    changedProfile = true;
    // Stored before the notice goes out, because NickName reads the name back from DataPlayer when
    // it hears it.
    DataPlayer::getInstance().setUname(name);
    NotificationCenter::getInstance().Notify(NotificationCenter::CHANGE_NICKNAME);
    EndEditNickname();
}

// The way back to browsing, shared by saving and cancelling; it also clears the refusal message
// for the next edit.
void PanelSettings::EndEditNickname() {
    setShown(nicknameNode, true);
    setTextEnabled(nicknameInvalid, false);
    setShown(editNicknameNode, false);
    setShown(avatarsNode, true);
}

void PanelSettings::CancelChangeNickname() {
    EndEditNickname();
}

void PanelSettings::ChangeAvatar(int) {
    if (ui::InputField* field = inputNickname.get())
        field->setText(DataPlayer::getInstance().Uname());
}

void PanelSettings::Close() {
    if (changedProfile && ProfileController::instance)
        ProfileController::instance->DoSnapshot();
}

bool PanelSettings::isEditing() const {
    const engine::GameObject* editor = editNicknameNode.get();
    return editor && editor->activeSelf();
}

}  // namespace quarzo
