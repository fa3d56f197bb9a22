#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class InputField;
class Text;
}  // namespace ui
}  // namespace engine

namespace quarzo {

class GenericDictionary;

// The profile settings panel: the avatar grid and the nickname editor. Choices are stored at
// once; closing the panel after a change uploads the profile snapshot. It browses (nickname
// and avatar grid shown) or edits (editor and rules shown); a valid confirm or a cancel
// returns to browsing.
class PanelSettings : public engine::Component {
  public:
    engine::Weak<engine::ui::Image> imageProfile;
    engine::Weak<engine::ui::InputField> inputNickname;
    engine::Weak<engine::ui::Text> nicknameInvalid;  // enabled on a refused nickname
    engine::Weak<engine::ui::Text> nicknameRules;    // enabled while editing
    engine::Weak<engine::GameObject> nicknameNode;
    engine::Weak<engine::GameObject> avatarsNode;
    engine::Weak<engine::GameObject> editNicknameNode;
    engine::Weak<engine::GameObject> avatarsScrollView;  // parent of the avatar cells
    engine::Prefab avatarItemTemplate;                   // one cell, with an AvatarGridItem
    // The avatar or the nickname changed since the panel was last enabled.
    bool changedProfile = false;
    // Account recovery, in place of the avatar grid while shown: the code issued for this
    // account (shown once, forgotten when the panel closes), and a field where a code from
    // another device is entered.
    engine::Weak<engine::GameObject> accountNode;
    engine::Weak<engine::ui::Text> recoveryText;
    engine::Weak<engine::ui::InputField> inputRecoveryCode;

    std::string typeName() const override { return "PanelSettings"; }
    void onEnable() override;
    void onDisable() override;
    void start() override;

    void TouchChangeAvatar();
    void TouchChangeNickname();
    void ConfirmChangeNickname();
    void CancelChangeNickname();
    void EndEditNickname();
    void ChangeAvatar(int aId);
    // Starts a snapshot upload when something changed; hiding the panel is the caller's.
    void Close();
    void NotifyAvatarUse(GenericDictionary* param);
    void update() override;

    void TouchAccount();
    void TouchShowRecoveryCode();
    void ConfirmRecover();
    bool isAccountShown() const;

    bool isEditing() const;

  private:
    void showAvatar(int id);
};

}  // namespace quarzo
