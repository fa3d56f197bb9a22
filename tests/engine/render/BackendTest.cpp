/*
 * Runs whole engine frames through the null backend and through a real GL window. The Filler
 * component adds one square to the shared overlay in each update; the null test counts it to see
 * that the overlay is cleared, and the GL test looks for it in the picture. The GL test sets up a
 * camera, a light and a ball, draws one frame, saves it as a PNG and judges it by single pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/WindowBackend.h"

using namespace engine;

namespace {

void fillOverlay() {
    // The GL test samples this square at pixel (5, 155): in a picture 160 rows high that is about
    // 5 up from the bottom, inside the 10 by 10 area.
    const glm::vec4 rect{0, 0, 10, 10}, uv{0, 0, 1, 1}, white{1.0f};
    Renderer::overlay().addRect(nullptr, rect, uv, white);
}

struct Filler : Component {
    void update() override { fillOverlay(); }
};

TEST(NullBackendTest, ClearsTheOverlayEveryFrameAndCannotScreenshot) {
    Engine engine;
    engine.addSubsystem(createNullBackend(engine));
    GameObject::create("ui").addComponent<Filler>();
    // Without clearing, the second frame would already show 8 vertices. The counts are read after
    // frame(), so the clearing has to come before the update that fills the overlay.
    for (int i = 0; i < 5; ++i) {
        engine.manualClock()->advance(1.0 / 60);
        engine.frame();
        EXPECT_EQ(Renderer::overlay().commands().size(), 1u);
        EXPECT_EQ(Renderer::overlay().vertices().size(), 4u);
    }
    EXPECT_EQ(Renderer::lastFrame().frame, 5);
    EXPECT_FALSE(saveScreenshot("/nonexistent/shot.png"));
}

// A real GL frame, on Mesa's offscreen driver, with desktop GL and with GLES 3.0 (whose stricter
// shading language catches what only desktop drivers accept); skipped where no such context can
// be made.
class GlBackendTest : public testing::TestWithParam<bool> {};

TEST_P(GlBackendTest, DrawsALitBallOverTheBackgroundAndWritesAScreenshot) {
    // Both variables must be set before the window is created. The final 1 replaces any existing
    // value, while the 0 on the next line keeps one the caller has chosen.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LP_NUM_THREADS", "2", 0);
    Engine engine;
    WindowOptions options;
    // The pixel positions sampled at the end depend on this size of 90 by 160.
    options.referenceWidth = 90;
    options.referenceHeight = 160;
    options.vsync = false;
    options.preferEs = GetParam();
    auto window = createWindowBackend(engine, options);
    if (!window)
        GTEST_SKIP() << "no GL context here";
    // preferEs is only a preference, so the API actually obtained is checked; otherwise the GLES
    // case could pass on a desktop context.
    if (GetParam() && windowGraphicsApi() != "OpenGL ES 3.0")
        GTEST_SKIP() << "no GLES context here";
    engine.addSubsystem(std::move(window));
    EXPECT_EQ(engine.screenSize(), glm::ivec2(90, 160));

    GameObject& cam = GameObject::create("Main Camera");
    cam.setTag("MainCamera");
    Camera& camera = cam.addComponent<Camera>();
    camera.backgroundColor = {0, 0, 1, 1};
    GameObject& sun = GameObject::create("sun");
    // The light shines along +z, towards the ball at z 3, so the side that faces the camera is the
    // lit one.
    sun.transform().lookAt({0, 0, 1});
    sun.addComponent<Light>();
    GameObject& ball = GameObject::create("ball");
    ball.transform().setPosition({0, 0, 3});
    auto red = Material::create({1, 0, 0, 1});
    red->specular = 0.0f;  // no white highlight in the middle of the sampled pixel
    ball.addComponent<MeshRenderer>(MeshFactory::sphere(0.5f), red);
    GameObject& hud = GameObject::create("hud");
    hud.addComponent<Filler>();
    engine.manualClock()->advance(1.0 / 60);
    engine.frame();
    EXPECT_GE(Renderer::lastFrame().drawCalls, 2);

    const std::string path =
        (std::filesystem::temp_directory_path() / "quarzo-render-smoke.png").string();
    ASSERT_TRUE(saveScreenshot(path));
    auto image = ImageFile::load(path);
    // Removed before the check on the image, so that the file is gone even when decoding failed.
    std::filesystem::remove(path);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 90);
    ASSERT_EQ(image->height, 160);
    // The middle of the picture, where the ball stands straight ahead. The limits leave room for
    // shading and for differences between drivers.
    const std::uint8_t* centre = image->pixel(45, 80);
    EXPECT_GT(centre[0], 150);  // the red ball, lit from the camera's side
    EXPECT_LT(centre[2], 60);
    // Near the upper right edge, clear of both the ball and the overlay square.
    const std::uint8_t* corner = image->pixel(80, 20);
    EXPECT_LT(corner[0], 30);  // the blue background
    EXPECT_GT(corner[2], 200);
    const std::uint8_t* overlay = image->pixel(5, 155);  // bottom-left overlay square, white
    EXPECT_GT(overlay[0], 240);
    EXPECT_GT(overlay[1], 240);
}

INSTANTIATE_TEST_SUITE_P(Contexts, GlBackendTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             // Readable test names in place of an index; true is the value handed
                             // to preferEs.
                             return info.param ? "Gles3" : "DesktopGl";
                         });

}  // namespace
