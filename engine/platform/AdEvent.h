#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A multicast event of the ad service. Handlers are kept in the order they were added and are
// removed by the id that add() returned (std::function has no identity to compare by).
template <typename... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id add(Handler handler) {
        const Id id = nextId_++;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    bool remove(Id id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->first == id) {
                handlers_.erase(it);
                return true;
            }
        return false;
    }
    void clear() { handlers_.clear(); }
    std::size_t size() const { return handlers_.size(); }

    // Calls every handler on a copy of the list, so a handler may add or remove handlers (or
    // drop the ad that owns this event) while the event is raised.
    void raise(Args... args) const {
        const auto copy = handlers_;
        for (const auto& entry : copy)
            entry.second(args...);
    }

  private:
    std::vector<std::pair<Id, Handler>> handlers_;
    Id nextId_ = 1;
};

}  // namespace engine
