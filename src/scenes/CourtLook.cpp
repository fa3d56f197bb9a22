#include "scenes/CourtLook.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Resources.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/CourtEffects.h"
#include "scenes/CourtTextures.h"
#include "sim/CourtTuning.h"

namespace quarzo {

using namespace court;
using engine::colorFromHex;
using engine::GameObject;
using engine::Material;
using engine::Mesh;

namespace {

// The arcade machine at night.
constexpr unsigned kFrame = 0x151A33;
constexpr unsigned kWallInside = 0x0A0D22;  // the frame colour #151A33 in the shade
constexpr unsigned kCabinetFront = 0x181C38;
constexpr unsigned kCyan = 0x27E1FF;
constexpr unsigned kMagenta = 0xFF3CAC;
constexpr unsigned kBoardRim = 0xFF4B1F;
constexpr unsigned kRing = 0xFF5A1F;
constexpr unsigned kNet = 0xEDEFF5;
constexpr unsigned kPole = 0x2B3256;
constexpr unsigned kBackdropBottom = 0x0B1026;
constexpr unsigned kBoardBackLight = 0x3A5CFF;

// The cabinet's sides are drawn up to the far walls' height, above the top of the view, so the
// player looks down a lit box.
constexpr float kCabinetTop = kWallTop;
constexpr float kCabinetFrontWidth = 1.0f;  // the machine's face beside the glass
constexpr float kNeonCoreWidth = 0.035f;
constexpr float kNeonGlowWidth = 0.22f;
constexpr float kNeonGlowAlpha = 0.7f;
constexpr int kBallSegments = 40;  // round silhouettes at the ball's on-screen size

float floorHeight(float x, float z) {
    return floorHeightAt(z) +
           std::tan(glm::radians(kWedgeSlopeDegrees)) * std::max(0.0f, std::abs(x) - kWedgeStartX);
}

GameObject& addVisual(GameObject& parent, const char* name, std::shared_ptr<Mesh> mesh,
                      std::shared_ptr<Material> material, const glm::vec3& worldPosition) {
    GameObject& o = GameObject::create(name, &parent);
    o.transform().setPosition(worldPosition);
    o.addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

// A visual riding on `owner` at its own place (the hoop's parts move with the basket).
GameObject& addVisualOn(GameObject& owner, const char* name, std::shared_ptr<Mesh> mesh,
                        std::shared_ptr<Material> material) {
    GameObject& o = GameObject::create(name, &owner);
    o.addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

GameObject* findDescendant(GameObject& root, std::string_view name) {
    if (root.name() == name)
        return &root;
    for (GameObject* child : root.children())
        if (GameObject* found = findDescendant(*child, name))
            return found;
    return nullptr;
}

std::shared_ptr<Material> lit(unsigned rgb, float specular, float shininess) {
    auto m = Material::create(colorFromHex(rgb));
    m->specular = specular;
    m->shininess = shininess;
    return m;
}

std::shared_ptr<Material> additive(glm::vec4 color, std::shared_ptr<engine::Texture> texture) {
    auto m = Material::create(color, std::move(texture));
    m->lit = false;
    m->blend = engine::BlendMode::Additive;
    m->doubleSided = true;
    return m;
}

// A flat band along a polyline, turned to face `eye`; u runs across it, v along it.
std::shared_ptr<Mesh> ribbon(const std::vector<glm::vec3>& points, float width,
                             const glm::vec3& eye) {
    auto mesh = std::make_shared<Mesh>();
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 tangent = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        const glm::vec3 side = glm::normalize(glm::cross(tangent, eye - points[i])) * width * 0.5f;
        const glm::vec3 normal = glm::normalize(eye - points[i]);
        const float v = static_cast<float>(i) / static_cast<float>(n - 1);
        mesh->vertices.push_back({points[i] - side, normal, {0.0f, v}});
        mesh->vertices.push_back({points[i] + side, normal, {1.0f, v}});
    }
    for (std::uint32_t i = 0; i + 1 < n; ++i)
        mesh->indices.insert(mesh->indices.end(),
                             {2 * i, 2 * i + 1, 2 * i + 3, 2 * i, 2 * i + 3, 2 * i + 2});
    return mesh;
}

// The ramp with its side wedges, as one surface; lane lines come from the texture.
std::shared_ptr<Mesh> floorMesh() {
    // 0.1-unit columns put vertices on the wedges' creases at x = +-0.7.
    constexpr float kHalfWidth = 2.1f, kStep = 0.1f;
    constexpr int kColumns = 42, kRows = 12;
    auto mesh = std::make_shared<Mesh>();
    for (int j = 0; j <= kRows; ++j)
        for (int i = 0; i <= kColumns; ++i) {
            const float x = -kHalfWidth + kStep * static_cast<float>(i);
            const float z =
                kFarWallZ - (kFarWallZ - kGlassZ + 0.1f) * static_cast<float>(j) / kRows;
            mesh->vertices.push_back({{x, floorHeight(x, z), z},
                                      {0, 1, 0},
                                      glm::vec2(x, -z) / CourtTextures::kFloorTile});
        }
    const auto at = [](int c, int r) { return static_cast<std::uint32_t>(r * (kColumns + 1) + c); };
    // Rows run towards the player: seen from above, this winding faces up.
    for (int j = 0; j < kRows; ++j)
        for (int i = 0; i < kColumns; ++i)
            mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1),
                                                       at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    mesh->recalculateNormals();
    return mesh;
}

// One side wall's inner face along the colliders' path (straight, funnel, back), floor to top.
std::shared_ptr<Mesh> wallMesh(float side) {
    const glm::vec2 path[] = {{kFrontWallX, kGlassZ},
                              {kFrontWallX, kFunnelStartZ},
                              {kBackWallX, kFunnelEndZ},
                              {kBackWallX, kFarWallZ}};
    auto mesh = std::make_shared<Mesh>();
    for (const glm::vec2& p : path) {
        const float x = side * p.x;
        mesh->vertices.push_back({{x, kCabinetTop, p.y}, {}, {0, 0}});
        mesh->vertices.push_back({{x, floorHeight(x, p.y) - 0.3f, p.y}, {}, {0, 1}});
    }
    for (std::uint32_t i = 0; i + 1 < std::size(path); ++i)
        mesh->indices.insert(mesh->indices.end(),
                             {2 * i, 2 * i + 2, 2 * i + 3, 2 * i, 2 * i + 3, 2 * i + 1});
    mesh->recalculateNormals();
    return mesh;  // drawn double-sided: the shader turns the normal to the viewer
}

class Dresser {
  public:
    Dresser(GameObject& root, const glm::vec3& eye) : root_(root), eye_(eye) {}

    void light() { addCourtLight(root_); }

    void room() {
        auto floor = Material::create(glm::vec4(1.0f), CourtTextures::floor());
        floor->specular = 0.04f;
        floor->shininess = 40.0f;
        addVisual(root_, "floor_look", floorMesh(), floor, {});

        auto far = Material::create(glm::vec4(1.0f), CourtTextures::farWall());
        far->lit = false;
        addVisual(root_, "far_wall_look", engine::MeshFactory::quad(7.0f, 8.0f), far,
                  {0.0f, 6.5f, kFarWallZ});
    }

    // Tall sides, the face around the glass, neon on the edges the player sees: cyan where the
    // sides open onto the court, magenta around the glass.
    void cabinet() {
        // The cabinet's panels face away from the light and show it barely: flat unlit colours
        // look the same and spare a software renderer a quarter of the screen's lighting.
        auto panel = Material::create(colorFromHex(kWallInside));
        panel->lit = false;
        panel->doubleSided = true;
        auto face = Material::create(colorFromHex(kCabinetFront));
        face->lit = false;
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * kFrontWallX;
            // Balls seldom come near the walls: only the floor and the hoop take shadows.
            addVisual(root_, side < 0 ? "wall_left_look" : "wall_right_look", wallMesh(side), panel,
                      {})
                .getComponent<engine::MeshRenderer>()
                ->receiveShadows = false;
            neon({{x, floorHeight(x, kFunnelStartZ) - 0.3f, kFunnelStartZ},
                  {x, kCabinetTop, kFunnelStartZ}},
                 kCyan);
            neon({{x, floorHeight(x, kGlassZ) - 0.3f, kGlassZ}, {x, kCabinetTop, kGlassZ}},
                 kMagenta);
            addVisual(root_, "cabinet_front_look",
                      engine::MeshFactory::quad(kCabinetFrontWidth, kCabinetTop), face,
                      {side * (kFrontWallX + kCabinetFrontWidth * 0.5f), kCabinetTop * 0.5f,
                       kGlassZ - kGlassThickness});
        }

        auto glass = Material::create(glm::vec4(1.0f), CourtTextures::glass());
        glass->lit = false;
        glass->blend = engine::BlendMode::Transparent;
        glass->doubleSided = true;
        const float bottom = kFloorYAtGlass - 0.3f;
        addVisual(root_, "glass_look",
                  engine::MeshFactory::quad(2.0f * kFrontWallX, kGlassTop - bottom), glass,
                  {0.0f, (kGlassTop + bottom) * 0.5f, kGlassZ - kGlassThickness * 0.5f});
        addVisual(root_, "rail_look", engine::MeshFactory::box({2.0f * kFrontWallX, 0.12f, 0.12f}),
                  lit(kFrame, 0.3f, 24.0f), {0.0f, kGlassTop + 0.06f, kGlassZ - 0.02f});
        neon({{-kFrontWallX, kGlassTop + 0.12f, kGlassZ - 0.08f},
              {kFrontWallX, kGlassTop + 0.12f, kGlassZ - 0.08f}},
             kMagenta);
    }

    void hoop() {
        GameObject* basket = findDescendant(root_, "basket");
        GameObject& hoop = basket ? *basket : root_;
        if (GameObject* ring = findDescendant(hoop, "ring")) {
            auto metal = lit(kRing, 0.8f, 48.0f);
            metal->metallic = 0.2f;
            // The target must read orange-red from every side, also where the light misses it.
            metal->emission = glm::vec3(colorFromHex(kRing)) * 0.45f;
            addVisualOn(*ring, "ring_look",
                        engine::MeshFactory::torus(kRingRadius, kRingTube, 48, 10), metal);
            addVisual(hoop, "bracket_look", engine::MeshFactory::box({0.22f, 0.05f, 0.16f}), metal,
                      ring->transform().position() + glm::vec3(0.0f, -0.01f, kRingRadius + 0.08f));
        }
        if (GameObject* board = findDescendant(hoop, "board")) {
            addVisualOn(*board, "board_look", engine::MeshFactory::box(kBoardSize),
                        lit(kBoardRim, 0.3f, 32.0f));
            auto face = Material::create(glm::vec4(1.0f), CourtTextures::backboard());
            face->lit = false;  // lit from inside, like an arcade board: its white stays white
            GameObject& front = addVisualOn(
                *board, "board_face",
                engine::MeshFactory::quad(kBoardSize.x - 0.002f, kBoardSize.y - 0.002f), face);
            front.transform().setLocalPosition({0.0f, 0.0f, -kBoardSize.z * 0.5f - 0.002f});
            // A soft blue light on the far wall behind the board lifts it off the backdrop.
            const glm::vec3 centre = board->transform().position();
            addVisual(hoop, "board_back_glow", engine::MeshFactory::quad(3.4f, 2.6f),
                      additive(colorFromHex(kBoardBackLight, 0.35f), CourtTextures::glowSpot()),
                      {centre.x, centre.y, kFarWallZ - 0.02f});
        }
        if (GameObject* pole = findDescendant(hoop, "pole")) {
            const float top = kRingCenter.y - kBoardBelowRing + kBoardSize.y * 0.5f;
            const float foot = floorHeightAt(kPoleZ) - 0.2f;
            addVisualOn(*pole, "pole_look",
                        engine::MeshFactory::cylinder(kPoleRadius, top - foot, 16),
                        lit(kPole, 0.4f, 32.0f));
        }
        if (GameObject* arm = findDescendant(hoop, "pole_arm")) {
            const float back = kBoardFaceZ + kBoardSize.z;
            addVisualOn(*arm, "pole_arm_look",
                        engine::MeshFactory::box({0.12f, 0.12f, kPoleZ - back}),
                        lit(kPole, 0.4f, 32.0f));
        }
        if (GameObject* net = findDescendant(hoop, "net")) {
            auto cord = Material::create(colorFromHex(kNet), CourtTextures::netCell());
            cord->blend = engine::BlendMode::Cutout;
            cord->doubleSided = true;
            cord->specular = 0.05f;
            net->addComponent<NetLook>().attach(cord);
        }
    }

    void finish() { root_.addComponent<NeonFlash>().setMaterials(neonGlows_); }

  private:
    // A neon tube: a bright core and a wide additive glow, both turned to the player.
    void neon(const std::vector<glm::vec3>& points, unsigned rgb) {
        auto core = Material::create(glm::mix(colorFromHex(rgb), glm::vec4(1.0f), 0.55f));
        core->lit = false;
        core->doubleSided = true;
        addVisual(root_, "neon_core", ribbon(points, kNeonCoreWidth, eye_), core, {});
        auto glow = additive(colorFromHex(rgb, kNeonGlowAlpha), CourtTextures::glowBand());
        addVisual(root_, "neon_glow", ribbon(points, kNeonGlowWidth, eye_), glow, {});
        neonGlows_.push_back(glow);
    }

    GameObject& root_;
    glm::vec3 eye_;
    std::vector<std::shared_ptr<Material>> neonGlows_;
};

}  // namespace

GameObject& addCourtLight(GameObject& parent) {
    GameObject& sun = GameObject::create("Court Light", &parent);
    // From high above the player, so a ball's shadow lies just under it and up the ramp.
    sun.transform().lookAt({0.12f, -1.0f, 0.3f});
    engine::Light& light = sun.addComponent<engine::Light>();
    light.color = {1.0f, 0.97f, 0.92f};
    light.ambientColor = {0.36f, 0.40f, 0.58f};
    light.shadowStrength = 0.8f;
    return sun;
}

void dressCourt(GameObject& courtRoot) {
    // Scene builds awake their components at the end, so the camera is found by its tag.
    glm::vec3 eye = kCameraPosition;
    if (GameObject* cameraObject = GameObject::findWithTag("MainCamera"))
        if (auto* camera = cameraObject->getComponent<engine::Camera>()) {
            // The far wall fills the view: a plain clear behind it costs nothing.
            camera->backgroundColor = colorFromHex(kBackdropBottom);
            eye = cameraObject->transform().position();
        }
    Dresser dresser(courtRoot, eye);
    dresser.light();
    dresser.room();
    dresser.cabinet();
    dresser.hoop();
    dresser.finish();
}

void dressBall(GameObject& ball) {
    static const std::shared_ptr<Mesh> mesh =
        engine::MeshFactory::sphere(kBallRadius, kBallSegments, kBallSegments / 2);
    // The classic skin until the ball puts on the player's choice on its first frame.
    static const std::shared_ptr<Material> classic = [] {
        auto skin = CourtTextures::classicBall();
        if (auto image = engine::Resources::loadImage("Ball/Textures/ball_01")) {
            skin = engine::Texture::fromImage(std::move(*image), "Ball/Textures/ball_01");
            skin->repeat = true;
        }
        auto m = Material::create(glm::vec4(1.0f), skin);
        m->name = "ball_1";
        m->specular = 0.18f;
        m->shininess = 20.0f;
        return m;
    }();
    ball.addComponent<engine::MeshRenderer>(mesh, classic).shadowRadius = kBallRadius;
}

}  // namespace quarzo
