#include "engine/ui/Text.h"

#include <cmath>

#include "engine/render/DrawList2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

Text::Text() : font(Font::regular()) {
    raycastTarget = false;
}

float Text::canvasScale() const {
    Canvas* canvas = const_cast<Text*>(this)->rectTransform().canvas();
    return canvas ? canvas->scaleFactor() : 1.0f;
}

glm::vec2 Text::preferredSize(float maxWidth) {
    if (!font)
        return {0, 0};
    const float scale = canvasScale();
    const int px = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    TextLayout l = TextLayout::build(*font, decodeUtf8(text_), px,
                                     maxWidth > 0 ? maxWidth * scale : 0, lineSpacing);
    return l.size / scale;
}

void Text::relayout() {
    if (!font)
        return;
    const Rect r = rectTransform().rect();
    const float scale = canvasScale();
    const glm::vec4 key{fontSize, r.size.x, r.size.y, scale};
    if (key != laidKey_ || text_ != laidText_ || wrap != laidWrap_ || bestFit != laidBestFit_ ||
        font.get() != laidFont_) {
        laidKey_ = key;
        laidText_ = text_;
        laidWrap_ = wrap;
        laidBestFit_ = bestFit;
        laidFont_ = font.get();
        const std::u32string codePoints = decodeUtf8(text_);
        float size = fontSize;
        for (;;) {
            const int px = std::max(1, static_cast<int>(std::lround(size * scale)));
            layout_ =
                TextLayout::build(*font, codePoints, px, wrap ? r.size.x * scale : 0, lineSpacing);
            const bool fits = layout_.size.x <= r.size.x * scale + 0.5f &&
                              layout_.size.y <= r.size.y * scale + 0.5f;
            if (!bestFit || fits || size <= minFontSize)
                break;
            size = std::max(minFontSize, size - std::max(1.0f, size * 0.05f));
        }
        usedFontSize_ = size;
        layoutScale_ = scale;
    }
    // Align the block (its ink box is the line boxes) inside the rectangle.
    const glm::vec2 block = layout_.size / scale;
    const glm::vec2 f = alignmentFraction(alignment);
    blockOrigin_ = {r.min.x + (r.size.x - block.x) * f.x,
                    r.min.y + block.y + (r.size.y - block.y) * f.y};
}

void Text::populate(DrawContext& context, const glm::mat4& m) {
    if (!font || text_.empty())
        return;
    relayout();
    const glm::vec4 base = drawColor(context);
    if (base.a <= 0.0f)
        return;
    const float scale = layoutScale_;
    if (shadowOffset != glm::vec2(0.0f)) {
        glm::vec4 c = shadowColor;
        c.a *= base.a;
        emit(context, m, shadowOffset, 0, c);
    }
    if (outlineWidth > 0) {
        glm::vec4 c = outlineColor;
        c.a *= base.a;
        emit(context, m, {0, 0}, std::max(1, static_cast<int>(std::lround(outlineWidth * scale))),
             c);
    }
    emit(context, m, {0, 0}, 0, base);
}

void Text::emit(DrawContext& context, const glm::mat4& m, glm::vec2 offsetUnits, int outlinePixels,
                glm::vec4 color) {
    const float scale = layoutScale_;
    const int px = std::max(1, static_cast<int>(std::lround(usedFontSize_ * scale)));
    const float lineLeftFraction = alignmentFraction(alignment).x;
    const float blockWidth = layout_.size.x;
    // Pixel snapping when the widget is drawn at exactly the canvas scale without rotation.
    const bool snap = std::abs(m[0][0] - scale) < 1e-4f && std::abs(m[1][1] - scale) < 1e-4f &&
                      std::abs(m[0][1]) < 1e-6f && std::abs(m[1][0]) < 1e-6f;
    glm::vec2 origin = toScreen(m, blockOrigin_ + offsetUnits);
    glm::vec2 snapShift{0.0f};
    if (snap)
        snapShift = glm::vec2(std::round(origin.x), std::round(origin.y)) - origin;
    for (const TextLayout::Line& line : layout_.lines) {
        const float lineX = (blockWidth - line.width) * lineLeftFraction;
        for (const TextLayout::Placed& p : line.glyphs) {
            const Font::Glyph& g = font->glyph(p.codePoint, px, outlinePixels);
            if (g.empty)
                continue;
            // Pixel offsets from the block's top-left corner, y down, then to local units.
            const float x0 = lineX + p.x + g.bearing.x;
            const float yTop = line.baseline - g.bearing.y;
            const glm::vec2 localMin =
                blockOrigin_ + offsetUnits + glm::vec2(x0, -(yTop + g.size.y)) / scale;
            const glm::vec2 localMax =
                blockOrigin_ + offsetUnits + glm::vec2(x0 + g.size.x, -yTop) / scale;
            const glm::vec2 corners[4] = {toScreen(m, localMin) + snapShift,
                                          toScreen(m, {localMax.x, localMin.y}) + snapShift,
                                          toScreen(m, localMax) + snapShift,
                                          toScreen(m, {localMin.x, localMax.y}) + snapShift};
            const glm::vec2 uvs[4] = {
                {g.uv.x, g.uv.w}, {g.uv.z, g.uv.w}, {g.uv.z, g.uv.y}, {g.uv.x, g.uv.y}};
            context.list->addQuad(font->atlas(), corners, uvs, color, context.clip, true);
        }
    }
}

}  // namespace engine::ui
