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
        balanceLines != laidBalance_ || font.get() != laidFont_) {
        laidKey_ = key;
        laidText_ = text_;
        laidWrap_ = wrap;
        laidBalance_ = balanceLines;
        laidBestFit_ = bestFit;
        laidFont_ = font.get();
        const std::u32string codePoints = decodeUtf8(text_);
        float size = fontSize;
        for (;;) {
            const int px = std::max(1, static_cast<int>(std::lround(size * scale)));
            const float width = wrap ? r.size.x * scale : 0;
            layout_ = balanceLines
                          ? TextLayout::buildBalanced(*font, codePoints, px, width, lineSpacing)
                          : TextLayout::build(*font, codePoints, px, width, lineSpacing);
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
    // Glyphs are rasterised near the size they appear at: a dialog shown at 0.6 scale or a
    // preview at 0.4 stays sharp. The ratio to the layout's scale is rounded to steps of about
    // 12 %, so a growing or shrinking text makes a few glyph sizes, not one per frame; within 10 %
    // (a pressed button) the layout's own size is used.
    const float drawn = glm::length(glm::vec2(m[0]));
    float ratio = layoutScale_ > 0 ? drawn / layoutScale_ : 1.0f;
    if (ratio > 0.9f && ratio < 1.1f)
        ratio = 1.0f;
    else if (ratio > 0.0f)
        ratio = std::exp2(std::round(std::log2(ratio) * 6.0f) / 6.0f);
    else
        return;
    const float renderScale = layoutScale_ * ratio;
    if (shadowOffset != glm::vec2(0.0f)) {
        glm::vec4 c = shadowColor;
        c.a *= base.a;
        emit(context, m, shadowOffset, 0, c, renderScale);
    }
    if (outlineWidth > 0) {
        glm::vec4 c = outlineColor;
        c.a *= base.a;
        emit(context, m, {0, 0},
             std::max(1, static_cast<int>(std::lround(outlineWidth * renderScale))), c,
             renderScale);
    }
    emit(context, m, {0, 0}, 0, base, renderScale);
}

void Text::emit(DrawContext& context, const glm::mat4& m, glm::vec2 offsetUnits, int outlinePixels,
                glm::vec4 color, float renderScale) {
    const float scale = layoutScale_;
    const int px = std::max(1, static_cast<int>(std::lround(usedFontSize_ * renderScale)));
    const float lineLeftFraction = alignmentFraction(alignment).x;
    const float blockWidth = layout_.size.x;
    // Pixel snapping when the widget is drawn at exactly its raster scale without rotation.
    const bool snap = std::abs(m[0][0] - renderScale) < 1e-4f &&
                      std::abs(m[1][1] - renderScale) < 1e-4f && std::abs(m[0][1]) < 1e-6f &&
                      std::abs(m[1][0]) < 1e-6f;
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
            // The pen comes from the layout (its pixels), the bitmap from the raster size;
            // both go to local units from the block's top-left corner, y down.
            const glm::vec2 pen{(lineX + p.x) / scale, line.baseline / scale};
            const glm::vec2 topLeft = pen + glm::vec2(g.bearing.x, -g.bearing.y) / renderScale;
            const glm::vec2 size = glm::vec2(g.size) / renderScale;
            const glm::vec2 base = blockOrigin_ + offsetUnits;
            const glm::vec2 localMin = base + glm::vec2(topLeft.x, -(topLeft.y + size.y));
            const glm::vec2 localMax = base + glm::vec2(topLeft.x + size.x, -topLeft.y);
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
