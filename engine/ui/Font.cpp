/*
 * Opens faces with FreeType and turns characters into atlas bitmaps the first time they are asked
 * for. load() keeps one Font per path, and glyph() caches by code point, size and outline, handing
 * new coverage to place(). A face has one current size shared by all its queries, so each query
 * that depends on the size sets it first. FreeType reports distances in 1/64 pixel, which is why
 * results are divided by 64.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::ui {

namespace {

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
    // Initialised once, on first use; after a failure the handle stays null and load() returns
    // null for every new path.
    static Holder holder;
    return holder.lib;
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
    // Remembers the last size so that runs of glyphs at one size skip the FreeType call. The width
    // of 0 means the same as the height.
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
        // Keeps ~Face() from releasing a face that was never opened. The font is not stored in the
        // map either, so a later load() of this path tries again.
        font->face_->face = nullptr;
        logf("Font.load cannot read {}", path);
        return nullptr;
    }
    FT_Stroker_New(lib, &font->face_->stroker);
    font->startAtlas();
    loaded[path] = font;
    return font;
}

Font::Metrics Font::metrics(int pixelSize) {
    face_->setSize(pixelSize);
    const FT_Size_Metrics& m = face_->face->size->metrics;
    // FreeType's descender is negative below the baseline, so it is negated: -256 becomes 4
    // pixels.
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

const Font::Glyph& Font::glyph(char32_t codePoint, int pixelSize, int outlinePixels) {
    const auto key = std::make_tuple(codePoint, pixelSize, outlinePixels);
    if (auto it = glyphs_.find(key); it != glyphs_.end())
        return it->second;
    // Stored before rasterising, so a glyph that fails stays cached as empty and is not tried
    // again. Map references survive later insertions, and grow() updates the uv in place.
    Glyph& g = glyphs_[key];
    FT_Face face = face_->face;
    face_->setSize(pixelSize);
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // Index 0 means the face lacks the character; the question mark drawn instead is cached under
    // the original code point.
    if (index == 0)
        index = FT_Get_Char_Index(face, U'?');
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0)
        return g;
    g.advance = face->glyph->advance.x / 64.0f;
    FT_Glyph shape = nullptr;
    if (FT_Get_Glyph(face->glyph, &shape) != 0)
        return g;
    if (outlinePixels > 0) {
        // The radius is in 1/64 pixel, so 2 pixels become 128. The stroker's outside border
        // replaces the shape, while the advance, read earlier, stays that of the plain glyph.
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
    // A space has no bitmap and stays empty but keeps its advance. place() has to copy the
    // coverage before the glyph that owns it is freed.
    if (g.size.x > 0 && g.size.y > 0)
        place(g, bmp.buffer, bmp.pitch);
    FT_Done_Glyph(shape);
    return g;
}

}  // namespace engine::ui
