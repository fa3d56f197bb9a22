#pragma once
#include <memory>
#include <string>

#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class Font;

// A text in its rectangle: font, size in canvas units, colour, alignment, wrapping, and an
// outline or a drop shadow that keeps it readable over the court. The layout is made at the
// window's pixel size; glyphs are rasterised near the size they are drawn at (so text stays
// sharp at any window size and in scaled panels) and follow the widget's transform like any
// graphic. With `bestFit` the size shrinks, down to `minFontSize`, until the text fits.
class Text : public Graphic {
  public:
    Text();

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    std::shared_ptr<Font> font;
    float fontSize = 32;
    Alignment alignment = Alignment::MiddleCenter;
    bool wrap = true;
    // Wrapped lines of even length (TextLayout::buildBalanced) instead of as full as they go.
    bool balanceLines = false;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    float minFontSize = 12;
    float outlineWidth = 0;  // canvas units
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.85f};
    glm::vec2 shadowOffset{0.0f};  // canvas units, y up; zero: no shadow
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.5f};

    // The laid-out size of the text in canvas units, for a given width (no limit when <= 0).
    glm::vec2 preferredSize(float maxWidth = 0);
    // The font size used at the last layout (smaller than fontSize after a best fit).
    float usedFontSize() const { return usedFontSize_; }
    // Layout of the last pass, in window pixels at the canvas scale (input fields place their
    // caret with it), and the scale it was made at.
    const TextLayout& layout() const { return layout_; }
    float layoutScale() const { return layoutScale_; }
    // Top-left of the laid-out block inside the rectangle, in canvas units (y up).
    glm::vec2 blockOrigin() const { return blockOrigin_; }
    // Lays the text out for the current rectangle (called by each pass; cheap when unchanged).
    void relayout();

    void populate(DrawContext& context, const glm::mat4& m) override;

  private:
    float canvasScale() const;
    void emit(DrawContext& context, const glm::mat4& m, glm::vec2 offsetUnits, int outlinePixels,
              glm::vec4 color, float renderScale);

    std::string text_;
    TextLayout layout_;
    float usedFontSize_ = 0;
    float layoutScale_ = 1;
    glm::vec2 blockOrigin_{0.0f};
    std::string laidText_;
    glm::vec4 laidKey_{-1.0f};  // size, rect width, rect height, scale of the last layout
    bool laidWrap_ = true;
    bool laidBalance_ = false;
    bool laidBestFit_ = false;
    const Font* laidFont_ = nullptr;
};

}  // namespace engine::ui
