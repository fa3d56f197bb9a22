#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

// A list of listeners that a widget calls (a button's click, a slider's value). Listeners
// added or removed while the event runs take effect from its next call.
template <typename... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;
    using Id = unsigned;

    Id addListener(Listener listener) {
        listeners_.push_back({++nextId_, std::move(listener)});
        return nextId_;
    }
    void removeListener(Id id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id) {
                listeners_.erase(it);
                return;
            }
    }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    bool empty() const { return listeners_.empty(); }

    void invoke(Args... args) const {
        const auto copy = listeners_;
        for (const auto& entry : copy)
            entry.second(args...);
    }

  private:
    std::vector<std::pair<Id, Listener>> listeners_;
    Id nextId_ = 0;
};

}  // namespace engine::ui
