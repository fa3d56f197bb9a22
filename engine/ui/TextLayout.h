#pragma once
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/ui/Alignment.h"

namespace engine::ui {

class Font;

// Lines of text broken to a width, with each character's pen position, in pixels at one font
// size. The block's origin is its top-left corner, y down; each line knows its baseline.
struct TextLayout {
    struct Placed {
        char32_t codePoint = 0;
        float x = 0;        // pen position from the line's left edge
        float advance = 0;  // pen advance (with kerning to the next)
        size_t index = 0;   // index of the code point in the source text
    };
    struct Line {
        std::vector<Placed> glyphs;
        float width = 0;
        float baseline = 0;  // from the block's top, y down
        size_t firstIndex = 0;
    };
    std::vector<Line> lines;
    glm::vec2 size{0.0f};  // width of the widest line, height of all lines
    float lineHeight = 0;
    float ascender = 0;

    // Breaks `text` into lines no wider than `maxWidth` pixels (no limit when <= 0): at spaces
    // when it can, inside a word when the word alone is too wide, and at every newline.
    static TextLayout build(Font& font, const std::u32string& text, int pixelSize, float maxWidth,
                            float lineSpacing = 1.0f);
    // The same lines made as even as they go: the narrowest width up to `maxWidth` that keeps
    // the line count and breaks only at spaces, so no last line is left with a lone word.
    static TextLayout buildBalanced(Font& font, const std::u32string& text, int pixelSize,
                                    float maxWidth, float lineSpacing = 1.0f);
};

}  // namespace engine::ui
