/*
 * Turns text into glyph bitmaps with FreeType. layout walks the string, tracks the pen and hands
 * each rendered glyph to a callback; measure grows an ink box from them and draw blends their
 * coverage into a canvas, so both see the same positions for the same style. The face and stroker
 * are shared, and layout changes them although it is const, so one Font must not be used from two
 * threads at once.
 */
#include "Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <cmath>
#include <functional>
#include <stdexcept>

namespace spritegen {

namespace {

struct GlyphDeleter {
    void operator()(FT_Glyph g) const { FT_Done_Glyph(g); }
};
using GlyphPtr = std::unique_ptr<std::remove_pointer_t<FT_Glyph>, GlyphDeleter>;

}  // namespace

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;

    // Releases in reverse order of creation, as the stroker and face belong to the library. The
    // null checks let a partly built Impl be destroyed.
    ~Impl() {
        if (stroker) {
            FT_Stroker_Done(stroker);
        }
        if (face) {
            FT_Done_Face(face);
        }
        if (library) {
            FT_Done_FreeType(library);
        }
    }

    // Calls `visit` with each glyph rendered to a bitmap and the pen position (pixels).
    void layout(const std::string& text, const TextStyle& style,
                const std::function<void(FT_BitmapGlyph, float penX, float penY)>& visit) const {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::lround(style.size)));
        // FreeType matrices are 16.16 fixed point, so 0x10000 is 1.0; a shear of 0.16 moves a
        // point 10 px above the baseline 1.6 px to the right.
        FT_Matrix shear{0x10000, static_cast<FT_Fixed>(style.shear * 0x10000), 0, 0x10000};
        float pen = 0.f;
        FT_UInt previous = 0;
        for (unsigned char ch : text) {
            FT_UInt index = FT_Get_Char_Index(face, ch);
            // Glyph index 0 means the face lacks the character, so such pairs get no kerning.
            // Kerning and advances arrive in 26.6 units, hence the division by 64.
            if (previous && index) {
                FT_Vector kern;
                FT_Get_Kerning(face, previous, index, FT_KERNING_UNFITTED, &kern);
                pen += kern.x / 64.f;
            }
            previous = index;
            if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) {
                continue;
            }
            // Read before any stroking, so a thicker outline does not spread the letters and
            // stroked layers line up with the plain text.
            float advance = face->glyph->advance.x / 64.f + style.tracking;
            FT_Glyph raw = nullptr;
            if (FT_Get_Glyph(face->glyph, &raw)) {
                continue;
            }
            GlyphPtr glyph(raw);
            FT_Glyph_Transform(glyph.get(), &shear, nullptr);
            if (style.stroke > 0.f) {
                FT_Stroker_Set(stroker, static_cast<FT_Fixed>(style.stroke * 64.f),
                               FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
                // The call replaces the pointer and destroys the old glyph, so ownership is given
                // up first and taken back afterwards. The two flags select the outside border and
                // that destruction.
                FT_Glyph g = glyph.release();
                FT_Glyph_StrokeBorder(&g, stroker, false, true);
                glyph.reset(g);
            }
            // The whole part of the pen goes to the callback and the fraction is rendered into the
            // bitmap: a pen at 10.25 gives 10 and a shift of 16/64 px.
            float whole = std::floor(pen);
            FT_Vector subpixel{static_cast<FT_Pos>((pen - whole) * 64.f), 0};
            FT_Glyph g = glyph.release();
            if (FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, &subpixel, true) == 0) {
                glyph.reset(g);
                visit(reinterpret_cast<FT_BitmapGlyph>(glyph.get()), whole, 0.f);
            } else {
                // On failure the glyph has not been replaced, so it is taken back here to be
                // freed.
                glyph.reset(g);
            }
            pen += advance;
        }
    }
};

Font::Font(const std::string& path) : _impl(std::make_unique<Impl>()) {
    // The || chain stops at the first error. _impl is already constructed when this throws, so its
    // destructor frees whatever was opened.
    if (FT_Init_FreeType(&_impl->library) ||
        FT_New_Face(_impl->library, path.c_str(), 0, &_impl->face) ||
        FT_Stroker_New(_impl->library, &_impl->stroker)) {
        throw std::runtime_error("cannot load font " + path);
    }
}

Font::~Font() = default;

TextBox Font::measure(const std::string& text, const TextStyle& style) const {
    // Starts inverted so that the first inked glyph sets all four sides; if none has ink, as with
    // a text of spaces, it stays inverted and an empty box is returned below.
    TextBox box{1e9f, 1e9f, -1e9f, -1e9f};
    _impl->layout(text, style, [&](FT_BitmapGlyph g, float x, float y) {
        if (g->bitmap.width == 0) {
            return;
        }
        box.left = std::min(box.left, x + g->left);
        box.right = std::max(box.right, x + g->left + g->bitmap.width);
        box.top = std::min(box.top, y - g->top);
        box.bottom = std::max(box.bottom, y - g->top + g->bitmap.rows);
    });
    if (box.left > box.right) {
        return {};
    }
    return box;
}

void Font::draw(Canvas& target, const std::string& text, glm::vec2 origin, const TextStyle& style,
                Color color) const {
    // The origin snaps to whole pixels, so every term in the blend position is integral and only
    // the pen carries a subpixel shift.
    float ox = std::floor(origin.x);
    float oy = std::floor(origin.y + 0.5f);
    TextStyle shifted = style;
    _impl->layout(text, shifted, [&](FT_BitmapGlyph g, float x, float y) {
        const FT_Bitmap& bm = g->bitmap;
        for (unsigned row = 0; row < bm.rows; ++row) {
            for (unsigned col = 0; col < bm.width; ++col) {
                float cov = bm.buffer[row * bm.pitch + col] / 255.f;
                if (cov > 0.f) {
                    target.blend(static_cast<int>(ox + x + g->left + col),
                                 static_cast<int>(oy + y - g->top + row), color, cov);
                }
            }
        }
    });
}

glm::vec2 Font::centred(const std::string& text, const TextStyle& style, glm::vec2 centre) const {
    TextBox box = measure(text, style);
    return {centre.x - (box.left + box.right) / 2.f, centre.y - (box.top + box.bottom) / 2.f};
}

}  // namespace spritegen
