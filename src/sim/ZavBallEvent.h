#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace quarzo {

// A process-wide multicast event: subscribers add a handler and later remove it by the token
// that add() returned. Raising calls every handler present when it started, in the order they
// were added, so a handler may unsubscribe itself (or others) while it runs.
template <typename... Args>
class ZavBallEvent {
  public:
    using Handler = std::function<void(Args...)>;

    int add(Handler handler) {
        handlers_.emplace_back(++lastToken_, std::move(handler));
        return lastToken_;
    }
    void remove(int token) {
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                       [token](const auto& h) { return h.first == token; }),
                        handlers_.end());
    }
    void raise(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& [token, handler] : snapshot)
            if (isSubscribed(token))
                handler(args...);
    }
    bool isSubscribed(int token) const {
        return std::any_of(handlers_.begin(), handlers_.end(),
                           [token](const auto& h) { return h.first == token; });
    }
    size_t size() const { return handlers_.size(); }

  private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastToken_ = 0;
};

}  // namespace quarzo
