/*
 * Lays out widgets in a UIFixture, steps it, draws the resulting list on the CPU and probes single
 * pixels of the image. Positions are written in canvas units from the centre, and screenPoint
 * turns them into pixels. The wrapping and font size tests don't draw at all: they change the
 * text's settings, call relayout and read the lines back. One last test only writes a picture, and
 * only when asked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "SoftwareRaster.h"
#include "UITestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ShapeSprites.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;
using engine::test::pixelAt;
using engine::test::rasterize;
using engine::test::UIFixture;

namespace {

// On opaque black, untouched pixels read 0 and the alpha of a white shape shows directly as
// brightness.
constexpr glm::vec4 kBlack{0, 0, 0, 1};

// Renders the fixture's UI on the CPU and returns the frame.
engine::Image frameOf(UIFixture& f) {
    // Call after the fixture has stepped, and while it is alive: the list is borrowed from the
    // current UI system and drawn at once.
    const DrawList2D& list = UISystem::current().buildDrawList();
    return rasterize(list, f.engine.screenSize(), kBlack);
}

bool isRed(glm::vec4 c) {
    // The limits are strict enough that an edge pixel half covered in red, at about 0.5, doesn't
    // count as red.
    return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f;
}

TEST(DrawingTest, ImagesSliceAndFillAsTheirTypeSays) {
    UIFixture f;
    RoundedRectStyle style;
    style.radius = 24;
    const Sprite rounded = roundedRectSprite(style);

    // The return type is spelled out because plain deduction would return a copy, and later
    // changes would miss the widget. ui:: is needed since engine has an Image as well.
    auto make = [&](glm::vec2 at, glm::vec2 size) -> ui::Image& {
        GameObject& o = f.widget("img", at, size);
        auto& image = o.addComponent<ui::Image>();
        image.setColor({1, 0, 0, 1});
        return image;
    };
    auto& sliced = make({0, 400}, {400, 96});
    sliced.sprite = rounded;
    sliced.type = ui::Image::Type::Sliced;
    // Undoes the sprite's pixels per unit, so that the corners keep their size on the canvas
    // whatever the sprite's resolution.
    sliced.borderScale = 1.0f / style.pixelsPerUnit;
    auto& bar = make({0, 0}, {400, 40});
    bar.type = ui::Image::Type::Filled;
    // The bar spans x -200 to 200 and fills from the left, so half of it ends at 0, between the
    // two probes.
    bar.setFillAmount(0.5f);
    auto& timer = make({0, -300}, {200, 200});
    timer.type = ui::Image::Type::Filled;
    timer.fillMethod = ui::Image::FillMethod::Radial360;
    timer.fillOrigin = 2;  // from the top, clockwise
    // A quarter turn from the top covers the upper right part of the square centred on (0, -300):
    // x 0 to 100, y -300 to -200.
    timer.setFillAmount(0.25f);
    f.step();
    const engine::Image frame = frameOf(f);

    // The corner probe (-198, 446) lies 2 units inside both edges of the sliced image. The arc's
    // centre is (-176, 424), about 31 units away and so beyond the radius of 24.
    struct Probe {
        glm::vec2 at;  // canvas units from the centre
        bool red;
        const char* what;
    } probes[] = {
        {{0, 400}, true, "sliced centre"},
        {{-198, 446}, false, "sliced corner is rounded off"},
        {{-180, 400}, true, "sliced edge keeps its full height"},
        {{-100, 0}, true, "filled half"},
        {{100, 0}, false, "unfilled half"},
        {{50, -250}, true, "radial quarter from the top, clockwise"},
        {{-50, -250}, false, "radial before the origin"},
        {{50, -350}, false, "radial beyond a quarter"},
    };
    for (const Probe& p : probes) {
        const glm::vec2 px = f.screenPoint(p.at);
        EXPECT_EQ(isRed(pixelAt(frame, static_cast<int>(px.x), static_cast<int>(px.y))), p.red)
            << p.what;
    }
}

TEST(DrawingTest, MasksClipAndGroupsFade) {
    UIFixture f;
    GameObject& view = f.widget("view", {0, 0}, {200, 200});
    view.addComponent<RectMask>();
    // The child is centred on the mask's right edge and spans x 0 to 200, while the mask ends at
    // 100. So 50 is visible and 150 is cut off.
    GameObject& inner = f.widget("inner", {100, 0}, {200, 100}, &view);
    inner.addComponent<ui::Image>().setColor({1, 1, 1, 1});
    GameObject& faded = f.widget("faded", {0, -400}, {100, 100});
    // The group has no image of its own; the fade must reach the child, whose default white over
    // black then reads 0.5.
    faded.addComponent<CanvasGroup>().alpha = 0.5f;
    f.widget("child", {0, 0}, {100, 100}, &faded).addComponent<ui::Image>();
    f.step();
    const engine::Image frame = frameOf(f);
    auto at = [&](glm::vec2 p) {
        const glm::vec2 px = f.screenPoint(p);
        return pixelAt(frame, static_cast<int>(px.x), static_cast<int>(px.y));
    };
    EXPECT_GT(at({50, 0}).r, 0.9f);
    EXPECT_LT(at({150, 0}).r, 0.1f) << "outside the mask";
    EXPECT_NEAR(at({0, -400}).r, 0.5f, 0.02f);
}

TEST(TextTest, TextIsDrawnInsideItsRectangleWithARim) {
    ASSERT_TRUE(Font::bold()) << "DejaVu Sans Bold is needed (fonts-dejavu-core)";
    UIFixture f;
    GameObject& o = f.widget("label", {0, 0}, {400, 100});
    auto& text = o.addComponent<Text>();
    text.font = Font::bold();
    text.fontSize = 56;
    text.setText("READY");
    text.outlineWidth = 3;
    text.outlineColor = {0, 0, 1, 1};
    f.step();
    const engine::Image frame = frameOf(f);
    int white = 0, blue = 0, outside = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const glm::vec4 c = pixelAt(frame, x, y);
            // Skips the black background, so that what follows counts only drawn pixels.
            if (c.r + c.g + c.b < 0.2f)
                continue;
            const glm::vec2 local = glm::vec2(x, y) - f.screenPoint({0, 0});
            // Half of the 400 by 100 rectangle, measured from its centre. The rim has to stay
            // inside as well as the letters.
            if (std::abs(local.x) > 200 || std::abs(local.y) > 50)
                ++outside;
            // The fill needs both red and green, which the blue rim lacks. Blended pixels between
            // the two may count as neither.
            if (c.r > 0.9f && c.g > 0.9f)
                ++white;
            else if (c.b > 0.6f && c.r < 0.3f)
                ++blue;
        }
    EXPECT_GT(white, 1000);
    EXPECT_GT(blue, 300);
    EXPECT_EQ(outside, 0);
}

TEST(TextTest, LongTextWrapsAndBestFitShrinksItIntoItsBox) {
    UIFixture f;
    GameObject& o = f.widget("label", {0, 0}, {300, 200});
    auto& text = o.addComponent<Text>();
    text.fontSize = 32;
    text.setText("Spend 1200 coins to buy this ball?");
    f.step();
    // The lines are read from the stored layout, so each change of text or settings below is
    // followed by another relayout.
    text.relayout();
    EXPECT_GE(text.layout().lines.size(), 2u);
    for (const auto& line : text.layout().lines)
        EXPECT_LE(line.width, 300.0f);

    // With wrapping off, the sentence that needed two lines must fit on one, which leaves a
    // smaller font as the only way into 300 units. The 0.5 added below is slack for rounding.
    text.wrap = false;
    text.bestFit = true;
    text.minFontSize = 10;
    text.relayout();
    EXPECT_LT(text.usedFontSize(), 32.0f);
    EXPECT_LE(text.layout().size.x, 300.5f);
}

// Words of each laid-out line, read back from the source text.
static std::vector<int> wordsPerLine(const Text& text) {
    std::vector<int> counts;
    const std::string& source = text.text();
    for (const auto& line : text.layout().lines) {
        std::string s;
        // A glyph's index is used as a byte offset into the source, which matches characters one
        // to one for the plain ASCII texts used here.
        for (const auto& glyph : line.glyphs)
            s += source[glyph.index];
        int words = 0;
        bool inWord = false;
        for (char c : s) {
            // Adds 1 where a non-space follows a space or the start of the line. In "to play" that
            // happens at t and at p, which gives 2.
            words += c != ' ' && !inWord;
            inWord = c != ' ';
        }
        counts.push_back(words);
    }
    return counts;
}

// Greedy wrapping leaves a lone last word; balanced wrapping keeps the line count and the box
// and evens the lines out, without splitting a word; a text of one line is left as it is.
TEST(TextTest, BalancedLinesKeepTheCountAndLeaveNoLoneWord) {
    UIFixture f;
    GameObject& o = f.widget("label", {0, 0}, {520, 90});
    auto& text = o.addComponent<Text>();
    text.fontSize = 32;
    text.setText("Watch a video to play 24 more seconds");
    f.step();
    text.relayout();
    ASSERT_EQ(text.layout().lines.size(), 2u);
    // Confirms the starting point: unless greedy wrapping strands "seconds", the balanced result
    // below would prove nothing.
    ASSERT_EQ(wordsPerLine(text).back(), 1) << "the greedy break this guards against";

    text.balanceLines = true;
    text.relayout();
    ASSERT_EQ(text.layout().lines.size(), 2u);
    // The eight words can't be split 7 and 1 any more; each line needs at least three.
    for (int words : wordsPerLine(text))
        EXPECT_GE(words, 3);
    const auto& lines = text.layout().lines;
    // The two widths may differ by up to 35% of the first, since breaks fall only between words.
    EXPECT_LT(std::abs(lines[0].width - lines[1].width), 0.35f * lines[0].width);
    for (const auto& line : lines)
        EXPECT_LE(line.width, 520.0f);

    // Balancing stays switched on for this text and the next one.
    text.setText("Short line");
    text.relayout();
    EXPECT_EQ(text.layout().lines.size(), 1u);
    text.setText("Supercalifragilisticexpialidocious-and-then-some-more");
    text.relayout();
    EXPECT_GE(text.layout().lines.size(), 2u) << "a word wider than the box is still split";
}

// Writes the frame to $QUARZO_UI_SNAPSHOT_DIR when set: a quick look without a GPU.
TEST(DrawingTest, SnapshotOnRequest) {
    const char* dir = std::getenv("QUARZO_UI_SNAPSHOT_DIR");
    // An unset variable gives null and the test is skipped, so ordinary runs write nothing.
    if (!dir)
        GTEST_SKIP() << "set QUARZO_UI_SNAPSHOT_DIR to write a snapshot";
    UIFixture f;
    GameObject& o = f.widget("label", {0, 0}, {600, 200});
    auto& text = o.addComponent<Text>();
    text.font = Font::bold();
    text.fontSize = 56;
    text.setText("Quarzo 007");
    // Canvas y grows upwards, so -4 puts the shadow below the letters.
    text.shadowOffset = {0, -4};
    f.step();
    EXPECT_TRUE(engine::test::writePng(frameOf(f), std::string(dir) + "/text.png"));
}

}  // namespace
