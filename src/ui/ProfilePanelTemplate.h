#pragma once

namespace engine {
class GameObject;
}

namespace quarzo {

// The profile settings panel over a scrim: the current avatar large, the nickname with its
// EDIT button, the grid of every avatar, and the nickname editor (field, refusal, rules,
// CANCEL and SAVE) that takes the place of name and grid while editing. Its ACCOUNT button
// puts the account recovery section (show this account's recovery code; enter one from another
// device and RESTORE) in the place of the grid. Driven by a
// PanelSettings on the returned object, which is built hidden. Its close button ends an edit
// unsaved, closes the panel (the snapshot upload after a change) and shows `returnTo` again.
struct ProfilePanelTemplate {
    static constexpr const char* LAYER = "ProfileLayer";
    static constexpr const char* EDIT_BUTTON = "EditNicknameButton";
    static constexpr const char* INPUT = "NicknameInput";
    static constexpr const char* CONFIRM_BUTTON = "ConfirmNicknameButton";
    static constexpr const char* CANCEL_BUTTON = "CancelNicknameButton";
    static constexpr const char* CLOSE_BUTTON = "ProfileCloseButton";
    static constexpr const char* ACCOUNT_BUTTON = "AccountButton";
    static constexpr const char* ACCOUNT_NODE = "AccountNode";
    static constexpr const char* SHOW_CODE_BUTTON = "ShowRecoveryCodeButton";
    static constexpr const char* RECOVERY_TEXT = "RecoveryText";
    static constexpr const char* RECOVERY_INPUT = "RecoveryCodeInput";
    static constexpr const char* RECOVER_BUTTON = "RecoverButton";
    static constexpr const char* INVALID = "NicknameInvalid";
    static constexpr const char* INVALID_TEXT = "Oops! That name won't work.";
    static constexpr const char* RULES_TEXT =
        "3 to 14 letters, digits, _ or -.\nSpaces are fine, just not at the ends.";

    static engine::GameObject& build(engine::GameObject* parent,
                                     engine::GameObject* returnTo = nullptr);
};

}  // namespace quarzo
