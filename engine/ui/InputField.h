#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Graphic;
class Image;
class Text;

// A one-line text entry. A press focuses it (it becomes the selection) and puts the caret at
// the end; while focused it reads typed text and the editing keys (Backspace, Delete, Left,
// Right, Home, End) every frame, and Enter or a press elsewhere ends the edit. The text never
// holds more than `characterLimit` code points (0: no limit); pasted or typed text beyond it is
// cut. The placeholder shows while the text is empty.
class InputField : public Selectable, public PointerClickHandler, public UpdateSelectedHandler {
  public:
    Weak<Text> textComponent;
    Weak<Graphic> placeholder;
    int characterLimit = 0;
    float caretBlinkSeconds = 0.53f;
    glm::vec4 caretColor{1.0f};
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text (cut to the limit) without ending an edit.
    void setText(std::string text);
    bool isFocused() const { return focused_; }
    // Focuses the field as a press on it would (a screen that opens an editor lets the player
    // type at once); nothing when it is not interactable or not in the hierarchy.
    void activate();
    // The caret, in code points from the start.
    size_t caretPosition() const { return caret_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onPointerClick(PointerEventData& data) override;
    void onSelect(BaseEventData& data) override;
    void onDeselect(BaseEventData& data) override;
    void onUpdateSelected(BaseEventData& data) override;

  private:
    void insert(const std::string& typed);
    void changed();
    void endEdit();
    void showText();
    void placeCaret();

    std::string text_;
    size_t caret_ = 0;
    bool focused_ = false;
    float blink_ = 0;
    Weak<GameObject> caretObject_;
};

// Whether the selected widget wants typed text (a window backend opens the on-screen keyboard).
bool textInputWanted();

}  // namespace engine::ui
