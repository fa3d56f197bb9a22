#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine::ui {

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasStartHeight = 512;
constexpr int kAtlasMaxHeight = 4096;
constexpr int kPadding = 2;  // bilinear sampling never reaches a neighbour

// One FreeType library for every face of the process.
FT_Library library() {
    struct Holder {
        FT_Library lib = nullptr;
        Holder() {
            if (FT_Init_FreeType(&lib) != 0)
                lib = nullptr;
        }
        ~Holder() {
            if (lib)
                FT_Done_FreeType(lib);
        }
    };
    static Holder holder;
    return holder.lib;
}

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

}  // namespace

struct Font::Face {
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    int currentSize = 0;
    ~Face() {
        if (stroker)
            FT_Stroker_Done(stroker);
        if (face)
            FT_Done_Face(face);
    }
    void setSize(int pixels) {
        if (currentSize != pixels) {
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
            currentSize = pixels;
        }
    }
};

Font::Font(std::string path) : path_(std::move(path)), face_(std::make_unique<Face>()) {}

Font::~Font() = default;

std::map<std::string, std::shared_ptr<Font>>& Font::loadedFonts() {
    // The library first, so that it is torn down after every face at exit.
    library();
    static std::map<std::string, std::shared_ptr<Font>> loaded;  // faces stay for the process
    return loaded;
}

std::shared_ptr<Font> Font::load(const std::string& path) {
    auto& loaded = loadedFonts();
    if (auto it = loaded.find(path); it != loaded.end())
        return it->second;
    FT_Library lib = library();
    if (!lib)
        return nullptr;
    std::shared_ptr<Font> font(new Font(path));
    if (FT_New_Face(lib, path.c_str(), 0, &font->face_->face) != 0) {
        font->face_->face = nullptr;
        logf("Font.load cannot read {}", path);
        return nullptr;
    }
    FT_Stroker_New(lib, &font->face_->stroker);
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
    face_->setSize(pixelSize);
    const FT_Size_Metrics& m = face_->face->size->metrics;
    return {m.ascender / 64.0f, -m.descender / 64.0f, m.height / 64.0f};
}

float Font::kerning(char32_t left, char32_t right, int pixelSize) {
    if (!FT_HAS_KERNING(face_->face))
        return 0;
    face_->setSize(pixelSize);
    FT_Vector k{};
    FT_Get_Kerning(face_->face, FT_Get_Char_Index(face_->face, left),
                   FT_Get_Char_Index(face_->face, right), FT_KERNING_DEFAULT, &k);
    return k.x / 64.0f;
}

void Font::grow() {
    const int height = std::min(kAtlasMaxHeight, pixels_.height * 2);
    pixels_.rgba.resize(static_cast<size_t>(kAtlasWidth) * height * 4, 0);
    for (size_t i = static_cast<size_t>(kAtlasWidth) * pixels_.height * 4; i < pixels_.rgba.size();
         i += 4)
        pixels_.rgba[i] = pixels_.rgba[i + 1] = pixels_.rgba[i + 2] = 255;
    const float ratio = static_cast<float>(pixels_.height) / height;
    pixels_.height = height;
    // Existing glyphs keep their pixels; only their v coordinates shrink with the taller atlas.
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
    FT_Face face = face_->face;
    face_->setSize(pixelSize);
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (index == 0)
        index = FT_Get_Char_Index(face, U'?');
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0)
        return g;
    g.advance = face->glyph->advance.x / 64.0f;
    FT_Glyph shape = nullptr;
    if (FT_Get_Glyph(face->glyph, &shape) != 0)
        return g;
    if (outlinePixels > 0) {
        FT_Stroker_Set(face_->stroker, outlinePixels * 64, FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        FT_Glyph_StrokeBorder(&shape, face_->stroker, 0, 1);
    }
    if (FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(shape);
        return g;
    }
    auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(shape);
    const FT_Bitmap& bmp = bitmapGlyph->bitmap;
    g.size = {static_cast<int>(bmp.width), static_cast<int>(bmp.rows)};
    g.bearing = {bitmapGlyph->left, bitmapGlyph->top};
    glm::ivec2 at{0};
    const bool ink = g.size.x > 0 && g.size.y > 0;
    if (ink && !reserve(g.size, at)) {
        static bool told = false;
        if (!told)
            logf("Font: the glyph atlas of {} is full; new glyphs are not drawn", path_);
        told = true;
    } else if (ink) {
        for (int y = 0; y < g.size.y; ++y)
            for (int x = 0; x < g.size.x; ++x)
                pixels_.pixel(at.x + x, at.y + y)[3] = bmp.buffer[y * bmp.pitch + x];
        g.uv = {static_cast<float>(at.x) / kAtlasWidth, static_cast<float>(at.y) / pixels_.height,
                static_cast<float>(at.x + g.size.x) / kAtlasWidth,
                static_cast<float>(at.y + g.size.y) / pixels_.height};
        g.empty = false;
        dirty_ = true;
    }
    FT_Done_Glyph(shape);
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
