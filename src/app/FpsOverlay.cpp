/*
 * Measures the frame cost over about a second and shows it as a line of text, also written to the
 * log. Each update() adds the renderer's last frame to running sums; once enough time has passed,
 * line() turns them into averages and the sums restart. showFpsOverlay() builds the canvas and
 * label and hands the label to the component.
 */
#include "app/FpsOverlay.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace quarzo {

namespace {

// Over every panel and dialog.
constexpr int kSortingOrder = 1000;
constexpr double kReportSeconds = 1.0;

}  // namespace

std::string FpsOverlay::line(int frames, double seconds, double workMs, double drawMs,
                             double presentMs, float scale) {
    // 50 frames in 1 s with 400 ms of work, 150 of drawing and 50 of presenting at scale 0.75 give
    // "8.0 ms (3.0 draw, 1.0 present)  50 fps  scene x0.75".
    const double fps = seconds > 0 ? frames / seconds : 0.0;
    const double perFrame = frames > 0 ? workMs / frames : 0.0;
    const double draw = frames > 0 ? drawMs / frames : 0.0;
    const double present = frames > 0 ? presentMs / frames : 0.0;
    return fmt::format("{:.1f} ms ({:.1f} draw, {:.1f} present)  {:.0f} fps  scene x{:.2f}",
                       perFrame, draw, present, fps, scale);
}

void FpsOverlay::update() {
    const engine::Renderer::FrameStats& last = engine::Renderer::lastFrame();
    // Unscaled, so slowing or pausing game time does not distort the rate.
    seconds_ += engine().time().unscaledDeltaTime;
    workMs_ += last.workMilliseconds;
    presentMs_ += last.presentMilliseconds;
    drawMs_ += last.cpuMilliseconds;
    ++frames_;
    if (seconds_ < kReportSeconds)
        return;
    const std::string report =
        line(frames_, seconds_, workMs_, drawMs_, presentMs_, last.sceneScale);
    if (text)
        text->setText(report);
    engine::logf("Frame: {}", report);
    seconds_ = 0;
    workMs_ = 0;
    presentMs_ = 0;
    drawMs_ = 0;
    frames_ = 0;
}

void showFpsOverlay() {
    engine::ui::Canvas& canvas = engine::ui::createCanvas("FpsCanvas", kSortingOrder);
    engine::GameObject::dontDestroyOnLoad(canvas.gameObject());
    engine::GameObject& label = engine::ui::createUIObject("FpsText", &canvas.gameObject());
    engine::ui::rectOf(label).place({0.0f, 1.0f}, {420, 36}, {220, -30});
    auto& text = label.addComponent<engine::ui::Text>();
    text.fontSize = 24;
    text.alignment = engine::ui::Alignment::MiddleLeft;
    // Keeps the label from taking taps meant for what lies beneath it.
    text.raycastTarget = false;
    text.setColor({1.0f, 1.0f, 0.4f, 1.0f});
    text.setText("...");
    canvas.gameObject().addComponent<FpsOverlay>().text = &text;
}

}  // namespace quarzo
