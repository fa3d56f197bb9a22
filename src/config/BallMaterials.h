#pragma once
#include <memory>
#include <vector>

#include "config/BallConfig.h"

namespace engine {
class Material;
}

namespace quarzo {

// The render materials of the ball skins, the scene content behind ZavGameConfig's
// ballMaterials: element id - 1 wears the texture "Ball/Textures/" + image of ball id `id`.
namespace BallMaterials {

constexpr const char* kTextureFolder = "Ball/Textures/";

// The material of ball `id`; an id without a record or a missing texture gets the classic
// orange colour.
std::shared_ptr<engine::Material> buildOne(const std::vector<BallConfig>& balls, int id);

// One material per id from 1 to the largest id in `balls`.
std::vector<std::shared_ptr<engine::Material>> build(const std::vector<BallConfig>& balls);

// The same table, each material made (its texture decoded) the first time it is read: start-up
// pays for the ball in use only, and the store for the skins it shows. A material once made is
// kept, so every reader of one id shares one material.
class Table {
  public:
    using Entry = std::shared_ptr<engine::Material>;

    Table() = default;
    explicit Table(std::vector<BallConfig> balls);

    std::size_t size() const { return materials_.size(); }
    bool empty() const { return materials_.empty(); }
    // Element `index` (ball id index + 1), made now if it was not yet.
    const Entry& operator[](std::size_t index) const;
    const Entry& front() const { return (*this)[0]; }
    // How many have been made so far.
    std::size_t madeCount() const;

    // Iterating makes every material.
    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const { return materials_.end(); }

  private:
    std::vector<BallConfig> balls_;
    mutable std::vector<Entry> materials_;
};

}  // namespace BallMaterials

}  // namespace quarzo
