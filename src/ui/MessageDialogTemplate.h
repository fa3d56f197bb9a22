#pragma once

namespace engine {
class GameObject;
}

namespace quarzo {

// The message dialog's object tree: a scrim, and a rounded panel with a title, the message and
// an OK button that starts above the screen (the dialog slides it in). Its MessageDialog is set.
struct MessageDialogTemplate {
    static engine::GameObject& build(engine::GameObject* parent);
};

}  // namespace quarzo
