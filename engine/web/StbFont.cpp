// engine::ui::Font on stb_truetype, for the web build (engine/ui/Font.cpp is the native one on
// FreeType). Glyphs are rasterised unhinted; an outlined glyph is the plain coverage grown by
// the outline width with a round brush, which stands in for FreeType's stroker.
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"

namespace engine::ui {

namespace {

// Grows a coverage bitmap by `radius` pixels on every side: each pixel takes the highest
// coverage within the radius, fading over the last pixel for a smooth rim.
std::vector<unsigned char> dilate(const std::vector<unsigned char>& in, int w, int h, int radius,
                                  int& outW, int& outH) {
    // The rim needs `radius` extra pixels on both sides, so a 10 by 12 glyph with radius 2 becomes
    // 14 by 16.
    outW = w + 2 * radius;
    outH = h + 2 * radius;
    std::vector<unsigned char> out(static_cast<size_t>(outW) * outH, 0);
    for (int y = 0; y < outH; ++y)
        for (int x = 0; x < outW; ++x) {
            float best = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                // Output pixel (radius, radius) lies over input pixel (0, 0); samples outside the
                // input count as empty.
                const int sy = y - radius + dy;
                if (sy < 0 || sy >= h)
                    continue;
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int sx = x - radius + dx;
                    if (sx < 0 || sx >= w)
                        continue;
                    const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // With radius 2, a sample 1 pixel away counts fully, one at 2 counts half, and
                    // the corner at 2.83 not at all, which makes the brush round.
                    const float weight = std::clamp(radius + 0.5f - distance, 0.0f, 1.0f);
                    best = std::max(best, weight * in[static_cast<size_t>(sy) * w + sx]);
                }
            }
            out[static_cast<size_t>(y) * outW + x] = static_cast<unsigned char>(best);
        }
    return out;
}

}  // namespace

// stb_truetype doesn't copy the font: `info` points into `file`, so the bytes must stay unchanged
// for as long as the face is used.
struct Font::Face {
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    float scale(int pixels) const {
        // Pixel size means the em square, not ascent to descent: with 2048 units per em, 32 pixels
        // gives 1/64 pixel per unit.
        return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixels));
    }
};

Font::Font(std::string path) : path_(std::move(path)), face_(std::make_unique<Face>()) {}

Font::~Font() = default;

std::map<std::string, std::shared_ptr<Font>>& Font::loadedFonts() {
    static std::map<std::string, std::shared_ptr<Font>> loaded;  // faces stay for the process
    return loaded;
}

// Fonts are shared by path. A failed load returns null and isn't remembered, so the next call
// reads the file again.
std::shared_ptr<Font> Font::load(const std::string& path) {
    auto& loaded = loadedFonts();
    if (auto it = loaded.find(path); it != loaded.end())
        return it->second;
    std::shared_ptr<Font> font(new Font(path));
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened leaves this empty, and the check below reports it along with
    // unreadable fonts.
    font->face_->file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const unsigned char* data = font->face_->file.data();
    // The empty test must come first, since the stb calls read the header straight from `data`.
    if (font->face_->file.empty() ||
        stbtt_InitFont(&font->face_->info, data, stbtt_GetFontOffsetForIndex(data, 0)) == 0) {
        logf("Font.load cannot read {}", path);
        return nullptr;
    }
    font->startAtlas();
    loaded[path] = font;
    return font;
}

Font::Metrics Font::metrics(int pixelSize) {
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &lineGap);
    const float s = face_->scale(pixelSize);
    // Font units point up, so descent is negative and is flipped here. At 1/64 scale, ascent 1900,
    // descent -500 and no gap give 30, 8 and a line height of 38.
    return {std::round(ascent * s), std::round(-descent * s),
            std::round((ascent - descent + lineGap) * s)};
}

// Left unrounded, unlike the glyph advance, so the result can be a fraction of a pixel.
float Font::kerning(char32_t left, char32_t right, int pixelSize) {
    return stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left),
                                         static_cast<int>(right)) *
           face_->scale(pixelSize);
}

// Rasterises on first request and caches by code point, size and outline width, so each
// combination has its own entry.
const Font::Glyph& Font::glyph(char32_t codePoint, int pixelSize, int outlinePixels) {
    const auto key = std::make_tuple(codePoint, pixelSize, outlinePixels);
    if (auto it = glyphs_.find(key); it != glyphs_.end())
        return it->second;
    Glyph& g = glyphs_[key];
    const stbtt_fontinfo& info = face_->info;
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codePoint));
    // Index 0 means the font lacks the character. The '?' shape is cached under the requested code
    // point; if that is missing too, the font's own glyph 0 is drawn.
    if (index == 0)
        index = stbtt_FindGlyphIndex(&info, '?');
    const float s = face_->scale(pixelSize);
    int advance = 0, leftBearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &leftBearing);
    g.advance = std::round(advance * s);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, index, s, s, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // Blank glyphs such as the space have an advance but no pixels; they stay cached and take no
    // atlas space.
    if (w <= 0 || h <= 0)
        return g;
    std::vector<unsigned char> coverage(static_cast<size_t>(w) * h, 0);
    stbtt_MakeGlyphBitmap(&info, coverage.data(), w, h, w, s, s, index);
    // The bitmap box has y pointing down from the baseline, so a top edge at y0 = -12 becomes a
    // bearing of 12 upwards.
    g.bearing = {x0, -y0};
    if (outlinePixels > 0) {
        int ow = 0, oh = 0;
        coverage = dilate(coverage, w, h, outlinePixels, ow, oh);
        w = ow;
        h = oh;
        // The grown bitmap starts further left and higher: bearing (1, 12) with outline 2 becomes
        // (-1, 14). The advance is unchanged, so outlined and plain text space alike.
        g.bearing += glm::ivec2(-outlinePixels, outlinePixels);
    }
    g.size = {w, h};
    // Rows are tightly packed, so the width, after any growth, is also the row stride.
    place(g, coverage.data(), w);
    return g;
}

}  // namespace engine::ui
