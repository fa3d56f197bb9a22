#pragma once
#include <memory>
#include <string>

#include "Canvas.h"

namespace spritegen {

struct TextStyle {
    float size = 32.f;     // pixel size of the em square
    float shear = 0.f;     // italic slant: horizontal shift per pixel of height
    float stroke = 0.f;    // > 0 grows every glyph by this many pixels (round joins)
    float tracking = 0.f;  // extra pixels between letters
};

// Ink box of a text relative to its baseline origin (y down: top is negative).
struct TextBox {
    float left = 0, top = 0, right = 0, bottom = 0;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
};

// Anti-aliased text through FreeType, unhinted so that glyphs scale smoothly.
class Font {
  public:
    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    TextBox measure(const std::string& text, const TextStyle& style) const;
    // Composites `text` in `color`, its baseline starting at `origin`.
    void draw(Canvas& target, const std::string& text, glm::vec2 origin, const TextStyle& style,
              Color color) const;
    // The origin that centres the text's ink box on `centre`.
    glm::vec2 centred(const std::string& text, const TextStyle& style, glm::vec2 centre) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace spritegen
