#pragma once
#include <memory>
#include <vector>

#include "engine/core/Task.h"

namespace engine {

class Component;
struct Time;

// Runs the deferred tasks of one engine. A task belongs to a component; it is resumed in the
// task phase of the frame once its wait is met, and destroyed when it ends or its owner goes.
class TaskScheduler {
  public:
    explicit TaskScheduler(const Time& time) : time_(time) {}
    ~TaskScheduler();

    void start(Component& owner, Task task);
    void cancelOwner(const Component& owner);
    void resumeReady();
    size_t runningCount() const;

    // Used by awaitables while a task runs.
    void park(co::coroutine_handle<> handle, Wait wait);
    const Time& time() const { return time_; }

  private:
    struct Entry {
        Component* owner = nullptr;
        Task::Handle root;
        co::coroutine_handle<> parked;
        Wait wait;
        bool cancelled = false;
        bool finished = false;
    };
    void resume(Entry& entry);
    bool isReady(const Entry& entry) const;
    void compact();

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    Entry* running_ = nullptr;
    int depth_ = 0;
};

}  // namespace engine
