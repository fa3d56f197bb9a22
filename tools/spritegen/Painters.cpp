/*
 * Lists the groups of images that can be painted and writes each finished canvas as a PNG below
 * the output root.
 */
#include "Painters.h"

#include "BallPainter.h"

namespace spritegen {

// `name` may contain subfolders but must be relative, since an absolute path would replace `root`.
void Output::save(const Canvas& canvas, const std::string& name) {
    std::filesystem::path path = root / (name + ".png");
    std::filesystem::create_directories(path.parent_path());
    canvas.save(path.string());
    ++written;
}

const std::vector<Group>& groups() {
    static const std::vector<Group> all = {
        {"balls", paintBalls},         {"avatars", paintAvatars},
        {"icons", paintIcons},         {"ui", paintUi},
        {"badges", paintBadges},       {"led", paintLed},
        {"lettering", paintLettering},
    };
    return all;
}

void paintBalls(Output& out) {
    for (const BallSkin& skin : ballSkins()) {
        out.save(paintBallTexture(skin, 512, 256), "Ball/Textures/" + skin.image);
        Canvas sprite(256, 256);
        // Radius 120 leaves 8 px free on each side.
        drawBall(sprite, skin, {128.f, 128.f}, 120.f);
        out.save(sprite, "Ball/" + skin.image);
    }
}

}  // namespace spritegen
