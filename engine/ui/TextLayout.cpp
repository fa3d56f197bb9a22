#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace engine::ui {

TextLayout TextLayout::build(Font& font, const std::u32string& text, int pixelSize, float maxWidth,
                             float lineSpacing) {
    TextLayout layout;
    const Font::Metrics metrics = font.metrics(pixelSize);
    layout.lineHeight = metrics.lineHeight * lineSpacing;
    layout.ascender = metrics.ascender;

    Line line;
    auto finishLine = [&](size_t nextIndex) {
        // Trailing spaces do not count towards the line's width.
        float width = 0;
        for (const Placed& p : line.glyphs)
            if (p.codePoint != U' ')
                width = std::max(width, p.x + p.advance);
        line.width = width;
        layout.lines.push_back(std::move(line));
        line = Line{};
        line.firstIndex = nextIndex;
    };

    float pen = 0;
    size_t lastBreak = 0;  // index in line.glyphs after the last space, 0 when none
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t cp = text[i];
        if (cp == U'\n') {
            finishLine(i + 1);
            pen = 0;
            lastBreak = 0;
            continue;
        }
        float advance = font.glyph(cp, pixelSize).advance;
        if (i + 1 < text.size())
            advance += font.kerning(cp, text[i + 1], pixelSize);
        if (maxWidth > 0 && cp != U' ' && pen + advance > maxWidth && !line.glyphs.empty()) {
            // Move the current word to a new line, or split it when it fills the line alone.
            std::vector<Placed> carried;
            if (lastBreak > 0) {
                carried.assign(line.glyphs.begin() + static_cast<long>(lastBreak),
                               line.glyphs.end());
                line.glyphs.resize(lastBreak);
            }
            const size_t next = carried.empty() ? i : carried.front().index;
            finishLine(next);
            pen = 0;
            for (Placed p : carried) {
                p.x = pen;
                pen += p.advance;
                line.glyphs.push_back(p);
            }
            lastBreak = 0;
        }
        line.glyphs.push_back({cp, pen, advance, i});
        pen += advance;
        if (cp == U' ')
            lastBreak = line.glyphs.size();
    }
    finishLine(text.size());

    float y = 0;
    for (Line& l : layout.lines) {
        l.baseline = y + metrics.ascender;
        y += layout.lineHeight;
        layout.size.x = std::max(layout.size.x, l.width);
    }
    // The last line ends at its descender, not at a full line gap.
    layout.size.y = layout.lines.empty() ? 0
                                         : (layout.lines.size() - 1) * layout.lineHeight +
                                               metrics.ascender + metrics.descender;
    return layout;
}

TextLayout TextLayout::buildBalanced(Font& font, const std::u32string& text, int pixelSize,
                                     float maxWidth, float lineSpacing) {
    TextLayout best = build(font, text, pixelSize, maxWidth, lineSpacing);
    const size_t count = best.lines.size();
    if (maxWidth <= 0 || count < 2)
        return best;
    // A line that starts after anything but a space or a newline split a word.
    auto breaksAtSpaces = [&text](const TextLayout& l) {
        for (size_t i = 1; i < l.lines.size(); ++i) {
            const size_t first = l.lines[i].firstIndex;
            if (first == 0 || first > text.size() ||
                (text[first - 1] != U' ' && text[first - 1] != U'\n'))
                return false;
        }
        return true;
    };
    if (!breaksAtSpaces(best))
        return best;
    // Bisect the width: 12 halvings bring it within a pixel of the narrowest for any panel.
    float low = maxWidth / static_cast<float>(count);
    float high = maxWidth;
    for (int step = 0; step < 12 && high - low > 0.5f; ++step) {
        const float mid = (low + high) * 0.5f;
        TextLayout candidate = build(font, text, pixelSize, mid, lineSpacing);
        if (candidate.lines.size() == count && breaksAtSpaces(candidate)) {
            best = std::move(candidate);
            high = mid;
        } else {
            low = mid;
        }
    }
    return best;
}

}  // namespace engine::ui
