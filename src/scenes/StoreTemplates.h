#pragma once
#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace quarzo {

// The ball store's templates: one cell (a BallGridItem with its picture, badges, price and
// controls), one page of the grid (3 x 2 cells) and one page dot.
namespace StoreTemplates {

constexpr glm::vec2 kCellSize{192, 256};
constexpr glm::vec2 kCellSpacing{24, 24};
constexpr int kColumns = 3;
// A page is as large as the view that shows it, so page i of n snaps at i / (n - 1).
constexpr glm::vec2 kPageSize{720, 584};

// Names of the pressable parts, for scripted players.
constexpr const char* CELL = "BallCell";
constexpr const char* BUY_BUTTON = "BuyButton";
constexpr const char* USE_BUTTON = "UseButton";

engine::GameObject& ballCell(engine::GameObject* parent);
engine::GameObject& page(engine::GameObject* parent);
engine::GameObject& pageDot(engine::GameObject* parent);

}  // namespace StoreTemplates
}  // namespace quarzo
