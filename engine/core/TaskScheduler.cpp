/*
 * Owns the coroutines of deferred tasks and resumes each once its wait is met. start takes the
 * coroutine out of its Task and runs it to its first wait; an awaitable then reaches park through
 * parkCurrentTask, which stores the handle and the condition in the entry running_ points at.
 * resumeReady tests those conditions and resumes what is due. Ended or cancelled entries are first
 * flagged, and compact destroys their coroutines later.
 */
#include "engine/core/TaskScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
const Time& currentTime() {
    return Engine::current().time();
}
}  // namespace

void parkCurrentTask(co::coroutine_handle<> handle, Wait wait) {
    Engine::current().tasks().park(handle, std::move(wait));
}

Wait waitForScaled(double seconds) {
    // The wait is stored as a moment on the clock: at time 2.0, waiting 0.5 seconds gives `until`
    // 2.5.
    const Time& t = currentTime();
    return {Wait::Kind::Scaled, t.time + seconds, t.frameCount, {}};
}
Wait waitForRealtime(double seconds) {
    const Time& t = currentTime();
    return {Wait::Kind::Realtime, t.unscaledTime + seconds, t.frameCount, {}};
}
Wait waitForFrame() {
    return {Wait::Kind::Frame, 0, currentTime().frameCount, {}};
}
Wait waitForPredicate(std::function<bool()> predicate) {
    return {Wait::Kind::Predicate, 0, currentTime().frameCount, std::move(predicate)};
}

TaskScheduler::~TaskScheduler() {
    for (auto& e : entries_)
        if (e->root)
            e->root.destroy();
}

void TaskScheduler::start(Component& owner, Task task) {
    if (!task.valid())
        return;
    auto entry = std::make_unique<Entry>();
    entry->owner = &owner;
    entry->root = task.release();
    // A new task is suspended at its start, so the first resume uses the root itself. Later
    // `parked` may be the handle of a task awaited inside it, while `root` stays the outermost
    // one.
    entry->parked = entry->root;
    // The entry lives on the heap, so this reference holds even if the task starts others and
    // entries_ grows.
    Entry& ref = *entry;
    entries_.push_back(std::move(entry));
    resume(ref);
}

void TaskScheduler::cancelOwner(const Component& owner) {
    for (auto& e : entries_)
        if (e->owner == &owner)
            e->cancelled = true;
    // A task may cancel its own owner while it runs; destroying its coroutine then would pull it
    // from under the running code. Inside a resume the entry is only flagged.
    if (depth_ == 0)
        compact();
}

size_t TaskScheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
        return !e->cancelled && !e->finished;
    }));
}

void TaskScheduler::park(co::coroutine_handle<> handle, Wait wait) {
    if (!running_) {
        log("TaskScheduler.park called outside a running task");
        return;
    }
    running_->parked = handle;
    running_->wait = std::move(wait);
}

bool TaskScheduler::isReady(const Entry& e) const {
    // A task parked in frame 10 is first considered in frame 11, even with a wait of zero seconds.
    if (time_.frameCount <= e.wait.afterFrame)
        return false;
    constexpr double epsilon = 1e-9;  // 30 frames of 1/60 s reach 0.5 s despite rounding
    switch (e.wait.kind) {
        case Wait::Kind::Scaled:
            return time_.time + epsilon >= e.wait.until;
        case Wait::Kind::Realtime:
            return time_.unscaledTime + epsilon >= e.wait.until;
        case Wait::Kind::Frame:
            return true;
        case Wait::Kind::Predicate:
            return e.wait.predicate && e.wait.predicate();
    }
    return false;
}

void TaskScheduler::resume(Entry& entry) {
    // Resumes nest when a running task starts another. Restoring the previous entry makes the
    // outer task's next park land in its own entry.
    Entry* previous = running_;
    running_ = &entry;
    ++depth_;
    entry.parked.resume();
    --depth_;
    running_ = previous;
    // Asks the root, not `parked`: an inner task may have ended while the outer one waits again.
    // The root's stored exception is rethrown only to read its message, so a failing task ends
    // alone.
    if (entry.root.done()) {
        entry.finished = true;
        if (auto error = entry.root.promise().exception) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& ex) {
                logf("{}.task failed: {}", entry.owner->typeName(), ex.what());
            } catch (...) {
                logf("{}.task failed with an unknown exception", entry.owner->typeName());
            }
        }
    }
}

void TaskScheduler::resumeReady() {
    // Tasks started while this loop runs wait for the next frame (they already ran to a wait).
    const size_t count = entries_.size();
    // Goes by index because a resumed task may start others, and the growing container would
    // invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.cancelled || e.finished || e.owner->isDestroyed())
            continue;
        bool ready = false;
        try {
            ready = isReady(e);
        } catch (const std::exception& ex) {
            logf("{}.task wait condition failed: {}", e.owner->typeName(), ex.what());
            // A condition that throws would do so again every frame, so its task is dropped.
            e.cancelled = true;
        }
        if (ready)
            resume(e);
    }
    compact();
}

void TaskScheduler::compact() {
    auto dead = [](const std::unique_ptr<Entry>& e) { return e->cancelled || e->finished; };
    for (auto& e : entries_)
        if (dead(e) && e->root) {
            // A coroutine handle does not free its coroutine, so this must precede the erase.
            // Destroying the root also destroys the Task objects it holds, and with them the tasks
            // it was awaiting.
            e->root.destroy();
            e->root = {};
        }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
}

}  // namespace engine
