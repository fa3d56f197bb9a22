#include "engine/render/DynamicResolution.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Scales sit on a grid of twentieths: few target sizes, and a scale compares exactly.
constexpr float kGrid = 20.0f;

float onGrid(float scale) {
    return std::round(scale * kGrid) / kGrid;
}

float downToGrid(float scale) {
    return std::floor(scale * kGrid + 1e-4f) / kGrid;
}

}  // namespace

DynamicResolution::DynamicResolution(const Settings& settings)
    : settings_(settings), scale_(settings.maxScale) {}

void DynamicResolution::force(float scale) {
    forced_ = scale > 0.0f;
    change(forced_ ? std::clamp(scale, settings_.minScale, settings_.maxScale)
                   : settings_.maxScale);
}

void DynamicResolution::change(float to) {
    scale_ = onGrid(to);
    sum_ = 0;
    frames_ = 0;
    roomWindows_ = 0;
}

float DynamicResolution::addFrame(double workMs) {
    if (forced_)
        return scale_;
    sum_ += workMs;
    if (++frames_ < settings_.windowFrames)
        return scale_;
    const double mean = sum_ / frames_;
    sum_ = 0;
    frames_ = 0;
    const double budget = settings_.budgetMs;
    const double aim = settings_.aimBelow * budget;
    if (mean > settings_.lowerAbove * budget) {
        // The scene's cost goes with its pixels, the square of the scale: aim under budget at
        // once, at least one step down.
        const float wanted = scale_ * static_cast<float>(std::sqrt(aim / mean));
        const float to =
            std::max(settings_.minScale, downToGrid(std::min(scale_ - settings_.step, wanted)));
        if (to < scale_)
            change(to);
        return scale_;
    }
    const float up = std::min(settings_.maxScale, scale_ + settings_.step);
    const double ratio = static_cast<double>(up) / scale_;
    // Room: the same frames would still be under the aim at the next scale up.
    if (up > scale_ && mean * ratio * ratio < aim) {
        if (++roomWindows_ >= settings_.roomWindows)
            change(up);
    } else {
        roomWindows_ = 0;
    }
    return scale_;
}

}  // namespace engine
