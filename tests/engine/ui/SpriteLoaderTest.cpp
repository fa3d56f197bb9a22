#include <gtest/gtest.h>

#include "engine/platform/Resources.h"
#include "engine/render/Texture.h"
#include "engine/ui/SpriteLoader.h"

namespace {

using namespace engine;

// A sprite is read with its size when loaded and decoded when its pixels are first wanted (the
// window's upload): the pixels it gives then are the file's, and the size it gave before is
// theirs.
TEST(SpriteLoaderTest, ASpriteDecodesOnFirstReadToThePixelsOfItsFile) {
    Resources::setRoot(QUARZO_ASSETS_DIR);
    for (const char* path : {"Sprites/ui/logo", "Sprites/ui/button", "Sprites/avatars/1"}) {
        const Sprite sprite = ui::loadSprite(path);
        ASSERT_TRUE(sprite.texture) << path;
        const Texture& texture = *sprite.texture;
        EXPECT_FALSE(texture.decoded()) << path;
        const std::optional<Image> eager = Resources::loadImage(path);
        ASSERT_TRUE(eager) << path;
        EXPECT_EQ(texture.width(), eager->width) << path;
        EXPECT_EQ(texture.height(), eager->height) << path;
        const Image& pixels = texture.image();
        EXPECT_TRUE(texture.decoded()) << path;
        EXPECT_EQ(pixels.width, eager->width) << path;
        EXPECT_EQ(pixels.height, eager->height) << path;
        EXPECT_EQ(pixels.rgba, eager->rgba) << path;
        EXPECT_EQ(ui::loadSprite(path).texture, sprite.texture) << path << ": loaded once";
    }
    EXPECT_FALSE(ui::loadSprite("Sprites/ui/no_such_sprite").texture);
    Resources::setRoot({});
}

}  // namespace
