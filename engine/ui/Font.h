#pragma once
#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/Image.h"
#include "engine/render/Texture.h"

namespace engine::ui {

// A TrueType face whose glyphs are rasterised on demand, at whole pixel sizes, into one atlas
// texture (coverage in alpha, white colour). Outlined glyphs (the fill grown by a stroke) are
// kept beside the plain ones so text can carry a dark rim for readability over the court.
class Font {
  public:
    struct Glyph {
        glm::vec4 uv{0.0f};     // u0, v0 (top), u1, v1 in the atlas
        glm::ivec2 size{0};     // bitmap size in pixels
        glm::ivec2 bearing{0};  // left and top of the bitmap from the pen position
        float advance = 0;      // pen advance in pixels
        bool empty = true;      // nothing to draw (a space)
    };
    struct Metrics {
        float ascender = 0;   // above the baseline, pixels
        float descender = 0;  // below the baseline, pixels (positive)
        float lineHeight = 0;
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Loads a font file once per path; null (and one log line) when it cannot be read.
    static std::shared_ptr<Font> load(const std::string& path);
    // The UI faces: DejaVu Sans and DejaVu Sans Bold, from the assets' Fonts folder when it has
    // them, else from the system.
    static std::shared_ptr<Font> regular();
    static std::shared_ptr<Font> bold();
    // Where regular() and bold() look first (the app points it at its assets folder).
    static void setSearchFolder(const std::string& folder);

    const Glyph& glyph(char32_t codePoint, int pixelSize, int outlinePixels = 0);
    float kerning(char32_t left, char32_t right, int pixelSize);
    Metrics metrics(int pixelSize);
    // The atlas texture; its pixels catch up with new glyphs at flushAtlases().
    const std::shared_ptr<Texture>& atlas() const { return texture_; }
    // Copies newly rasterised glyphs of every font into their textures (once per UI pass).
    static void flushAtlases();
    const std::string& path() const { return path_; }

  private:
    struct Face;
    explicit Font(std::string path);
    static std::map<std::string, std::shared_ptr<Font>>& loadedFonts();
    // The glyph atlas, the same whichever rasteriser fills it (FontAtlas.cpp): an empty white
    // atlas, a free place on its shelves, and a glyph's coverage copied in.
    void startAtlas();
    bool reserve(glm::ivec2 size, glm::ivec2& at);
    void grow();
    void place(Glyph& g, const unsigned char* coverage, int pitch);

    std::string path_;
    std::unique_ptr<Face> face_;
    std::map<std::tuple<char32_t, int, int>, Glyph> glyphs_;
    engine::Image pixels_;
    std::shared_ptr<Texture> texture_;
    bool dirty_ = false;
    glm::ivec2 shelf_{1, 1};  // pen of the current shelf
    int shelfHeight_ = 0;
};

}  // namespace engine::ui
