#pragma once
#include <glm/glm.hpp>

#include <string>

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace quarzo {

class ZavUIManager;

// Pieces of the UI gallery scene. Positions are (x from the canvas centre, y down from the
// canvas top) in reference units.
namespace gallery {

void at(engine::GameObject& object, glm::vec2 position, glm::vec2 size,
        glm::vec2 pivot = {0.5f, 0.5f});
void backdrop(engine::GameObject& canvas);
void caption(engine::GameObject& canvas, float y, const std::string& text);
// A rounded counter with an icon and a caption under it; returns its text.
engine::ui::Text& pill(engine::GameObject& canvas, glm::vec2 position, const std::string& icon,
                       const std::string& caption);
void ledCounter(engine::GameObject& canvas, glm::vec2 position, int value);
void periodTabs(engine::GameObject& canvas, float y);
void switchRow(engine::GameObject& canvas, glm::vec2 position, ZavUIManager& manager);
void nicknameField(engine::GameObject& canvas, glm::vec2 position);
void sliderRow(engine::GameObject& canvas, glm::vec2 position);
void fills(engine::GameObject& canvas, glm::vec2 position);
void pagedGrid(engine::GameObject& canvas, glm::vec2 position);
// The two dialogs made by their factories, shown small in clipped frames (built on the first
// frame, once the dialog factory exists).
void dialogPreviews(engine::GameObject& canvas, glm::vec2 position);

}  // namespace gallery
}  // namespace quarzo
