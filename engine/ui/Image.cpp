/*
 * Turns a sprite and a rectangle into textured quads for the draw list. populate() picks the
 * sprite, fits the rectangle to its aspect if asked, and hands both to the drawing method for the
 * type. Each method works out corners in local units and matching fractions of the sprite, which
 * spriteUv() maps into the sprite's part of the texture; quad() then transforms the corners to
 * window pixels and adds colour and clip.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/DrawList2D.h"

namespace engine::ui {

namespace {

// Sprite uv at a fraction of the sprite (x right, y up); v0 is the image's top row.
glm::vec2 spriteUv(const Sprite& s, glm::vec2 f) {
    // v runs down the image while f.y runs up, so f.y = 0 picks the bottom edge uvRect.w and f.y =
    // 1 the top edge uvRect.y.
    return {s.uvRect.x + (s.uvRect.z - s.uvRect.x) * f.x,
            s.uvRect.w + (s.uvRect.y - s.uvRect.w) * f.y};
}

Rect preserveAspectRect(Rect r, glm::vec2 spriteSize) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.size.x <= 0 || r.size.y <= 0)
        return r;
    const float spriteRatio = spriteSize.x / spriteSize.y;
    const float rectRatio = r.size.x / r.size.y;
    glm::vec2 size = r.size;
    // The side that would overflow is the one reduced: a 200x100 sprite in a 100x100 rectangle has
    // ratio 2 against 1, so it becomes 100x50, centred with 25 units free above and below.
    if (spriteRatio > rectRatio)
        size.y = size.x / spriteRatio;
    else
        size.x = size.y * spriteRatio;
    return {r.center() - size * 0.5f, size};
}

}  // namespace

void Image::setFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::populate(DrawContext& context, const glm::mat4& m) {
    const Sprite& s = activeSprite();
    Rect r = rectTransform().rect();
    if (preserveAspect && s.texture)
        r = preserveAspectRect(r, s.pixelSize());
    // Skips invisible or empty images, so the drawing methods can count on a positive size.
    if (drawColor(context).a <= 0.0f || r.size.x <= 0 || r.size.y <= 0)
        return;
    switch (type) {
        case Type::Simple:
            drawSimple(context, m, r, s);
            break;
        case Type::Sliced:
            drawSliced(context, m, r, s);
            break;
        case Type::Filled:
            drawFilled(context, m, r, s);
            break;
    }
}

void Image::quad(DrawContext& context, const glm::mat4& m, const glm::vec2 pos[4],
                 const glm::vec2 uv[4], const Sprite& s) {
    glm::vec2 corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = toScreen(m, pos[i]);
    context.list->addQuad(s.texture, corners, uv, drawColor(context), context.clip);
}

void Image::drawSimple(DrawContext& context, const glm::mat4& m, Rect r, const Sprite& s) {
    const glm::vec2 pos[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
    const glm::vec2 uv[4] = {spriteUv(s, {0, 0}), spriteUv(s, {1, 0}), spriteUv(s, {1, 1}),
                             spriteUv(s, {0, 1})};
    quad(context, m, pos, uv, s);
}

void Image::drawSliced(DrawContext& context, const glm::mat4& m, Rect r, const Sprite& s) {
    const glm::vec2 px = s.pixelSize();
    // Without a texture or a border there is nothing to slice, and the divisions by the pixel size
    // below need it to be positive.
    if (!s.texture || px.x <= 0 || px.y <= 0 || s.border == glm::vec4(0)) {
        drawSimple(context, m, r, s);
        return;
    }
    // Borders in local units, shrunk together when the rectangle is smaller than they are.
    glm::vec4 b = s.border * borderScale;
    // Two borders of 30 in a width of 40 give 40 / 60, so each shrinks to 20 and they meet without
    // crossing. The two axes shrink separately.
    const float fx = (b.x + b.z) > r.size.x ? r.size.x / (b.x + b.z) : 1.0f;
    const float fy = (b.y + b.w) > r.size.y ? r.size.y / (b.y + b.w) : 1.0f;
    b.x *= fx;
    b.z *= fx;
    b.y *= fy;
    b.w *= fy;
    const float xs[4] = {r.min.x, r.min.x + b.x, r.max().x - b.z, r.max().x};
    const float ys[4] = {r.min.y, r.min.y + b.y, r.max().y - b.w, r.max().y};
    // The texture cuts use the unscaled border: 16 pixels of a 64-pixel sprite cut at 0.25
    // whatever borderScale or the shrinking did to the drawn size.
    const float us[4] = {0, s.border.x / px.x, 1 - s.border.z / px.x, 1};
    const float vs[4] = {0, s.border.y / px.y, 1 - s.border.w / px.y, 1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Borders that meet leave a middle strip of no width, and a zero border leaves no edge
            // strip; neither needs a quad.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0)
                continue;
            const glm::vec2 pos[4] = {
                {xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}};
            const glm::vec2 uv[4] = {spriteUv(s, {us[i], vs[j]}), spriteUv(s, {us[i + 1], vs[j]}),
                                     spriteUv(s, {us[i + 1], vs[j + 1]}),
                                     spriteUv(s, {us[i], vs[j + 1]})};
            quad(context, m, pos, uv, s);
        }
    }
}

void Image::drawFilled(DrawContext& context, const glm::mat4& m, Rect r, const Sprite& s) {
    // Clamped again because fillAmount is public and can be set without setFillAmount().
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f)
        return;
    auto at = [&](glm::vec2 f) { return r.min + f * r.size; };
    if (fillMethod != FillMethod::Radial360) {
        glm::vec2 lo{0, 0}, hi{1, 1};
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        // The same fractions cut both rectangle and sprite, so the picture is uncovered rather
        // than squeezed. Horizontal at 0.3 spans 0 to 0.3 from origin 0, and 0.7 to 1 from any
        // other.
        if (fillOrigin == 0)
            hi[axis] = amount;
        else
            lo[axis] = 1.0f - amount;
        const glm::vec2 f[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
        glm::vec2 pos[4], uv[4];
        for (int i = 0; i < 4; ++i) {
            pos[i] = at(f[i]);
            uv[i] = spriteUv(s, f[i]);
        }
        quad(context, m, pos, uv, s);
        return;
    }
    // Radial: a fan from the centre over the swept part of the rectangle's outline, as
    // triangles (quads with a repeated corner).
    constexpr float kPi = 3.14159265358979f;
    const float startAngle = -kPi / 2 + fillOrigin * (kPi / 2) * (fillClockwise ? -1.0f : 1.0f);
    const float sweep = amount * 2 * kPi * (fillClockwise ? -1.0f : 1.0f);
    // A full turn takes 48 slices and a quarter 12, so a slice spans about 7.5 degrees; tiny
    // amounts still get two.
    const int steps = std::max(2, static_cast<int>(std::ceil(amount * 48)));
    auto boundary = [&](float angle) {
        // The point where the ray from the centre at `angle` leaves the unit square.
        glm::vec2 d{std::cos(angle), std::sin(angle)};
        // Scales the direction until its larger component is 0.5, which lands on the square's
        // edge: 0 degrees gives (1, 0.5) and 45 degrees the corner (1, 1).
        const float k = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
        return glm::vec2(0.5f) + d * k;
    };
    const glm::vec2 c{0.5f, 0.5f};
    for (int i = 0; i < steps; ++i) {
        const glm::vec2 a = boundary(startAngle + sweep * static_cast<float>(i) / steps);
        const glm::vec2 b = boundary(startAngle + sweep * static_cast<float>(i + 1) / steps);
        const glm::vec2 f[4] = {c, a, b, b};
        glm::vec2 pos[4], uv[4];
        for (int k = 0; k < 4; ++k) {
            // The sweep is measured in the unit square and stretched here to the rectangle, so a
            // quarter turn covers a quarter of the area even when the sides differ.
            pos[k] = at(f[k]);
            uv[k] = spriteUv(s, f[k]);
        }
        quad(context, m, pos, uv, s);
    }
}

}  // namespace engine::ui
