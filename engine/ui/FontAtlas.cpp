// The part of Font that does not depend on the rasteriser: where the two faces are looked for,
// and the glyph atlas (shelves in one RGBA texture, coverage in alpha on white). Font.cpp fills it
// with FreeType on native builds, engine/web/StbFont.cpp with stb_truetype in the browser.
#include <algorithm>
#include <cstddef>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"

namespace engine::ui {

namespace {

// The width is fixed and only the height doubles, 512 to 1024 to 2048 to 4096, so u coordinates
// never need rewriting.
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
    // The search folder wins over the system one. A file that exists but cannot be loaded falls
    // through to the next candidate.
    for (const std::string& path : candidates)
        if (!path.empty() && std::filesystem::exists(path))
            if (auto font = Font::load(path))
                return font;
    logf("Font: {} not found", file);
    return nullptr;
}

}  // namespace

std::shared_ptr<Font> Font::regular() {
    // The search runs once, on the first call, and its result is kept even when null, so
    // setSearchFolder() must come before it.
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

void Font::startAtlas() {
    pixels_ = engine::Image{kAtlasWidth, kAtlasStartHeight,
                            std::vector<std::uint8_t>(kAtlasWidth * kAtlasStartHeight * 4, 0)};
    // Empty texels are white with zero alpha, so filtering at a glyph's edge blends only the
    // coverage and brings in no dark fringe.
    for (size_t i = 0; i < pixels_.rgba.size(); i += 4)
        pixels_.rgba[i] = pixels_.rgba[i + 1] = pixels_.rgba[i + 2] = 255;
    texture_ = Texture::fromImage(pixels_, "font:" + path_);
}

void Font::grow() {
    const int height = std::min(kAtlasMaxHeight, pixels_.height * 2);
    pixels_.rgba.resize(static_cast<size_t>(kAtlasWidth) * height * 4, 0);
    // Rows are stored one after another at a constant width, so the resize leaves old texels in
    // place and only the added rows need whitening. This start and the ratio below both need the
    // old height, which is replaced afterwards.
    for (size_t i = static_cast<size_t>(kAtlasWidth) * pixels_.height * 4; i < pixels_.rgba.size();
         i += 4)
        pixels_.rgba[i] = pixels_.rgba[i + 1] = pixels_.rgba[i + 2] = 255;
    const float ratio = static_cast<float>(pixels_.height) / height;
    pixels_.height = height;
    // Existing glyphs keep their pixels; only their v coordinates shrink with the taller atlas.
    for (auto& [key, g] : glyphs_) {
        // From 512 to 1024 rows the ratio is 0.5: a glyph at row 128 goes from v 0.25 to 0.125,
        // still row 128.
        g.uv.y *= ratio;
        g.uv.w *= ratio;
    }
    dirty_ = true;
}

bool Font::reserve(glm::ivec2 size, glm::ivec2& at) {
    // A glyph wider than 1020 pixels fits on no shelf, and growing adds only height.
    if (size.x + 2 * kPadding > kAtlasWidth)
        return false;
    for (;;) {
        // A full shelf is closed below its tallest glyph: one at y 1 with height 20 puts the next
        // at 1 + 20 + 2 = 23.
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
        // The pen stays where it is, so the next turn retries the same spot in the taller atlas.
        grow();
    }
}

void Font::place(Glyph& g, const unsigned char* coverage, int pitch) {
    glm::ivec2 at{0};
    if (!reserve(g.size, at)) {
        static bool told = false;
        if (!told)
            logf("Font: the glyph atlas of {} is full; new glyphs are not drawn", path_);
        told = true;
        return;
    }
    // pitch is the byte step between rows and may differ from the width; the signed product also
    // allows a negative one. Only alpha is written.
    for (int y = 0; y < g.size.y; ++y)
        for (int x = 0; x < g.size.x; ++x)
            pixels_.pixel(at.x + x, at.y + y)[3] =
                coverage[static_cast<std::ptrdiff_t>(y) * pitch + x];
    // Divides by the height as it is after reserve(), which may have grown the atlas.
    g.uv = {static_cast<float>(at.x) / kAtlasWidth, static_cast<float>(at.y) / pixels_.height,
            static_cast<float>(at.x + g.size.x) / kAtlasWidth,
            static_cast<float>(at.y + g.size.y) / pixels_.height};
    g.empty = false;
    dirty_ = true;
}

void Font::flushAtlases() {
    for (auto& [path, font] : loadedFonts())
        if (font->dirty_) {
            // Uploads the whole image once, however many glyphs were added since the last flush.
            font->texture_->update(font->pixels_);
            font->dirty_ = false;
        }
}

}  // namespace engine::ui
