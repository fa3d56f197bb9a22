/*
 * Edits one line of text while its object holds the event system's selection. A click or
 * activate() merely asks for that selection; the select and deselect callbacks then switch the
 * focused state. While focused, onUpdateSelected() turns the frame's keys and typed text into
 * changes of the text and the caret, and update() runs the blink clock and places the caret
 * object. The text is kept as UTF-8 but the caret counts code points, so edits decode, change and
 * encode again.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

void InputField::awake() {
    Selectable::awake();
    colors.pressed = colors.normal;  // a field does not darken when tapped
    pressedScale = 1.0f;
}

void InputField::setText(std::string text) {
    std::u32string cps = decodeUtf8(text);
    // The limit counts code points, not bytes, so a cut never splits a character: limit 3 turns
    // "héllo" into "hél", which is 4 bytes.
    if (characterLimit > 0 && cps.size() > static_cast<size_t>(characterLimit))
        cps.resize(static_cast<size_t>(characterLimit));
    std::string cut = encodeUtf8(cps);
    const bool differs = cut != text_;
    text_ = std::move(cut);
    // During an edit the caret stays put unless the new text is too short for it: caret 5 with 3
    // code points becomes 3.
    caret_ = std::min(caret_, cps.size());
    if (!focused_)
        caret_ = cps.size();
    showText();
    // Firing on a real difference only lets a listener set the same text again without an endless
    // loop.
    if (differs)
        onValueChanged.invoke(text_);
}

void InputField::onEnable() {
    showText();
}

void InputField::onDisable() {
    Selectable::onDisable();
    // The focus test keeps onEndEdit to one call per edit, whether deselection or disabling comes
    // first.
    if (focused_)
        endEdit();
    if (GameObject* caret = caretObject_.get())
        caret->setActive(false);
}

void InputField::onPointerClick(PointerEventData&) {
    if (!isInteractable())
        return;
    // Focus is not set here; it follows from onSelect().
    UISystem::of(engine()).events().setSelected(&gameObject());
}

void InputField::activate() {
    if (!isInteractable() || !isActiveAndEnabled())
        return;
    UISystem::of(engine()).events().setSelected(&gameObject());
}

void InputField::onSelect(BaseEventData& data) {
    Selectable::onSelect(data);
    if (!isInteractable())
        return;
    focused_ = true;
    caret_ = decodeUtf8(text_).size();
    blink_ = 0;
}

void InputField::onDeselect(BaseEventData& data) {
    Selectable::onDeselect(data);
    if (focused_)
        endEdit();
}

void InputField::endEdit() {
    // Cleared before the event, so a listener that disables or deselects the field does not end
    // the edit twice.
    focused_ = false;
    if (GameObject* caret = caretObject_.get())
        caret->setActive(false);
    onEndEdit.invoke(text_);
}

void InputField::insert(const std::string& typed) {
    std::u32string cps = decodeUtf8(text_);
    std::u32string add;
    for (char32_t cp : decodeUtf8(typed))
        if (cp >= 0x20 && cp != 0x7F)  // one line: control characters and newlines are dropped
            add.push_back(cp);
    if (characterLimit > 0) {
        // The comparison comes first because an unsigned subtraction would wrap if the text
        // already exceeds the limit. With limit 10 and 8 code points present, 5 typed ones are cut
        // to 2.
        const size_t room = cps.size() >= static_cast<size_t>(characterLimit)
                                ? 0
                                : static_cast<size_t>(characterLimit) - cps.size();
        if (add.size() > room)
            add.resize(room);
    }
    if (add.empty())
        return;
    cps.insert(caret_, add);
    caret_ += add.size();
    text_ = encodeUtf8(cps);
    changed();
}

void InputField::changed() {
    blink_ = 0;
    showText();
    onValueChanged.invoke(text_);
}

void InputField::onUpdateSelected(BaseEventData&) {
    if (!focused_)
        return;
    Input& input = engine().input();
    std::u32string cps = decodeUtf8(text_);
    caret_ = std::min(caret_, cps.size());
    // With "abc" and the caret at 2, this leaves "ac" and the caret at 1.
    if (input.keyDownThisFrame(Key::Backspace) && caret_ > 0) {
        cps.erase(caret_ - 1, 1);
        --caret_;
        text_ = encodeUtf8(cps);
        changed();
    }
    if (input.keyDownThisFrame(Key::Delete) && caret_ < cps.size()) {
        cps.erase(caret_, 1);
        text_ = encodeUtf8(cps);
        changed();
    }
    // A move restarts the blink, so the caret is visible at its new place at once.
    if (input.keyDownThisFrame(Key::Left) && caret_ > 0)
        --caret_, blink_ = 0;
    if (input.keyDownThisFrame(Key::Right) && caret_ < decodeUtf8(text_).size())
        ++caret_, blink_ = 0;
    if (input.keyDownThisFrame(Key::Home))
        caret_ = 0, blink_ = 0;
    if (input.keyDownThisFrame(Key::End))
        caret_ = decodeUtf8(text_).size(), blink_ = 0;
    if (!input.textThisFrame().empty())
        insert(input.textThisFrame());
    // Handled after the typed text, so onEndEdit, reached through onDeselect(), reports this
    // frame's input too.
    if (input.keyDownThisFrame(Key::Enter))
        UISystem::of(engine()).events().setSelected(nullptr);
}

void InputField::showText() {
    if (Text* t = textComponent.get())
        t->setText(text_);
    if (Graphic* p = placeholder.get())
        p->setTint({1.0f, 1.0f, 1.0f, text_.empty() ? 1.0f : 0.0f});
}

void InputField::update() {
    Selectable::update();
    if (!focused_)
        return;
    blink_ += engine().time().unscaledDeltaTime;
    placeCaret();
}

void InputField::placeCaret() {
    Text* t = textComponent.get();
    if (!t)
        return;
    GameObject* caret = caretObject_.get();
    if (!caret) {
        caret = &createUIObject("Caret", &t->gameObject());
        auto& image = caret->addComponent<Image>();
        // The caret lies over the text and must not take pointer hits meant for the field.
        image.raycastTarget = false;
        caretObject_ = caret;
    }
    // With 0.53 the cycle lasts 1.06 s: 0.3 is visible, 0.7 hidden, 1.2 visible again. Zero or
    // less gives a steady caret and keeps fmod from a zero divisor.
    const bool visible =
        caretBlinkSeconds <= 0 || std::fmod(blink_, caretBlinkSeconds * 2) < caretBlinkSeconds;
    caret->setActive(true);
    auto* image = caret->getComponent<Image>();
    image->setColor({caretColor.r, caretColor.g, caretColor.b, visible ? caretColor.a : 0.0f});

    // The caret stands after the glyph before it, on the first line, as tall as the font.
    t->relayout();
    const TextLayout& layout = t->layout();
    const float scale = t->layoutScale();
    float penX = 0;
    float lineX = 0;
    if (!layout.lines.empty()) {
        const TextLayout::Line& line = layout.lines.front();
        lineX = (layout.size.x - line.width) * alignmentFraction(t->alignment).x;
        // The last glyph with an index below the caret wins: caret 2 in "abc" ends after "b", and
        // caret 0 leaves penX at 0.
        for (const TextLayout::Placed& p : line.glyphs)
            if (p.index < caret_)
                penX = p.x + p.advance;
    }
    const float height = t->usedFontSize() * 1.15f;
    const glm::vec2 origin = t->blockOrigin();
    float x = origin.x + (lineX + penX) / scale;
    // Empty text has no line to measure, so the caret is aligned within the text's rectangle
    // instead.
    if (text_.empty()) {
        const Rect r = t->rectTransform().rect();
        x = r.min.x + (r.size.x) * alignmentFraction(t->alignment).x;
    }
    const float centreY = text_.empty() ? t->rectTransform().rect().center().y
                                        : origin.y - layout.size.y * 0.5f / scale;
    RectTransform& rect = rectOf(*caret);
    rect.place({0.5f, 0.5f}, {3.0f, height});
    // Position relative to the text's pivot, which is the caret's parent pivot.
    const glm::vec2 parentCentreOffset = -t->rectTransform().rect().center();
    // Centre anchors measure from the parent's centre, while x counts from its pivot. For a 200
    // wide text with pivot 0 and x = 40, the result is 40 + 1.5 - 100 = -58.5; the 1.5 is half the
    // caret's width.
    rect.setAnchoredPosition(glm::vec2(x + 1.5f, centreY) + parentCentreOffset);
}

bool textInputWanted() {
    Engine* engine = Engine::currentOrNull();
    if (!engine)
        return false;
    auto* ui = engine->subsystem<UISystem>();
    if (!ui)
        return false;
    GameObject* selected = ui->events().selected();
    if (!selected)
        return false;
    // A selected field that was not interactable never gained focus, so selection alone is not
    // enough.
    auto* field = selected->getComponent<InputField>();
    return field && field->isFocused();
}

}  // namespace engine::ui
