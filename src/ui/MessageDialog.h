#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace quarzo {

// A message with a close button, made fresh from its template for each message. On its first
// frame the body slides from where the template puts it to the centre in 0.5 s (OutQuad, on real
// time); a dialog with a count-down then closes itself 1 s later, without a close button.
class MessageDialog : public engine::Component {
  public:
    engine::Weak<engine::GameObject> dialog;  // the body that slides in
    engine::Weak<engine::ui::Text> title;
    engine::Weak<engine::ui::Text> message;
    engine::Weak<engine::GameObject> buttonClose;
    std::int32_t closeCountdown = 0;

    std::string typeName() const override { return "MessageDialog"; }
    void start() override;

    void SetTitle(const std::string& str);
    void SetContent(const std::string& content);
    // Stores the count-down and shows the close button exactly when it is 0 or less.
    void setCountDown(std::int32_t second);
    void Close();

  private:
    engine::Task closeAfterCountdown();
};

}  // namespace quarzo
