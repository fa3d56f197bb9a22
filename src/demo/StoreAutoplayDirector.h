#pragma once
#include <optional>
#include <string>

#include "demo/UIFinger.h"
#include "engine/core/Component.h"

namespace quarzo {

class BallGridItem;

// What a store run did, read back from the store and the screens.
struct StoreAutoplayResult {
    std::optional<int> bought;  // none when nothing was affordable
    int price = 0;
    long long gift = 0;
    long long balance = 0;
    int ballUsing = 0;

    // {"mode":"store","bought":ID,"price":P,"gift":G,"balance":B,"ball_using":ID} on one line.
    std::string toJson() const;
};

// Drives the ball store through its real buttons, one step at a time, every press through the
// input and the UI event system. A persistent object: it lives through the scene loads.
class StoreAutoplayDirector : public engine::Component {
  public:
    bool waitForUploads = false;

    std::string typeName() const override { return "StoreAutoplayDirector"; }
    void awake() override;
    void update() override;

    bool done() const { return step_ == Step::Done; }
    // Empty when the run did all it set out to do.
    const std::string& failure() const { return failure_; }
    // Whether the run came to a result to print: a purchase, or nothing affordable.
    bool hasResult() const { return reported_; }
    const StoreAutoplayResult& result() const { return result_; }
    // The step the run is at, for the reason of a run that could not finish.
    const char* stepName() const;

  private:
    enum class Step {
        Menu,
        Store,
        Gift,
        GiftVideo,
        GiftMessage,
        Choose,
        Turn,
        Select,
        Buy,
        Confirm,
        Use,
        Return,
        Uploads,
        Done,
        NotAffordable
    };

    void enter(Step step);
    double inStep() const;
    void fail(const std::string& reason);
    bool anyMessageShown() const;
    BallGridItem* target() const;
    bool turnTowards(int page);
    void confirmPurchase(BallGridItem* cell);
    void readScreenBeforeLeaving();
    void finish();

    Step step_ = Step::Menu;
    double stepStart_ = 0;
    std::optional<UIFinger> finger_;
    long long balanceBeforeGift_ = 0;
    bool videoSeen_ = false;
    bool refusing_ = false;  // nothing is affordable: the press shows the store's refusal
    bool reported_ = false;
    int targetId_ = 0;
    int shownPrice_ = 0;
    int shownInUse_ = 0;
    std::string failure_;
    StoreAutoplayResult result_;
};

}  // namespace quarzo
