#pragma once
#include <optional>
#include <string>

#include "demo/UIFinger.h"
#include "engine/core/Component.h"

namespace engine::ui {
class InputField;
}

namespace quarzo {

// Sets the nickname and the avatar through the profile settings panel, as a player does: waits
// for the login (so the snapshot carries the server's uid), opens the settings and the profile
// panel, types a name the rule refuses and notes the message shown, clears the field, types
// `nickname` and saves it, taps the avatar cell, closes the panel and waits until the server
// has answered the snapshot that the close started. Taps go through the input and the UI event
// system, typing through the input's text events. A persistent object.
class ProfileDirector : public engine::Component {
  public:
    // A name the rule refuses (the "!"), typed first to see the refusal.
    static constexpr const char* INVALID_NICKNAME = "Hi!";

    std::string nickname;
    int avatar = 0;

    std::string typeName() const override { return "ProfileDirector"; }
    void awake() override;
    void update() override;

    bool done() const { return step_ == Step::Done; }
    bool failed() const { return step_ == Step::Failed; }
    // Why the run could not go on, or what it was waiting for (a run stopped for time).
    std::string reason() const;
    // The refusal as the panel showed it.
    const std::string& refused() const { return refused_; }

  private:
    enum class Step {
        Login,
        Menu,
        Settings,
        Panel,
        TypeInvalid,
        ConfirmInvalid,
        ReadRefusal,
        Clear,
        ConfirmValid,
        Saved,
        Avatar,
        Close,
        Snapshot,
        Done,
        Failed
    };

    void enter(Step step);
    void fail(std::string why);
    double inStep() const;
    bool tap(const std::string& name);
    // The panel's nickname field, when it is on screen.
    engine::ui::InputField* field() const;

    Step step_ = Step::Login;
    double stepStart_ = 0;
    std::optional<UIFinger> finger_;
    std::string refused_;
    std::string failure_;
    int snapshotsBeforeClose_ = 0;
};

}  // namespace quarzo
