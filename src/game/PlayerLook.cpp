/*
 * Dresses the skeleton's bones with simple shapes: dress() looks the bones up by name, and arm(),
 * leg() and backNumber() hang meshes on them through part(). Each shape is a child object of its
 * bone, so the clips move the body by turning bones, and nothing here runs per frame. One Kit per
 * dress() call supplies the meshes and materials the shapes share. The skeleton must exist before
 * dress() runs, and the bone names must match those in PlayerFigure::skeleton(). A second call on
 * the same figure would add a second set of shapes.
 */
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/PlayerFigure.h"

namespace quarzo {

namespace {

using engine::colorFromHex;
using engine::GameObject;
using engine::Material;
using engine::Mesh;

// A player of the machine's team: magenta jersey and shorts with cyan trim and a white
// number, so the figure reads against the navy cabinet and beside the orange ball.
constexpr unsigned kJersey = 0xFF3CAC;
constexpr unsigned kTrim = 0x27E1FF;
constexpr unsigned kNumber = 0xF4F6FB;
constexpr unsigned kSkin = 0xB7784B;
constexpr unsigned kHair = 0x1A1410;
constexpr unsigned kShoe = 0xF4F6FB;

// Three unit meshes and six materials serve the whole figure: a shape gets its dimensions from its
// object's scale, so no part needs a mesh of its own. Changing a material here changes the parts
// that use it together.
struct Kit {
    std::shared_ptr<Mesh> sphere = engine::MeshFactory::sphere(1.0f, 20, 12);
    std::shared_ptr<Mesh> cylinder = engine::MeshFactory::cylinder(1.0f, 1.0f, 16);
    std::shared_ptr<Mesh> box = engine::MeshFactory::box(glm::vec3(1.0f));
    std::shared_ptr<Material> jersey = cloth(kJersey);
    std::shared_ptr<Material> trim = glow(kTrim);
    std::shared_ptr<Material> number = glow(kNumber);
    std::shared_ptr<Material> skin = cloth(kSkin, 0.25f);
    std::shared_ptr<Material> hair = cloth(kHair);
    std::shared_ptr<Material> shoe = cloth(kShoe, 0.3f);

    static std::shared_ptr<Material> cloth(unsigned rgb, float specular = 0.08f) {
        auto m = Material::create(colorFromHex(rgb));
        m->specular = specular;
        m->shininess = 12;
        return m;
    }
    // Trim and number glow a little, like the machine's neon, so they read in the shade.
    static std::shared_ptr<Material> glow(unsigned rgb) {
        auto m = cloth(rgb);
        // Emission is added whatever the light: a colour channel at 1.0 gives off 0.35. The vec3
        // conversion drops the colour's alpha.
        m->emission = glm::vec3(colorFromHex(rgb)) * 0.35f;
        return m;
    }
};

// Hangs one mesh on a bone. Place, size and angles are in the bone's own space, so the pose the
// figure has at this moment does not matter. The size goes on a new child object and not on the
// bone, because scaling the bone would also stretch the bones below it.
void part(GameObject& bone, const std::shared_ptr<Mesh>& mesh,
          const std::shared_ptr<Material>& material, const glm::vec3& at, const glm::vec3& size,
          const glm::vec3& degrees = glm::vec3(0.0f)) {
    GameObject& o = GameObject::create(bone.name() + "_look", &bone);
    o.transform().setLocalPosition(at);
    o.transform().setLocalScale(size);
    o.transform().setLocalEulerAngles(degrees);
    auto& r = o.addComponent<engine::MeshRenderer>(mesh, material);
    // The limbs and the court's objects cast no shadows onto the figure's parts, so its colours
    // stay even.
    r.receiveShadows = false;
}

// Searches depth first, the root included, and returns the first exact match or null. The "_look"
// suffix given by part() keeps the shapes from being taken for bones: "Chest_look" does not match
// "Chest", even when bones are looked up after some are dressed.
GameObject* find(GameObject& root, std::string_view name) {
    if (root.name() == name)
        return &root;
    for (GameObject* child : root.children())
        if (GameObject* found = find(*child, name))
            return found;
    return nullptr;
}

// "23" on the back in the LED digits' segments (the camera sees the back).
void backNumber(GameObject& chest, const Kit& kit) {
    // kH is one upright stroke's length, so a digit is about 2 * kH tall, centred 0.16 above the
    // chest bone. For the 2, the upper right stroke lies at x = -0.09 + 0.05 = -0.04 and y = 0.16
    // + 0.055 = 0.215.
    constexpr float kZ = -0.262f, kH = 0.11f, kW = 0.10f, kT = 0.028f;
    struct Segment {
        float x, y;
        bool horizontal;
    };
    // Seen from behind, +x of the figure is the viewer's right as well.
    const std::vector<Segment> segments = {
        // 2
        {-0.09f, kH, true},
        {-0.09f + kW * 0.5f, kH * 0.5f, false},
        {-0.09f, 0.0f, true},
        {-0.09f - kW * 0.5f, -kH * 0.5f, false},
        {-0.09f, -kH, true},
        // 3
        {0.09f, kH, true},
        {0.09f + kW * 0.5f, kH * 0.5f, false},
        {0.09f, 0.0f, true},
        {0.09f + kW * 0.5f, -kH * 0.5f, false},
        {0.09f, -kH, true},
    };
    for (const Segment& s : segments) {
        const glm::vec3 size = s.horizontal ? glm::vec3(kW, kT, 0.01f) : glm::vec3(kT, kH, 0.01f);
        // Each stroke tilts about its own centre; the digits are not turned as a whole.
        part(chest, kit.box, kit.number, {s.x, 0.16f + s.y, kZ}, size, {-8, 0, 0});
    }
}

// Serves both arms, since the offsets have no sideways part. Lengths follow the skeleton: the
// elbow is 0.58 below the shoulder, and the upper cylinder, 0.56 long around -0.29, ends at -0.57.
// The sphere on the forearm bone covers the joint when the elbow bends. Change the bone offsets
// and these numbers together.
void arm(GameObject& upper, GameObject& fore, GameObject& hand, const Kit& kit) {
    part(upper, kit.sphere, kit.skin, {0, -0.02f, 0}, glm::vec3(0.12f));
    part(upper, kit.cylinder, kit.skin, {0, -0.29f, 0}, {0.095f, 0.56f, 0.095f});
    part(fore, kit.sphere, kit.skin, {0, 0, 0}, glm::vec3(0.09f));
    part(fore, kit.cylinder, kit.skin, {0, -0.24f, 0}, {0.08f, 0.48f, 0.08f});
    part(fore, kit.cylinder, kit.trim, {0, -0.42f, 0}, {0.09f, 0.08f, 0.09f});
    part(hand, kit.sphere, kit.skin, {0, -0.11f, 0.02f}, {0.085f, 0.13f, 0.055f});
}

// Shorts, hem and thigh hang on the upper bone, so they stay put when the knee bends; the shoe
// hangs on the shin, as there is no foot bone. Its +z offset points the toes forward. With
// straight legs the shin bone is 1.62 - 0.06 - 0.76 = 0.80 up, which puts the sole at -0.81 about
// level with the ground.
void leg(GameObject& thigh, GameObject& shin, const Kit& kit) {
    part(thigh, kit.cylinder, kit.jersey, {0, -0.18f, 0}, {0.17f, 0.40f, 0.17f});
    part(thigh, kit.cylinder, kit.trim, {0, -0.38f, 0}, {0.172f, 0.04f, 0.172f});
    part(thigh, kit.cylinder, kit.skin, {0, -0.56f, 0}, {0.12f, 0.40f, 0.12f});
    part(shin, kit.sphere, kit.skin, {0, 0, 0}, glm::vec3(0.12f));
    part(shin, kit.cylinder, kit.skin, {0, -0.34f, 0}, {0.105f, 0.62f, 0.105f});
    part(shin, kit.cylinder, kit.shoe, {0, -0.62f, 0}, {0.11f, 0.16f, 0.11f});
    part(shin, kit.sphere, kit.shoe, {0, -0.74f, 0.07f}, {0.13f, 0.09f, 0.24f});
    part(shin, kit.box, kit.trim, {0, -0.81f, 0.07f}, {0.22f, 0.03f, 0.44f});
}

}  // namespace

// The four trunk bones are required: if one is missing, nothing is dressed, not even the limbs.
// Each arm and leg is then handled by itself, so a missing limb bone leaves just that limb bare.
void PlayerFigure::dress(GameObject& figure) {
    const Kit kit;
    GameObject* hips = find(figure, "Hips");
    GameObject* spine = find(figure, "Spine");
    GameObject* chest = find(figure, "Chest");
    GameObject* head = find(figure, "Head");
    if (!hips || !spine || !chest || !head)
        return;
    // Shorts, waistband, the jersey's belly and chest.
    part(*hips, kit.sphere, kit.jersey, {0, -0.06f, 0}, {0.40f, 0.26f, 0.25f});
    part(*hips, kit.cylinder, kit.trim, {0, 0.14f, 0}, {0.36f, 0.05f, 0.23f});
    part(*spine, kit.sphere, kit.jersey, {0, 0.16f, 0}, {0.37f, 0.32f, 0.23f});
    part(*chest, kit.sphere, kit.jersey, {0, 0.14f, 0}, {0.46f, 0.36f, 0.27f});
    part(*chest, kit.cylinder, kit.trim, {0, 0.43f, 0}, {0.13f, 0.04f, 0.12f});
    part(*chest, kit.cylinder, kit.skin, {0, 0.48f, 0}, {0.1f, 0.16f, 0.1f});
    backNumber(*chest, kit);
    // Head with hair and a cyan headband.
    part(*head, kit.sphere, kit.skin, {0, 0.25f, 0.01f}, {0.2f, 0.23f, 0.21f});
    // Set higher and further back than the skin sphere, the hair covers the crown and the back of
    // the head while the face stays clear in front.
    part(*head, kit.sphere, kit.hair, {0, 0.31f, -0.025f}, {0.205f, 0.19f, 0.205f});
    // A little wider than the hair (0.213 against 0.205), or the band would be hidden inside it.
    part(*head, kit.cylinder, kit.trim, {0, 0.3f, 0}, {0.213f, 0.045f, 0.218f});
    part(*head, kit.sphere, kit.skin, {-0.2f, 0.24f, 0}, {0.035f, 0.06f, 0.04f});
    part(*head, kit.sphere, kit.skin, {0.2f, 0.24f, 0}, {0.035f, 0.06f, 0.04f});

    GameObject* upperL = find(figure, "UpperArm.L");
    GameObject* foreL = find(figure, "ForeArm.L");
    GameObject* handL = find(figure, "Hand.L");
    GameObject* upperR = find(figure, "UpperArm.R");
    GameObject* foreR = find(figure, "ForeArm.R");
    GameObject* handR = find(figure, "Hand.R");
    if (upperL && foreL && handL)
        arm(*upperL, *foreL, *handL, kit);
    if (upperR && foreR && handR)
        arm(*upperR, *foreR, *handR, kit);
    GameObject* thighL = find(figure, "Thigh.L");
    GameObject* shinL = find(figure, "Shin.L");
    GameObject* thighR = find(figure, "Thigh.R");
    GameObject* shinR = find(figure, "Shin.R");
    if (thighL && shinL)
        leg(*thighL, *shinL, kit);
    if (thighR && shinR)
        leg(*thighR, *shinR, kit);
}

}  // namespace quarzo
