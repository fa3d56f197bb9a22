#pragma once

namespace engine {
class GameObject;
}

namespace quarzo {

// The confirm dialog's object tree: a scrim and a card with a title, the question and CANCEL /
// CONFIRM buttons, with its PanelConfirm set. The card is drawn at 1 / 0.6 of the reference size
// because the store shows confirm dialogs at 0.6 scale; at full scale it shrinks to fit the
// screen, so both ways look the same.
struct ConfirmDialogTemplate {
    static engine::GameObject& build(engine::GameObject* parent);
};

}  // namespace quarzo
