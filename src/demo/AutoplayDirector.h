#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "demo/ShotMix.h"
#include "demo/UIFinger.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace quarzo {

class ShotBot;

// What an autoplay run did: the figures of its one game, read when the run ends.
struct AutoplayResult {
    std::string mode;
    int score = 0;
    int shots = 0;
    int goals = 0;
    int clean = 0;
    int percent = 0;
    int coins = 0;
    int best = 0;
    long long balance = 0;
    int revives = 0;
    bool doubled = false;
    bool finished = false;

    // {"mode":"time","score":S,"shots":N,...} on one line.
    std::string toJson() const;
};

// Plays one game through the real screens: presses the menu's play button, lets the shot bot
// play, takes up to `revives` revives through rewarded videos when the game is lost (watching
// each video to its end), then gives up, optionally takes the double reward, closes any
// interstitial, and (with a server) waits until both upload queues are empty. Every press
// goes through the input and the UI event system. A persistent object.
class AutoplayDirector : public engine::Component {
  public:
    bool timeMode = true;
    int revives = 0;
    bool doubleReward = false;
    bool waitForUploads = false;
    std::uint32_t seed = 1;
    // Game time after the result within which the uploads must be done.
    double uploadSeconds = 120;

    std::string typeName() const override { return "AutoplayDirector"; }
    void awake() override;
    void start() override;
    void update() override;

    bool done() const { return step_ == Step::Done; }
    const AutoplayResult& result() const { return result_; }

  private:
    enum class Step { Menu, Game, Offer, ReviveVideo, Result, DoubleVideo, Uploads, Done };

    void enter(Step step);
    double inStep() const;
    void ensureBot();
    void pauseBot();
    void resumeBot();
    bool closeInterstitial();
    bool collectVideo();
    void takeResult();
    void finish();

    Step step_ = Step::Menu;
    double stepStart_ = 0;
    std::optional<UIFinger> finger_;
    engine::Weak<ShotBot> bot_;
    int revivesTaken_ = 0;
    int reviveAttempts_ = 0;
    bool doubleTried_ = false;
    std::optional<ShotMix> mix_;
    AutoplayResult result_;
};

}  // namespace quarzo
