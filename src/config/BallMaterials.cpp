/*
 * Makes the render material of a ball skin from its record: a texture or a fallback colour, plus
 * highlights chosen by id. buildOne does this for one id; build calls it at once for each id up to
 * the largest, while Table calls it when an element is first read and keeps the result. Both index
 * by id - 1, so a gap in the ids still has its element.
 */
#include "config/BallMaterials.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace quarzo::BallMaterials {

namespace {

constexpr unsigned kClassicOrange = 0xE8742C;

// Highlights that suit the painted skins (tools/spritegen): rubber is soft, the polished
// skins sharper, the gold and the gold-seamed black ones metallic.
struct Look {
    float specular;
    float shininess;
    // The default lets lookFor give just two values for a skin that is not metallic.
    float metallic = 0.f;
};

Look lookFor(int id) {
    switch (id) {
        case 19:  // gold
            return {0.9f, 64.f, 1.f};
        case 20:  // midnight, gold seams
            return {0.7f, 72.f, 0.5f};
        case 3:   // candy
        case 9:   // beach
        case 13:  // ice
            return {0.45f, 48.f};
        default:
            return {0.18f, 20.f};
    }
}

}  // namespace

std::shared_ptr<engine::Material> buildOne(const std::vector<BallConfig>& balls, int id) {
    auto material = engine::Material::create(engine::colorFromHex(kClassicOrange));
    material->name = "ball_" + std::to_string(id);
    auto ball =
        std::find_if(balls.begin(), balls.end(), [id](const BallConfig& b) { return b.id == id; });
    if (ball != balls.end()) {
        const std::string path = kTextureFolder + ball->image;
        if (std::optional<engine::Image> image = engine::Resources::loadImage(path)) {
            // White replaces the orange set at creation, which remains only without a record or a
            // loaded image.
            material->color = glm::vec4(1.0f);
            material->texture = engine::Texture::fromImage(std::move(*image), path);
            material->texture->repeat = true;  // no seam where u wraps round the ball
        } else {
            engine::logf("BallMaterials.build: no texture {} for ball {}", path, id);
        }
    }
    // Chosen by id alone, so the highlights apply even when the texture is missing.
    Look look = lookFor(id);
    material->specular = look.specular;
    material->shininess = look.shininess;
    material->metallic = look.metallic;
    return material;
}

namespace {

// Gives 0 for an empty list, which makes both kinds of table empty.
int largestId(const std::vector<BallConfig>& balls) {
    int maxId = 0;
    for (const BallConfig& ball : balls)
        maxId = std::max(maxId, ball.id);
    return maxId;
}

}  // namespace

std::vector<std::shared_ptr<engine::Material>> build(const std::vector<BallConfig>& balls) {
    const int maxId = largestId(balls);
    std::vector<std::shared_ptr<engine::Material>> materials(static_cast<size_t>(maxId));
    for (int id = 1; id <= maxId; ++id)
        materials[static_cast<size_t>(id - 1)] = buildOne(balls, id);
    return materials;
}

// The size is read from balls_, since the parameter has been moved from by then; this relies on
// balls_ being declared before materials_. Ids 1 and 5 give five null slots.
Table::Table(std::vector<BallConfig> balls)
    : balls_(std::move(balls)), materials_(static_cast<size_t>(largestId(balls_))) {}

// Fills the slot through the mutable vector, hence const. An index past the end throws
// std::out_of_range, as does front() on an empty table.
const Table::Entry& Table::operator[](std::size_t index) const {
    Entry& entry = materials_.at(index);
    if (!entry)
        entry = buildOne(balls_, static_cast<int>(index) + 1);
    return entry;
}

std::size_t Table::madeCount() const {
    return static_cast<std::size_t>(
        std::count_if(materials_.begin(), materials_.end(), [](const Entry& e) { return !!e; }));
}

std::vector<Table::Entry>::const_iterator Table::begin() const {
    // Iterators read the vector directly, so slots not yet made would show up as null without this
    // pass.
    for (std::size_t i = 0; i < materials_.size(); ++i)
        (*this)[i];
    return materials_.begin();
}

}  // namespace quarzo::BallMaterials
