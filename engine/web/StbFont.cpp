// engine::ui::Font on stb_truetype, for the web build (engine/ui/Font.cpp is the native one on
// FreeType). Glyphs are rasterised unhinted; an outlined glyph is the plain coverage grown by
// the outline width with a round brush, which stands in for FreeType's stroker.
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"

namespace engine::ui {

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 512;
constexpr int kAtlasMaxHeight = 4096;
constexpr int kPadding = 2;  // bilinear sampling never reaches a neighbour

std::string& searchFolder() {
    static std::string folder;
    return folder;
}

std::shared_ptr<Font> firstFound(const char* file) {
    const std::string candidates[] = {
        searchFolder().empty() ? std::string() : searchFolder() + "/" + file,
        std::string("/usr/share/fonts/truetype/dejavu/") + file,
    };
    for (const std::string& path : candidates)
        if (!path.empty() && std::filesystem::exists(path))
            if (auto font = Font::load(path))
                return font;
    logf("Font: {} not found", file);
    return nullptr;
}

// Grows a coverage bitmap by `radius` pixels on every side: each pixel takes the highest
// coverage within the radius, fading over the last pixel for a smooth rim.
std::vector<unsigned char> dilate(const std::vector<unsigned char>& in, int w, int h, int radius,
                                  int& outW, int& outH) {
    outW = w + 2 * radius;
    outH = h + 2 * radius;
    std::vector<unsigned char> out(static_cast<size_t>(outW) * outH, 0);
    for (int y = 0; y < outH; ++y)
        for (int x = 0; x < outW; ++x) {
            float best = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                const int sy = y - radius + dy;
                if (sy < 0 || sy >= h)
                    continue;
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int sx = x - radius + dx;
                    if (sx < 0 || sx >= w)
                        continue;
                    const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    const float weight = std::clamp(radius + 0.5f - distance, 0.0f, 1.0f);
                    best = std::max(best, weight * in[static_cast<size_t>(sy) * w + sx]);
                }
            }
            out[static_cast<size_t>(y) * outW + x] = static_cast<unsigned char>(best);
        }
    return out;
}

}  // namespace

struct Font::Face {
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    float scale(int pixels) const {
        return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixels));
    }
};

Font::Font(std::string path) : path_(std::move(path)), face_(std::make_unique<Face>()) {}

Font::~Font() = default;

std::map<std::string, std::shared_ptr<Font>>& Font::loadedFonts() {
    static std::map<std::string, std::shared_ptr<Font>> loaded;  // faces stay for the process
    return loaded;
}

std::shared_ptr<Font> Font::load(const std::string& path) {
    auto& loaded = loadedFonts();
    if (auto it = loaded.find(path); it != loaded.end())
        return it->second;
    std::shared_ptr<Font> font(new Font(path));
    std::ifstream in(path, std::ios::binary);
    font->face_->file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const unsigned char* data = font->face_->file.data();
    if (font->face_->file.empty() ||
        stbtt_InitFont(&font->face_->info, data, stbtt_GetFontOffsetForIndex(data, 0)) == 0) {
        logf("Font.load cannot read {}", path);
        return nullptr;
    }
    font->pixels_ =
        engine::Image{kAtlasWidth, kAtlasStartHeight,
                      std::vector<std::uint8_t>(kAtlasWidth * kAtlasStartHeight * 4, 0)};
    for (size_t i = 0; i < font->pixels_.rgba.size(); i += 4)
        font->pixels_.rgba[i] = font->pixels_.rgba[i + 1] = font->pixels_.rgba[i + 2] = 255;
    font->texture_ = Texture::fromImage(font->pixels_, "font:" + path);
    loaded[path] = font;
    return font;
}

std::shared_ptr<Font> Font::regular() {
    static std::shared_ptr<Font> font = firstFound("DejaVuSans.ttf");
    return font;
}

std::shared_ptr<Font> Font::bold() {
    static std::shared_ptr<Font> font = firstFound("DejaVuSans-Bold.ttf");
    return font;
}

void Font::setSearchFolder(const std::string& folder) {
    searchFolder() = folder;
}

Font::Metrics Font::metrics(int pixelSize) {
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &lineGap);
    const float s = face_->scale(pixelSize);
    return {std::round(ascent * s), std::round(-descent * s),
            std::round((ascent - descent + lineGap) * s)};
}

float Font::kerning(char32_t left, char32_t right, int pixelSize) {
    return stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left),
                                         static_cast<int>(right)) *
           face_->scale(pixelSize);
}

void Font::grow() {
    const int height = std::min(kAtlasMaxHeight, pixels_.height * 2);
    pixels_.rgba.resize(static_cast<size_t>(kAtlasWidth) * height * 4, 0);
    for (size_t i = static_cast<size_t>(kAtlasWidth) * pixels_.height * 4; i < pixels_.rgba.size();
         i += 4)
        pixels_.rgba[i] = pixels_.rgba[i + 1] = pixels_.rgba[i + 2] = 255;
    const float ratio = static_cast<float>(pixels_.height) / height;
    pixels_.height = height;
    for (auto& [key, g] : glyphs_) {
        g.uv.y *= ratio;
        g.uv.w *= ratio;
    }
    dirty_ = true;
}

bool Font::reserve(glm::ivec2 size, glm::ivec2& at) {
    if (size.x + 2 * kPadding > kAtlasWidth)
        return false;
    for (;;) {
        if (shelf_.x + size.x + kPadding > kAtlasWidth) {
            shelf_ = {kPadding, shelf_.y + shelfHeight_ + kPadding};
            shelfHeight_ = 0;
        }
        if (shelf_.y + size.y + kPadding <= pixels_.height) {
            at = shelf_;
            shelf_.x += size.x + kPadding;
            shelfHeight_ = std::max(shelfHeight_, size.y);
            return true;
        }
        if (pixels_.height >= kAtlasMaxHeight)
            return false;
        grow();
    }
}

const Font::Glyph& Font::glyph(char32_t codePoint, int pixelSize, int outlinePixels) {
    const auto key = std::make_tuple(codePoint, pixelSize, outlinePixels);
    if (auto it = glyphs_.find(key); it != glyphs_.end())
        return it->second;
    Glyph& g = glyphs_[key];
    const stbtt_fontinfo& info = face_->info;
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codePoint));
    if (index == 0)
        index = stbtt_FindGlyphIndex(&info, '?');
    const float s = face_->scale(pixelSize);
    int advance = 0, leftBearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &leftBearing);
    g.advance = std::round(advance * s);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, index, s, s, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0)
        return g;
    std::vector<unsigned char> coverage(static_cast<size_t>(w) * h, 0);
    stbtt_MakeGlyphBitmap(&info, coverage.data(), w, h, w, s, s, index);
    g.bearing = {x0, -y0};
    if (outlinePixels > 0) {
        int ow = 0, oh = 0;
        coverage = dilate(coverage, w, h, outlinePixels, ow, oh);
        w = ow;
        h = oh;
        g.bearing += glm::ivec2(-outlinePixels, outlinePixels);
    }
    g.size = {w, h};
    glm::ivec2 at{0};
    if (!reserve(g.size, at)) {
        static bool told = false;
        if (!told)
            logf("Font: the glyph atlas of {} is full; new glyphs are not drawn", path_);
        told = true;
        return g;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels_.pixel(at.x + x, at.y + y)[3] = coverage[static_cast<size_t>(y) * w + x];
    g.uv = {static_cast<float>(at.x) / kAtlasWidth, static_cast<float>(at.y) / pixels_.height,
            static_cast<float>(at.x + g.size.x) / kAtlasWidth,
            static_cast<float>(at.y + g.size.y) / pixels_.height};
    g.empty = false;
    dirty_ = true;
    return g;
}

void Font::flushAtlases() {
    for (auto& [path, font] : loadedFonts())
        if (font->dirty_) {
            font->texture_->update(font->pixels_);
            font->dirty_ = false;
        }
}

}  // namespace engine::ui
