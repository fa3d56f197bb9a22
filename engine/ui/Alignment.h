#pragma once
#include <glm/glm.hpp>

namespace engine::ui {

// Where content sits inside a rectangle (text in its box, children in a layout group).
enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The alignment as fractions of the free space: x 0 left to 1 right, y 0 bottom to 1 top.
inline glm::vec2 alignmentFraction(Alignment a) {
    const int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, 1.0f - (i / 3) * 0.5f};
}

}  // namespace engine::ui
