#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace quarzo {

// The count-down that opens every game: "READY", then "GO", each growing from 0.5 to 2 while
// it fades, then play starts. 2.3 s of real time at any steady time scale.
class ZavCountDownLayer : public engine::Component {
  public:
    engine::Weak<engine::ui::Text> targetText;
    engine::Weak<engine::ui::Image> readyImg;
    engine::Weak<engine::ui::Image> goImg;

    std::string typeName() const override { return "ZavCountDownLayer"; }
    void onEnable() override;

  private:
    engine::Task run();
    static void pop(engine::ui::Image& image);
};

}  // namespace quarzo
